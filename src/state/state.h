// Process-wide values the library keeps between calls: the settings, the lunar block and the
// two flags. All zero or empty when the library is loaded. Every layer may read them; only the
// configuration reader, the drivers and the lunar conversion write them.
#pragma once

#include <cstdint>
#include <string>

#include "records/lunar_block.h"

namespace velda {

struct Settings {
    std::int32_t HeureDuRat = 0;  // HEURE_DU_RAT
    std::int32_t Niveau = 0;      // NIVEAU
    std::int32_t Lgv = 0;         // LGV
    std::int32_t Methode = 0;     // METHODE
    std::string Systeme;          // SYSTEME
    std::int32_t HPek = 0;
    std::int32_t MPek = 0;
    std::int32_t Langue = 0;      // language code; 33 selects the French animal names
};

struct ProcessState {
    Settings settings;
    BlocLunaire bloc_lunaire;
    bool simulation = false;
    bool lunar_search = false;
};

// The one instance. Tests may reset it to the load-time values.
ProcessState& state();
void reset_process_state();

}  // namespace velda
