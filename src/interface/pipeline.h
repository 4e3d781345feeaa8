// CalculChinois: offset, settings, chart time, lunar date and the year's cycle values.
#pragma once

#include <cstdint>
#include <string>

#include "civiltime/dispatch.h"
#include "records/birth_record.h"
#include "records/chart_record.h"
#include "records/lunar_block.h"
#include "state/settings.h"

namespace velda {

inline constexpr std::int16_t kLunarNotFound = -55;

// The zone rules that give the offset to universal time (CalculHeureBas); a parameter so that
// a test can stand in for a place whose history raises a question.
using ZoneRules = std::int16_t (*)(BD_Ind&);

// What a calculation reads and keeps beside its two records. The entry points pass the
// process's settings and lunar block; an in-memory call passes its own.
struct Calculation {
    const Settings& settings;
    // The working lunar block: the bytes no word of a table fills are carried from the last
    // conversion into this one, and stored with it.
    BlocLunaire& bloc_lunaire;
    // The text of BASCHB11.out when the caller keeps it; hour_traced tells whether a run
    // computed a Chinese hour and so rewrote it.
    std::string* hour_trace = nullptr;
    bool hour_traced = false;
};

// Returns 0 (look at ok), 1 (question pending) or -55 (lunar date not found). The lunar values
// are those of the date the method names (lunar_search_date); passe, the host's table selector,
// is handed to the search, whose pass follows that date and the table's year.
std::int16_t CalculChinois(BD_Ind& bi, BD_Chin& bc, std::int32_t passe, bool natal, bool& ok,
                           const std::int16_t* lunar_table, Calculation& calc,
                           ZoneRules zone_rules = CalculHeureBas);

// The year's branch, stem, element, cycle and polarity of the lunar block into the natal date
// block, each only when it is in its range; a computed chart and a simulated one both take them.
void store_year_values(BD_Chin& bc, const BlocLunaire& bl);

}  // namespace velda
