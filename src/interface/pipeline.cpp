#include "interface/pipeline.h"

#include <algorithm>
#include <string>

#include "calendar/chinese_hour.h"
#include "calendar/date_move.h"
#include "calendar/julian.h"
#include "calendar/lunar.h"
#include "civiltime/dispatch.h"
#include "velda_codes.h"

namespace velda {

namespace {

constexpr std::int32_t kFirstYear = VELDA_FIRST_CHART_YEAR;
constexpr std::int32_t kLastYear = VELDA_LAST_CHART_YEAR;
constexpr std::int32_t kAnyYearLevel = VELDA_LEVEL_ANY_YEAR;

void store_settings(BD_Chin& bc, const Settings& s) {
    put(bc, chart::Methode, s.Methode);
    put(bc, chart::HeureduRat, s.HeureDuRat);
    put(bc, chart::Option_Longevite, s.Lgv);
    put(bc, chart::Niveau, s.Niveau);
    put_str(bc, chart::HSyst, s.Systeme);
    put(bc, chart::HPek, s.HPek);
    put(bc, chart::MPek, s.MPek);
}

void store_offset(BD_Chin& bc, const BD_Ind& bi) {
    put(bc, chart::OffsetHours, bi.offset_hours);
    put(bc, chart::OffsetMinutes, bi.offset_minutes);
}

}  // namespace

void store_year_values(BD_Chin& bc, const BlocLunaire& bl) {
    const std::uint8_t branch = bl.b[lunar::W1.off], stem = bl.b[lunar::W2.off],
                       element = bl.b[lunar::W3.off], cycle30 = bl.b[lunar::W4.off],
                       polarity = bl.b[lunar::W5.off];
    if (branch >= 1 && branch <= 12) put(bc, chart::natal.branch(), branch);
    if (stem >= 1 && stem <= 10) put(bc, chart::natal.stem(), stem);
    if (element >= 1 && element <= 5) put(bc, chart::natal.element(), element);
    if (cycle30 >= 1 && cycle30 <= 30)
        put(bc, chart::natal.cycle30_minus1(), static_cast<std::uint8_t>(cycle30 - 1));
    if (polarity == 1 || polarity == 2) put(bc, chart::natal.polarity(), polarity);
}

// One run computes everything of the chart's own moment. Under method 2 the lunar date is the
// date at the reference meridian (lunar_search_date), so no second run on another date is
// needed: the offset, the hours, the Chinese hour and the trace all stay those of the birth.
std::int16_t CalculChinois(BD_Ind& bi, BD_Chin& bc, std::int32_t passe, bool natal, bool& ok,
                           const std::int16_t* lunar_table, Calculation& calc,
                           ZoneRules zone_rules) {
    std::int16_t code = zone_rules(bi);
    if (code != 0) return code;

    CorrigerAnneeMois(bi.Correct_Annee, bi.Correct_Mois, bi.Annee, bi.Mois);
    const Settings& s = calc.settings;
    store_offset(bc, bi);
    store_settings(bc, s);

    const ChartTime ct = [&] {
        // The solar time moves the birth's date; the rest of the run reads the civil one.
        const DateMove civil(bi);
        return CalculHeureChinoise(bi, get(bc, chart::ChineseHour), s, calc.hour_trace);
    }();
    calc.hour_traced = true;
    put(bc, chart::ChineseHour, ct.chinese_hour);
    if (natal) {
        put(bc, chart::HL, ct.HL);
        put(bc, chart::MHL, ct.MHL);
        put(bc, chart::HGMT, ct.HGMT);
        put(bc, chart::MHGMT, ct.MHGMT);
        put(bc, chart::HSL, ct.HSL);
        put(bc, chart::MHSL, ct.MHSL);
    }
    store_offset(bc, bi);

    const std::int32_t chart_year = get(bc, chart::Annee);
    bool accept = (chart_year >= kFirstYear && chart_year <= kLastYear) || s.Niveau == kAnyYearLevel;

    BlocLunaire& bl = calc.bloc_lunaire;
    if (accept) {
        ConvLL(lunar_table, bl);
        const CivilDate date = lunar_search_date(bi, ct.solar_date, s);
        bool found;
        {
            const DateMove civil(bi);
            found = Trouver_Jour(bi, bc, passe, bl, date);
        }
        if (!found) code = kLunarNotFound;
        accept = found;
    }
    if (accept) {
        store_year_values(bc, bl);
        std::copy(bl.b.begin(), bl.b.end(), bc.b.begin() + chart::natal.lunar_block());
    }
    ok = accept;
    return code;
}

}  // namespace velda
