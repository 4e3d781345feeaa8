// Settings from THM.INI (section CHINOIS) and the language from TMP.INI or CARTE.INI.
#pragma once

#include <cstdint>
#include <string_view>

namespace velda {

// Reads HEURE_DU_RAT, NIVEAU, LGV, METHODE and SYSTEME of the process's settings when THM.INI
// exists (otherwise they keep their values), then derives HPek and MPek. A driver reads them
// once, at its start, and its calculation computes with that value: a second reading of the
// same file within the call would give the same values.
void LecturIniKos();

// Reads Langue from TMP.INI, or from CARTE.INI when TMP.INI is absent; keeps the value when
// neither exists.
void LectureLangue(std::int32_t& langue);

// A decimal number (leading blanks, sign, digits, fraction, exponent) truncated toward zero;
// an empty or unparsable text gives 0.
std::int32_t ini_number(std::string_view text);

}  // namespace velda
