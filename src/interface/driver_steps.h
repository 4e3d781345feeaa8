// Steps that the natal and the forecast drivers share.
#pragma once

#include <cstdint>

#include "records/birth_block.h"
#include "records/chart_record.h"

namespace velda {

// The block's reply code for a reply letter: 1 for "O", 2 for "N", 0 otherwise.
std::uint16_t reply_code(char letter);

// Simulation: the host supplies the natal lunar values (block offsets 134 to 150) instead of
// having them computed or taking the stored ones; sets the simulation flag.
void take_simulated_values(BD_Chin& r, const BirthBlock& blk);

// A forecast refuses a chart file whose birth date or time lies outside what a natal call
// stores (year, month and day of 16 bits, hour and minute of one byte): the calculation on
// such values would leave the range of its integers.
inline constexpr std::int16_t kChartOutOfRange = -901;
bool chart_date_time_in_range(const BD_Chin& r);

}  // namespace velda
