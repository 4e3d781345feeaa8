// The layouts of the fuzz inputs, shared by the targets and by the seed maker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "veldalibd.h"

namespace velda::fuzz {

// fuzz_chart_file: the whole forecast call of a stored chart.
//   chart record | birth-data block | forecast lunar table | day, month, year, hour, minute
//   (16-bit each) | settings byte | Passe (signed byte)
inline constexpr std::size_t kChartFileInputSize =
    VELDA_CHART_RECORD_SIZE + VELDA_BLOCK_MIN_SIZE + 2 * VELDA_LUNAR_TABLE_WORDS + 10 + 1 + 1;

// fuzz_calculation: the natal calculation on records, no chart file.
//   birth-data block | lunar table | HEURE_DU_RAT, NIVEAU, LGV, METHODE, language (32-bit each)
//   | system byte | flags byte (bit 0: simulation) | Passe (signed byte)
inline constexpr std::size_t kCalculationInputSize =
    VELDA_BLOCK_MIN_SIZE + 2 * VELDA_LUNAR_TABLE_WORDS + 5 * 4 + 1 + 1 + 1;

// fuzz_memory: the in-memory calls beside the entry points.
//   birth-data block | natal lunar table | forecast lunar table | name (15) | first name (15) |
//   longitude letter | latitude letter | settings byte | language byte | Passe (signed byte) |
//   day, month, year, hour, minute (16-bit each) | a stored chart record, forecast as it stands
inline constexpr std::size_t kMemoryInputSize = VELDA_BLOCK_MIN_SIZE + 4 * VELDA_LUNAR_TABLE_WORDS +
                                                2 * 15 + 2 + 3 + 10 + VELDA_CHART_RECORD_SIZE;

// The settings byte: bits 0-1 METHODE 0..3; bit 2 HEURE_DU_RAT 2 (else 1); bit 3 NIVEAU 913
// (else 1); bit 4 SYSTEME HANOI (else PEKIN); bit 5 no THM.INI at all (the load-time settings).
inline bool settings_file_present(std::uint8_t s) { return (s & 0x20) == 0; }
inline std::string settings_file(std::uint8_t s) {
    return std::string("[CHINOIS]\r\nHEURE_DU_RAT=") + ((s & 4) ? "2" : "1") + "\r\nNIVEAU=" +
           ((s & 8) ? "913" : "1") + "\r\nLGV=1\r\nMETHODE=" + std::to_string(s & 3) +
           "\r\nSYSTEME=" + ((s & 16) ? "HANOI" : "PEKIN") + "\r\n";
}

// The system byte of the calculation input.
inline const char* system_name(std::uint8_t s) {
    switch (s % 4) {
        case 0: return "PEKIN";
        case 1: return "HANOI";
        case 2: return "";
        default: return "hanoi";
    }
}

}  // namespace velda::fuzz
