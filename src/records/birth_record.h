// The birth record BD_Ind: the working record of one calculation, never stored.
#pragma once

#include <cstdint>

#include "records/pstring.h"

namespace velda {

struct BD_Ind {
    PStr<14> Nom;
    std::int32_t QQQ = 0;  // question number
    char RRR = 0;          // reply letter: ' ', 'O', 'N'
    PStr<14> Prenom;
    std::int32_t Annee = 0;
    std::int32_t Mois = 0;
    std::int32_t Jour = 0;
    std::int32_t Heure = 0;
    std::int32_t Minute = 0;
    // universal time = local clock time + offset_hours * 60 + offset_minutes
    std::int32_t offset_hours = 0;
    std::int32_t offset_minutes = 0;
    std::int32_t Correct_Annee = 0;
    std::int32_t Correct_Mois = 0;
    PStr<15> place_name;
    PStr<15> place_text2;
    std::int32_t zone_code = 1;
    std::int32_t lat_degrees = 0;
    std::int32_t lat_minutes = 0;
    char lat_letter = 'N';
    std::int32_t lng_degrees = 0;
    std::int32_t lng_minutes = 0;
    char Lng_Ext = 'E';
    std::int32_t Sexe = 0;
};

}  // namespace velda
