// A calculation of the tests' own: settings given in full, a lunar block of its own and the
// Chinese-hour trace kept.
#pragma once

#include <string>
#include <utility>

#include "interface/pipeline.h"

namespace velda::test {

// The settings a THM.INI of these values gives.
inline Settings settings_of(std::int32_t rat, std::int32_t niveau, std::int32_t lgv,
                            std::int32_t methode, std::string systeme, std::int32_t langue = 0) {
    Settings s;
    s.HeureDuRat = rat;
    s.Niveau = niveau;
    s.Lgv = lgv;
    s.Methode = methode;
    s.Systeme = std::move(systeme);
    s.Langue = langue;
    derive_meridian(s);
    return s;
}

struct OwnCalculation {
    Settings settings;
    BlocLunaire bloc{};
    std::string trace;
    Calculation calc{settings, bloc, &trace};

    OwnCalculation() { derive_meridian(settings); }
    explicit OwnCalculation(Settings s) : settings(std::move(s)) {}
    OwnCalculation(const OwnCalculation&) = delete;
    OwnCalculation& operator=(const OwnCalculation&) = delete;
};

}  // namespace velda::test
