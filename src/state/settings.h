// The settings a calculation computes with. The export layer keeps one value of them for the
// process, read from the profile files; the in-memory calls take theirs from the caller.
#pragma once

#include <cstdint>
#include <string>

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

// The reference meridian of the system: 7 h 3 min for "HANOI" exactly, 7 h 45 min for any other.
inline void derive_meridian(Settings& s) {
    s.HPek = 7;
    s.MPek = s.Systeme == "HANOI" ? 3 : 45;
}

}  // namespace velda
