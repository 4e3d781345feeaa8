#include "interface/pipeline.h"

#include <algorithm>
#include <string>

#include "calendar/chinese_hour.h"
#include "calendar/julian.h"
#include "calendar/lunar.h"
#include "civiltime/heure_bas.h"
#include "interface/configuration.h"
#include "state/state.h"

namespace velda {

namespace {

constexpr std::int32_t kFirstYear = 1600;
constexpr std::int32_t kLastYear = 2030;
constexpr std::int32_t kAnyYearLevel = 913;
constexpr std::int32_t kReferenceMeridianMethod = 3;
constexpr std::int32_t kSecondPassMethod = 2;
constexpr std::int32_t kThisYearsTable = 1;

struct DateTime {
    std::int32_t year, month, day, hour, minute;
};

DateTime chart_date_time(const BD_Chin& bc) {
    return {get(bc, chart::Annee), get(bc, chart::Mois), get(bc, chart::Jour), get(bc, chart::Heure),
            get(bc, chart::Minute)};
}

void set_chart_date_time(BD_Chin& bc, const DateTime& t) {
    put(bc, chart::Annee, t.year);
    put(bc, chart::Mois, t.month);
    put(bc, chart::Jour, t.day);
    put(bc, chart::Heure, t.hour);
    put(bc, chart::Minute, t.minute);
}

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

// The year's cycle values and the whole block go to the natal date block, each value only
// when it is in its range.
void store_year_values(BD_Chin& bc) {
    const BlocLunaire& bl = state().bloc_lunaire;
    const std::uint8_t branch = bl.b[lunar::W1.off], stem = bl.b[lunar::W2.off],
                       element = bl.b[lunar::W3.off], cycle30 = bl.b[lunar::W4.off],
                       polarity = bl.b[lunar::W5.off];
    if (branch >= 1 && branch <= 12) put(bc, chart::natal.branch(), branch);
    if (stem >= 1 && stem <= 10) put(bc, chart::natal.stem(), stem);
    if (element >= 1 && element <= 5) put(bc, chart::natal.element(), element);
    if (cycle30 >= 1 && cycle30 <= 30)
        put(bc, chart::natal.cycle30_minus1(), static_cast<std::uint8_t>(cycle30 - 1));
    if (polarity == 1 || polarity == 2) put(bc, chart::natal.polarity(), polarity);
    std::copy(bl.b.begin(), bl.b.end(), bc.b.begin() + chart::natal.lunar_block());
}

std::int16_t run_pipeline(BD_Ind& bi, BD_Chin& bc, std::int32_t table_arg, bool second_pass,
                          bool natal, bool& ok, const std::int16_t* lunar_table, ZoneRules zone_rules);

}  // namespace

// Method 2's second pass: when the birth falls on another date at the reference meridian, the
// pipeline runs again on that date, without a third pass; the chart's date goes back afterwards.
void VVE(BD_Ind& bi, BD_Chin& bc, const std::int16_t* lunar_table, bool& ok, bool natal,
         ZoneRules zone_rules) {
    ok = true;
    const DateTime c = chart_date_time(bc);
    bi.Heure = c.hour;
    bi.Minute = c.minute;
    bi.Jour = c.day;
    bi.Mois = c.month;
    bi.Annee = c.year;
    const Settings& s = state().settings;
    if (s.Methode != kSecondPassMethod) return;

    // Universal time in minutes from the start of the local date, against the reference
    // meridian's offset: does the birth fall on another date there?
    const std::int32_t t = bi.Heure * 60 + bi.Minute + bi.offset_hours * 60 + bi.offset_minutes;
    const std::int32_t p = s.HPek * 60 + s.MPek;
    int direction;
    if (t >= 1440 - p)
        direction = +1;
    else if (t + p <= 0)
        direction = -1;
    else
        return;

    std::int32_t year = bi.Annee, month = bi.Mois, day = bi.Jour;
    move_date_one_day(year, month, day, direction);
    const std::int32_t saved_year = c.year, saved_month = c.month, saved_day = c.day;
    put(bc, chart::Annee, year);
    put(bc, chart::Mois, month);
    put(bc, chart::Jour, day);
    bi.Annee = year;
    bi.Mois = month;
    bi.Jour = day;

    // The table is the one the first pass searched, as this year's: months 1 and 2 take part.
    run_pipeline(bi, bc, kThisYearsTable, /*second_pass=*/false, natal, ok, lunar_table, zone_rules);

    put(bc, chart::Annee, saved_year);
    put(bc, chart::Mois, saved_month);
    put(bc, chart::Jour, saved_day);
    bi.Annee = saved_year;
    bi.Mois = saved_month;
    bi.Jour = saved_day;
}

std::int16_t CalculChinois(BD_Ind& bi, BD_Chin& bc, std::int32_t passe, bool natal, bool& ok,
                           const std::int16_t* lunar_table, ZoneRules zone_rules) {
    return run_pipeline(bi, bc, passe, passe == kThisYearsTable, natal, ok, lunar_table, zone_rules);
}

namespace {

// `table_arg` is the host's Passe (1: this year's table, else the previous year's); the second
// pass of method 2 runs only from a first pass on this year's table.
std::int16_t run_pipeline(BD_Ind& bi, BD_Chin& bc, std::int32_t table_arg, bool second_pass,
                          bool natal, bool& ok, const std::int16_t* lunar_table, ZoneRules zone_rules) {
    const std::int32_t saved_year = bi.Annee, saved_month = bi.Mois, saved_day = bi.Jour;

    std::int16_t code = zone_rules(bi);
    if (code != 0) return code;

    CorrigerAnneeMois(bi.Correct_Annee, bi.Correct_Mois, bi.Annee, bi.Mois);
    LecturIniKos();
    const Settings& s = state().settings;
    store_offset(bc, bi);
    store_settings(bc, s);

    std::int32_t hl, mhl, hgmt, mhgmt, hsl, mhsl;
    std::uint8_t chinese_hour = get(bc, chart::ChineseHour);
    CalculHeureChinoise(bi, hl, mhl, hgmt, mhgmt, hsl, mhsl, chinese_hour);
    put(bc, chart::ChineseHour, chinese_hour);

    bi.Annee = saved_year;
    bi.Mois = saved_month;
    bi.Jour = saved_day;
    if (natal) {
        put(bc, chart::HL, hl);
        put(bc, chart::MHL, mhl);
        put(bc, chart::HGMT, hgmt);
        put(bc, chart::MHGMT, mhgmt);
        put(bc, chart::HSL, hsl);
        put(bc, chart::MHSL, mhsl);
    }
    store_offset(bc, bi);

    const std::int32_t chart_year = get(bc, chart::Annee);
    bool accept = (chart_year >= kFirstYear && chart_year <= kLastYear) || s.Niveau == kAnyYearLevel;

    bool moved_to_meridian = false;
    DateTime civil{};
    if (accept) {
        if (s.Methode == kReferenceMeridianMethod) {
            DateTime t{bi.Annee, bi.Mois, bi.Jour, bi.Heure, bi.Minute};
            AjouterTemps(t.year, t.month, t.day, t.hour, t.minute, s.HPek + bi.offset_hours,
                         s.MPek + bi.offset_minutes);
            civil = chart_date_time(bc);
            set_chart_date_time(bc, t);
            moved_to_meridian = true;
        }
        state().lunar_search = true;
        ConvLL(lunar_table);
        Trouver_Jour(bi, bc, table_arg, state().lunar_search);
        if (!state().lunar_search) code = kLunarNotFound;
        accept = state().lunar_search;
    }
    if (accept && second_pass) {
        VVE(bi, bc, lunar_table, ok, natal, zone_rules);
        accept = ok;
    }
    if (accept) store_year_values(bc);
    // The chart goes back to the civil date and time even when the search failed: the chart
    // is stored either way, and its birth data must stay the caller's.
    if (moved_to_meridian) set_chart_date_time(bc, civil);
    ok = accept;
    return code;
}

}  // namespace

}  // namespace velda
