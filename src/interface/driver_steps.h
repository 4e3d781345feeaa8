// Steps that the natal and the forecast drivers share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "records/birth_block.h"
#include "records/chart_record.h"
#include "records/records.h"

namespace velda {

// How a driver reads the host's reply word (the question number is always its low byte). The
// natal call, which a reply answers, takes only a whole word of 1 or 2, so that 257 is no
// reply; a forecast, which asks nothing and only hands the reply back, reads the low byte, so
// that 257 is a yes. Hosts see both, so both stay.
enum class ReplyRead { WholeWord, LowByte };

// Whether the call computes the chart or continues the one stored in the person's file.
enum class StoredChart { Computed, Loaded };

// A driver call once it is open: the settings read, the simulation flag cleared, both records
// allocated, reset and filled from the caller's data, the host's question state in the birth
// record, the stored chart loaded when the call continues it, and the simulated values taken
// when the chart is in simulation mode.
struct OpenCall {
    std::unique_ptr<CallRecords> rec;
    BirthBlock blk;
    std::string chart_file;  // "<person>.LYS"
};
// Throws IoError when a stored chart cannot be loaded.
OpenCall open_call(const CallerData& in, ReplyRead reply, StoredChart chart);

// Simulation: the host supplies the natal lunar values (block offsets 134 to 150) instead of
// having them computed or taking the stored ones; sets the simulation flag.
void take_simulated_values(BD_Chin& r, const BirthBlock& blk);

// A forecast refuses a chart file whose birth date or time lies outside what a natal call
// stores (year, month and day of 16 bits, hour and minute of one byte): the calculation on
// such values would leave the range of its integers.
inline constexpr std::int16_t kChartOutOfRange = -901;
bool chart_date_time_in_range(const BD_Chin& r);

}  // namespace velda
