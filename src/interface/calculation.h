// The natal and forecast calculations on the records of one call, below the files and the
// process-wide values: the entry points' drivers and the in-memory calls both run them, with
// the settings and the working lunar block they are given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "calendar/civil_date.h"
#include "construction/placer_maisons.h"
#include "interface/pipeline.h"
#include "records/birth_block.h"
#include "records/records.h"

namespace velda {

// How a driver reads the host's reply word (the question number is always its low byte). The
// natal call, which a reply answers, takes only a whole word of 1 or 2, so that 257 is no
// reply; a forecast, which asks nothing and only hands the reply back, reads the low byte, so
// that 257 is a yes. Hosts see both, so both stay.
enum class ReplyRead { WholeWord, LowByte };

// The one line of the natal trace VELDABAS.OUT.
std::string natal_trace_text(char lng_letter, char lat_letter);

// Both records allocated, reset and filled from the caller's data, and the host's question
// state in the birth record.
std::unique_ptr<CallRecords> open_records(const CallerData& in, ReplyRead reply);

// Simulation: the host supplies the natal lunar values (block offsets 134 to 150) instead of
// having them computed or taking the stored ones; the lunar block's bytes go to `bl`.
void take_simulated_values(BD_Chin& r, const BirthBlock& blk, BlocLunaire& bl);

// A forecast refuses a chart whose birth date or time lies outside what a natal call stores
// (year, month and day of 16 bits, hour and minute of one byte): the calculation on such
// values would leave the range of its integers.
inline constexpr std::int16_t kChartOutOfRange = -901;
bool chart_date_time_in_range(const BD_Chin& r);

// What no chart is made of, refused before anything is computed or written: a birth or a
// forecast moment that names no civil date and clock time. A name that holds a line break
// would break the report's lines, so it is refused, and a stored chart holding either, or a
// text longer than its field, is one no natal call wrote (kChartOutOfRange).
inline constexpr std::int16_t kInvalidArgument = -903;
bool civil_moment_exists(const CivilDateTime& t);
bool civil_birth_exists(const BirthBlock& blk);
bool breaks_report_line(const PStr<15>& text);
bool chart_record_sound(const BD_Chin& r);
// The natal refusal of the caller's data in the driver's codes, 0 when it is charted; a call
// that concerns no person is never refused. Simulated lunar values that no chart has (a
// Chinese hour, lunar month, lunar day, year branch, stem or polarity out of its range) are
// refused as an impossible birth date is.
std::int16_t natal_refusal(const CallerData& in);

// The natal chart of filled records (a person, not "no person"): the pipeline, or for a
// simulated chart the year's values of the host's lunar block, then the houses and stars when
// it ran to its end with the lunar values found.
// `language()` gives the language code at that point and only then: the entry point reads it
// from its files. Returns the driver code, 0, 1 or 55.
template <class Language>
std::int16_t natal_calculation(CallRecords& rec, bool simulated, std::int32_t passe,
                               const std::int16_t* lunar_table, Calculation& calc,
                               Language&& language) {
    bool ok = true;
    std::int16_t result = 0;
    if (simulated)
        store_year_values(rec.chart, calc.bloc_lunaire);
    else
        result = CalculChinois(rec.birth, rec.chart, passe, /*natal=*/true, ok, lunar_table, calc);
    if (result == 0 && ok) PlacerMaisons(rec.chart, language(), calc.settings.Lgv);
    return static_cast<std::int16_t>(result < 0 ? -result : result);
}

// The forecast of the chart in `rec` for the local moment `when` (the birth record holds the
// caller's offset and longitude): the pipeline on that moment, its values in the forecast date
// block, the natal values kept, and the moving stars placed. A dated forecast (keep_hours)
// leaves the chart's universal and solar hours of birth as they were. Returns 0 or -55.
std::int16_t forecast_calculation(CallRecords& rec, const CivilDateTime& when, bool keep_hours,
                                  std::int32_t passe, const std::int16_t* lunar_table,
                                  Calculation& calc);

}  // namespace velda
