#include "civiltime/periods.h"

namespace velda {

bool in_period(const BD_Ind& bi, std::int32_t start_month, std::int32_t start_day, std::int32_t start_hour,
                 std::int32_t end_month, std::int32_t end_day, std::int32_t end_hour) {
    const std::int32_t m = bi.Mois;
    const std::int32_t d = bi.Jour;
    const std::int32_t h = bi.Heure;
    if (start_month < m && m < end_month) return true;
    if (start_month == m && m == end_month) {
        // On a period of one day only the start hour counts.
        return (start_day < d && d < end_day) || (d == start_day && h >= start_hour) ||
               (d != start_day && d == end_day && h < end_hour);
    }
    if (m == start_month) return d > start_day || (d == start_day && h >= start_hour);
    if (m == end_month) return d < end_day || (d == end_day && h < end_hour);
    return false;
}

void PeriodeDecalage(BD_Ind& bi, std::int32_t start_month, std::int32_t start_day, std::int32_t start_hour,
                     std::int32_t end_month, std::int32_t end_day, std::int32_t end_hour, std::int32_t hours,
                     std::int32_t minutes) {
    if (!in_period(bi, start_month, start_day, start_hour, end_month, end_day, end_hour)) return;
    bi.offset_hours = hours;
    bi.offset_minutes = minutes;
}

void PeriodeHeures(BD_Ind& bi, std::int32_t start_month, std::int32_t start_day, std::int32_t start_hour,
                   std::int32_t end_month, std::int32_t end_day, std::int32_t end_hour, std::int32_t hours) {
    if (!in_period(bi, start_month, start_day, start_hour, end_month, end_day, end_hour)) return;
    bi.offset_hours = hours;
}

void HeureLocaleMoyenne(BD_Ind& bi) {
    const std::int32_t arc = bi.lng_degrees * 60 + bi.lng_minutes;
    std::int32_t m = arc / 15;
    std::int32_t h = 0;
    if (m > 60) {
        h = m / 60;
        m -= 60 * h;
    }
    const std::int32_t sign = bi.Lng_Ext == 'E' ? -1 : 1;
    bi.offset_hours = sign * h;
    bi.offset_minutes = sign * m;
}

}  // namespace velda
