// A request's birth through the in-memory calls of velda.h: the settings over the profile
// defaults, the texts the chart stores, the core's questions answered from the request, and the
// previous lunar year's table with Passe 2 before the lunar new year; and the forecast of a
// chart. No file and no value shared between calls: any number of threads compute at once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>

#include "chart.h"
#include "cp1252.h"
#include "document.h"

namespace velda::chart {

// The options given, and for the rest the program's defaults, whatever the folder holds: the
// Rat from 23:00, method 1, longevity 1, PEKIN, English.
SettingTexts texts_of(const Settings& s) {
    return {s.rat.value_or(23) == 23 ? "0" : "1", std::to_string(s.method.value_or(1)),
            std::to_string(s.longevity.value_or(1)), s.system.value_or("PEKIN"), std::to_string(s.lang.value_or(1))};
}

// The settings a chart was computed with, which its forecasts keep.
SettingTexts texts_of(const Record& chart) {
    return {std::to_string(i32(chart, VELDA_LYS_HEURE_DU_RAT)), std::to_string(i32(chart, VELDA_LYS_METHODE)),
            std::to_string(i32(chart, VELDA_LYS_OPTION_LONGEVITE)), str_field(chart, VELDA_LYS_HSYST, 15),
            str_field(chart, VELDA_LYS_HOUSE(4) + VELDA_HS_ANIMAL, 15) == "CHAT" ? "33" : "1"};
}

// The years the calendar data serve beyond the library's chart years need the level that
// takes every year.
bool needs_any_year_level(int year) { return year < VELDA_FIRST_CHART_YEAR || year > VELDA_LAST_CHART_YEAR; }
velda_settings settings_for(const SettingTexts& t, int year) {
    velda_settings v;
    velda_profile_settings(&v);
    v.heure_du_rat = std::stoi(t.rat);
    v.methode = std::stoi(t.method);
    v.lgv = std::stoi(t.longevity);
    std::snprintf(v.systeme, sizeof v.systeme, "%s", t.system.c_str());
    v.langue = std::stoi(t.lang);
    v.niveau = needs_any_year_level(year) ? VELDA_LEVEL_ANY_YEAR : 1;
    return v;
}

// What each of the library's questions means for the clock of the birth place.
constexpr QuestionText kQuestions[] = {
    {1, "Between 1870 and 10 November 1918, did the birth place keep German time (as Alsace and Moselle did)?",
     "German time: local mean time until 31 March 1894, then one hour ahead of Greenwich, with the German summer "
     "times of 1916-1918",
     "French time: local mean time until 14 March 1891, Paris time (9 minutes ahead of Greenwich) from 15 March 1891, "
     "Greenwich time from 11 March 1911, with the French summer times of 1916-1918"},
    {2, "In 1940-1942, was the birth place in the zone whose clocks went to German time on 15 June 1940 (the occupied "
        "zone)?",
     "one hour ahead of Greenwich from 24 February 1940, two hours ahead from 15 June 1940 to 2 November 1942",
     "one hour ahead of Greenwich from 24 February 1940, two hours ahead only from 4 May to 6 October 1941 and from "
     "10 March to 2 November 1942"},
    {3, "Between 1894 and 1944, did the birth place keep Italy's summer times (1916-1920 and 1940-1944)?",
     "one hour ahead of Greenwich, two hours ahead during the summer times of 1916-1920 and 1940-1944",
     "one hour ahead of Greenwich all year, without summer time, until 1944"},
    {4, "Between 1919 and 1927, did the birth place keep French time (as the occupied Rhineland did)?",
     "Greenwich time, one hour ahead during the summer time of each year",
     "one hour ahead of Greenwich all year, without summer time"},
    {6, "Between 1937 and 1939, did the birth place follow the clocks of the Republican zone?",
     "summer time (one hour ahead of Greenwich) from 16 June 1937; from 2 April 1938 to 28 March 1939, two hours "
     "ahead from 30 April to 2 October 1938; again from 15 April to 7 October 1939",
     "summer time (one hour ahead of Greenwich) from 22 May to 2 October 1937, 22 March to 1 October 1938 and "
     "15 April to 7 October 1939"},
};

const QuestionText* question_text(int q) {
    for (const auto& t : kQuestions)
        if (t.number == q) return &t;
    return nullptr;
}

std::string question_refusal(int q) {
    const QuestionText* t = question_text(q);
    return "question " + std::to_string(q) + ": " + (t ? t->ask : "the library asks about the place") +
           " Run again with --answer " + std::to_string(q) + "=yes|no" +
           (t ? std::string(" (yes: ") + t->yes + "; no: " + t->no + ")" : "");
}

void check_year(int year, const char* what) {
    if (year < kFirstYear || year > kLastYear)
        throw Error{kOutOfData, std::string(what) + ": the year " + std::to_string(year) +
                                          " is outside the lunar calendar data (" + std::to_string(kFirstYear) +
                                          " to " + std::to_string(kLastYear) + ")"};
}

void check_forecast_date(const Record& natal, const ForecastMoment& f, const char* what) {
    const int by = i32(natal, VELDA_LYS_ANNEE), bm = i32(natal, VELDA_LYS_MOIS), bd = i32(natal, VELDA_LYS_JOUR);
    const int local = i32(natal, VELDA_LYS_HEURE) * 60 + i32(natal, VELDA_LYS_MINUTE);
    const int universal = i32(natal, VELDA_LYS_HGMT) * 60 + i32(natal, VELDA_LYS_MHGMT);
    // A stored birth the core cannot date is the core's to answer (901).
    if (by < 1 || by > 9999 || bm < 1 || bm > 12 || bd < 1 || bd > 31 || local < 0 || local >= 1440 || universal < 0 ||
        universal > 1440)
        return;
    // The universal clock is kept through a forecast, the offset is not: of the days it may fall
    // on within an offset's reach, the earliest, so that no forecast after the birth is refused.
    const long birth_day = days_from_civil(by, bm, bd);
    long birth = 0;
    for (int days = 1; days >= -1; --days)
        if (std::abs(universal + days * 1440 - local) <= 15 * 60) birth = (birth_day + days) * 1440 + universal;
    const long moment = days_from_civil(f.year, f.month, f.day) * 1440 + f.hour * 60 + f.minute + f.offset_hours * 60 +
                        f.offset_minutes;
    if (moment >= birth) return;
    auto stamp = [](long minutes) {
        const long days = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
        const long in_day = minutes - days * 1440;
        const DocDate d = shifted({1970, 1, 1}, static_cast<int>(days));
        char s[48];
        std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, static_cast<int>(in_day / 60),
                      static_cast<int>(in_day % 60));
        return std::string(s);
    };
    char given[48];
    std::snprintf(given, sizeof given, "%04d-%02d-%02d %02d:%02d", f.year, f.month, f.day, f.hour, f.minute);
    throw refuse(what, given, "a moment from the birth on (" + stamp(birth) + " universal time; this one is " +
                                  stamp(moment) + "): a forecast before the birth has no age");
}

// A result other than a chart, a question or a date outside the table, as the user reads it.
Error core_failure(std::int32_t r, const std::string& chart_file) {
    switch (r) {
        case VELDA_IO_ERROR:
            return {kFiles, "the library could not read or write its files (result 900)"};
        case VELDA_CHART_OUT_OF_RANGE:
            return {kChartRange, chart_file + ": the birth date or time stored in the chart file is out of range "
                                                  "(result 901); compute the chart again with veldachart natal"};
        case VELDA_INTERNAL_ERROR:
            return {kInternal, "the library failed inside the call, for instance for want of memory (result 902); "
                                   "nothing was written"};
        default:
            return {kUnexpectedResult, "the library returned the unexpected result " + std::to_string(r)};
    }
}

// The birth as the library stores it, or the refusal of what it cannot store.
Birth library_birth(const Birth& b0) {
    check_year(b0.year, "--date");
    Birth b = b0;
    b.name = to_cp1252(b0.name, "--name");
    b.first_name = to_cp1252(b0.first_name, "--first-name");
    for (const auto& [text, option] : {std::pair{b.name, "--name"}, std::pair{b.first_name, "--first-name"}})
        if (text.size() > 14)
            throw Error{kRefused, std::string(option) + ": " + std::to_string(text.size()) +
                                          " characters; a chart stores at most 14"};
    if (b.name.empty() || b.name[0] == ' ')
        throw Error{kRefused, "--name: a name must not be empty or begin with a space"};
    if (b.first_name.rfind("SIMULATION", 0) == 0)
        throw Error{kRefused, "--first-name: SIMULATION asks the library for a simulation, which veldachart does not drive"};
    return b;
}

// A birth's calculations until the chart: the library's questions answered from the birth's
// answers (or asked on a terminal), the previous lunar year's table before the lunar new year.
Outcome natal_rounds(const Birth& b, const AskQuestion& ask, const NatalCall& call) {
    Outcome out;
    std::map<int, int> answers = b.answers;
    int question = 0, reply = 0;
    for (int round = 0; round < 8; ++round) {
        out.table_year = b.year;
        out.passe = 1;
        NatalStep r = call(b, question, reply, b.year, 1, out.record);
        if (r.code == VELDA_LUNAR_NOT_FOUND) {
            // Before the lunar new year: the previous lunar year's table, second pass.
            out.table_year = b.year - 1;
            out.passe = 2;
            r = call(b, question, reply, b.year - 1, 2, out.record);
            if (r.code == VELDA_OK)
                add_note(out.notes, LunarNewYearNote{b.year});
        }
        if (r.code == VELDA_QUESTION) {
            const int q = r.question;
            auto it = answers.find(q);
            if (it == answers.end()) {
                const int given = ask ? ask(q) : 0;
                if (given != 1 && given != 2) throw Error{kQuestion, question_refusal(q), q};
                it = answers.emplace(q, given).first;
            }
            if (question == q && reply == it->second)
                throw Error{kUnexpectedResult, "the library asked question " + std::to_string(q) + " again after its answer"};
            question = q;
            reply = it->second;
            add_note(out.notes, AnswerNote{q, reply == 1});
            continue;
        }
        if (r.code == VELDA_LUNAR_NOT_FOUND)
            throw Error{kOutOfData, "the lunar date of " + std::to_string(b.year) + "-" + std::to_string(b.month) +
                                              "-" + std::to_string(b.day) + " was not found in the calendar data"};
        if (r.code != VELDA_OK) throw core_failure(r.code, std::to_string(b.person) + ".LYS");
        return out;
    }
    throw Error{kUnexpectedResult, "the library kept asking questions"};
}

const std::int16_t* lunar_table(int year) {
    using Table = std::optional<std::array<std::int16_t, VELDA_LUNAR_TABLE_WORDS>>;
    // Every year's table, built once for all the calls of the process.
    static const std::vector<Table> tables = [] {
        std::vector<Table> all;
        for (int y = kFirstYear - 1; y <= kLastYear; ++y) all.push_back(velda::tools::lunar_table_for(lunar_months(), y));
        return all;
    }();
    if (year < kFirstYear - 1 || year > kLastYear) return nullptr;
    const Table& table = tables[static_cast<std::size_t>(year - (kFirstYear - 1))];
    return table ? table->data() : nullptr;
}

velda_birth core_birth(const Birth& b, int question, int reply) {
    velda_birth vb{};
    vb.day = b.day;
    vb.month = b.month;
    vb.year = b.year;
    vb.sex = b.sex;
    vb.question = question;
    vb.reply = reply;
    vb.offset_hours = b.offset_hours;
    vb.offset_minutes = b.offset_minutes;
    vb.zone = b.zone_code;
    vb.hour = b.hour;
    vb.minute = b.minute;
    vb.lat_degrees = b.lat_degrees;
    vb.lat_minutes = b.lat_minutes;
    vb.lng_degrees = b.lng_degrees;
    vb.lng_minutes = b.lng_minutes;
    vb.lat_letter = b.lat_letter;
    vb.lng_letter = b.lng_letter;
    vb.person = b.person;
    // The stored texts: 15 bytes, padded with spaces.
    std::memset(vb.name, ' ', sizeof vb.name);
    std::memset(vb.first_name, ' ', sizeof vb.first_name);
    std::memcpy(vb.name, b.name.data(), std::min(b.name.size(), sizeof vb.name));
    std::memcpy(vb.first_name, b.first_name.data(), std::min(b.first_name.size(), sizeof vb.first_name));
    return vb;
}

Outcome natal_in_memory(const Birth& b0, const Settings& s) {
    if (s.folder) throw Error{kRefused, "--folder-settings: a chart in memory has no folder whose settings it could take"};
    const Birth b = library_birth(b0);
    const velda_settings settings = settings_for(texts_of(s), b.year);
    return natal_rounds(b, {}, [&](const Birth& birth, int question, int reply, int table_year, int passe, Record& chart) {
        const std::int16_t* table = lunar_table(table_year);
        if (!table) return NatalStep{VELDA_LUNAR_NOT_FOUND, 0};
        const velda_birth vb = core_birth(birth, question, reply);
        velda_natal_result result;
        const std::int32_t code = velda_natal(&vb, &settings, table, passe, &result, nullptr);
        if (code == VELDA_OK) std::memcpy(chart.data(), result.chart, chart.size());
        return NatalStep{code, result.question};
    });
}

ForecastOutcome forecast_in_memory(const Record& natal, const ForecastMoment& f, const std::string& chart_file) {
    check_year(f.year, f.today ? "--today" : "--date");
    check_forecast_date(natal, f, f.today ? "--today" : "--date");
    const velda_settings settings = settings_for(texts_of(natal), f.year);
    const velda_moment moment{f.year, f.month, f.day, f.hour, f.minute, f.offset_hours, f.offset_minutes};
    auto result = std::make_unique<velda_forecast_result>();
    auto call = [&](int table_year, int passe) -> std::int32_t {
        const std::int16_t* table = lunar_table(table_year);
        if (!table) return VELDA_LUNAR_NOT_FOUND;
        return velda_forecast(natal.data(), &moment, &settings, table, passe, result.get());
    };
    ForecastOutcome o;
    // Before the lunar new year: the previous lunar year's table, second pass, as for a birth.
    std::int32_t r = call(f.year, 1);
    if (r == VELDA_LUNAR_NOT_FOUND) {
        r = call(f.year - 1, 2);
        if (r == VELDA_OK)
            add_note(o.notes, LunarNewYearNote{f.year});
    }
    if (r == VELDA_LUNAR_NOT_FOUND) throw Error{kOutOfData, "the lunar date of the forecast was not found in the calendar data"};
    if (r != VELDA_OK) throw core_failure(r, chart_file);
    std::memcpy(o.record.data(), result->chart, o.record.size());
    const velda_report& rep = result->report;
    for (int i = 0; i < VELDA_REPORT_KEYS; ++i) {
        const auto& v = rep.values[i];
        if (v.offset + v.length > rep.length) continue;
        o.report[std::string(velda_report_section(i)) + "/" + velda_report_key(i)] = std::string(rep.text + v.offset, v.length);
    }
    return o;
}

}  // namespace velda::chart
