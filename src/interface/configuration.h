// Settings from THM.INI (section CHINOIS) and the language from TMP.INI or CARTE.INI.
#pragma once

#include <cstdint>
#include <string_view>

namespace velda {

// Reads HEURE_DU_RAT, NIVEAU, LGV, METHODE and SYSTEME when THM.INI exists (otherwise the
// settings keep their values), then derives HPek and MPek.
void LecturIniKos();

// While one exists, THM.INI is read once: every later LecturIniKos takes the values of the
// first, as a second reading of the same file would. A driver holds one for its call.
class SettingsReadOnce {
public:
    SettingsReadOnce();
    ~SettingsReadOnce();
    SettingsReadOnce(const SettingsReadOnce&) = delete;
    SettingsReadOnce& operator=(const SettingsReadOnce&) = delete;
};

// Reads Langue from TMP.INI, or from CARTE.INI when TMP.INI is absent; keeps the value when
// neither exists.
void LectureLangue(std::int32_t& langue);

// A decimal number (leading blanks, sign, digits, fraction, exponent) truncated toward zero;
// an empty or unparsable text gives 0.
std::int32_t ini_number(std::string_view text);

}  // namespace velda
