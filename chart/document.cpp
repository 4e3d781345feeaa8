// The chart document made from the chart record, and its JSON text.
#include "document.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "json_writer.h"
#include "names.h"

namespace velda::chart {

namespace {

constexpr int kMainStars[] = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18};
constexpr int kMutagens[] = {54, 58, 59, 60};

bool is_main(int code) { return std::find(std::begin(kMainStars), std::end(kMainStars), code) != std::end(kMainStars); }
bool is_mutagen(int code) { return std::find(std::begin(kMutagens), std::end(kMutagens), code) != std::end(kMutagens); }

DocStar star_of(const Record& r, int code, int state) {
    DocStar s;
    s.code = code;
    s.state = state;
    if (const StarName* n = star_name(code)) {
        s.hanzi = n->hanzi;
        s.ascii = n->pinyin;
        s.pinyin = pinyin_marks(n->pinyin);
        s.group = n->group;
    } else {
        // Not reached for the codes the construction places (the names test holds the table).
        s.ascii = s.pinyin = "Star" + std::to_string(code);
        s.group = "unnamed";
    }
    if (code >= 1 && code <= VELDA_STAR_COUNT) {
        const int e = VELDA_LYS_STAR(code);
        s.star_class = u8(r, e + VELDA_SE_CLASSE);
        s.element = u8(r, e + VELDA_SE_ELEMENT);
        s.polarity = u8(r, e + VELDA_SE_POLARITE);
    }
    s.main = is_main(code);
    s.mutagen = is_mutagen(code);
    return s;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long days_from_civil(long y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Whether the lunar month and day of a date block count from the year's leap month: the day
// count must start at the leap month's first day (within the day the solar time may move).
bool in_leap_month(const Record& r, int block, int year, int month, int day, int lunar_month, int lunar_day) {
    const int lb = block + VELDA_DB_LUNAR_BLOCK;
    if (u8(r, lb + 85) != 2 || lunar_day < 1 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    const int repeats = u8(r, lb + 84);
    if (lunar_month != repeats && lunar_month != std::min(repeats + 1, 12)) return false;
    const int start_day = u8(r, lb + 80), start_month = u8(r, lb + 82);
    if (start_month < 1 || start_month > 12 || start_day < 1 || start_day > 31) return false;
    const long date = days_from_civil(year, month, day);
    for (long y : {static_cast<long>(year), static_cast<long>(year) - 1}) {
        const long since = date - days_from_civil(y, start_month, start_day);
        if (since >= -1 && since <= 60 && std::labs(since - (lunar_day - 1)) <= 1) return true;
    }
    return false;
}

std::vector<DocStar> report_stars(const Record& r, const std::map<std::string, std::string>& report, const std::string& key) {
    std::vector<DocStar> out;
    auto it = report.find(key);
    if (it == report.end()) return out;
    std::vector<std::string> items;
    std::istringstream in(it->second);
    std::string item;
    while (std::getline(in, item, '/')) items.push_back(item);
    // The house prefix takes nine items; code and value pairs follow.
    for (std::size_t i = 9; i + 1 < items.size(); i += 2) {
        char* end = nullptr;
        const long code = std::strtol(items[i].c_str(), &end, 10);
        if (end == items[i].c_str() || *end) continue;
        const long value = std::strtol(items[i + 1].c_str(), &end, 10);
        if (end == items[i + 1].c_str() || *end) continue;
        out.push_back(star_of(r, static_cast<int>(code), static_cast<int>(value)));
    }
    return out;
}

}  // namespace

namespace {

ChartDocument::Birth birth_of(const Record& r, bool forecast) {
    ChartDocument::Birth b;
    b.year = i32(r, VELDA_LYS_ANNEE);
    b.month = i32(r, VELDA_LYS_MOIS);
    b.day = i32(r, VELDA_LYS_JOUR);
    b.hour = i32(r, VELDA_LYS_HEURE);
    b.minute = i32(r, VELDA_LYS_MINUTE);
    b.zone_code = i32(r, VELDA_LYS_ZONE_CODE);
    // A forecast stores its own offset over the birth's; universal and solar time go with it.
    if (!forecast) {
        b.offset_minutes_east = -(i32(r, VELDA_LYS_OFFSET_HOURS) * 60 + i32(r, VELDA_LYS_OFFSET_MINUTES));
        b.universal = DocClock{i32(r, VELDA_LYS_HGMT), i32(r, VELDA_LYS_MHGMT)};
        b.solar = DocClock{i32(r, VELDA_LYS_HSL), i32(r, VELDA_LYS_MHSL)};
        b.offset_source = b.zone_code > 0 ? "zone_code" : "given";
    }
    b.longitude_degrees = i32(r, VELDA_LYS_LNG_DEGREES);
    b.longitude_minutes = i32(r, VELDA_LYS_LNG_MINUTES);
    b.longitude_letter = static_cast<char>(u8(r, VELDA_LYS_LNG_LETTER));
    b.latitude_degrees = i32(r, VELDA_LYS_LAT_DEGREES);
    b.latitude_minutes = i32(r, VELDA_LYS_LAT_MINUTES);
    b.latitude_letter = static_cast<char>(u8(r, VELDA_LYS_LAT_LETTER));
    return b;
}

ChartDocument::Settings settings_of(const Record& r) {
    ChartDocument::Settings s;
    s.method = i32(r, VELDA_LYS_METHODE);
    s.rat_hour = i32(r, VELDA_LYS_HEURE_DU_RAT) == 1 ? 0 : 23;
    s.longevity = i32(r, VELDA_LYS_OPTION_LONGEVITE);
    s.level = i32(r, VELDA_LYS_NIVEAU);
    s.system = latin1_to_utf8(str_field(r, VELDA_LYS_HSYST, 15));
    s.reference_hours = i32(r, VELDA_LYS_HPEK);
    s.reference_minutes = i32(r, VELDA_LYS_MPEK);
    return s;
}

// House h with its stars (the main stars first) and, for a forecast, its marks, moving stars
// and the report's good and bad stars.
DocHouse house_of(const Record& r, const ChartDocument& d, int h, bool forecast, const ForecastHouses& fh,
                  const Report* report) {
    const int base = VELDA_LYS_HOUSE(h);
    DocHouse house;
    house.house = h;
    house.animal = latin1_to_utf8(str_field(r, base + VELDA_HS_ANIMAL, 15));
    house.animal_name = animal_name(h, d.lang);
    house.number = i32(r, base + VELDA_HS_NUMBER);
    house.name = house_name(house.number, d.lang);
    house.name_hanzi = house_hanzi(house.number);
    house.polarity = u8(r, base + VELDA_HS_POLARITY);
    house.element = u8(r, base + VELDA_HS_ELEMENT);
    house.first_age = i32(r, base + VELDA_HS_FIRST_AGE);
    house.last_age = house.first_age + 9;
    house.life = d.life_house == h;
    house.body = d.body_house == h;
    std::vector<DocStar> main, other;
    for (const PlacedStar& s : house_stars(r, h)) (is_main(s.code) ? main : other).push_back(star_of(r, s.code, s.state));
    house.stars = std::move(main);
    house.stars.insert(house.stars.end(), other.begin(), other.end());
    if (!forecast) return house;
    if (fh.year == h) house.forecast_marks.push_back("year");
    if (fh.month == h) house.forecast_marks.push_back("month");
    if (fh.day == h) house.forecast_marks.push_back("day");
    if (fh.hour == h) house.forecast_marks.push_back("hour");
    for (int c = 110; c <= 118; ++c)
        if (u8(r, VELDA_LYS_STAR(c) + VELDA_SE_HOUSE) == h)
            house.moving.push_back(star_of(r, c, u8(r, VELDA_LYS_STAR(c) + VELDA_SE_ETAT)));
    if (report) {
        house.good = report_stars(r, *report, "Bonnes/KB" + std::to_string(h));
        house.bad = report_stars(r, *report, "Mauvaises/KM" + std::to_string(h));
    }
    return house;
}

ChartDocument::Forecast forecast_of(const Record& r, int birth_year, const ForecastHouses& fh, const Report* report) {
    const int fb = VELDA_LYS_FORECAST_BLOCK;
    ChartDocument::Forecast f;
    f.year = i32(r, fb + VELDA_DB_YEAR);
    f.month = i32(r, fb + VELDA_DB_MONTH);
    f.day = i32(r, fb + VELDA_DB_DAY);
    f.hour = i32(r, fb + VELDA_DB_HOUR);
    f.minute = i32(r, fb + VELDA_DB_MINUTE);
    f.lunar.year_stem = u8(r, fb + VELDA_DB_STEM);
    f.lunar.year_branch = u8(r, fb + VELDA_DB_BRANCH);
    f.lunar.month = u8(r, fb + VELDA_DB_LUNAR_MONTH);
    f.lunar.day = i32(r, fb + VELDA_DB_LUNAR_DAY);
    f.lunar.hour = u8(r, fb + VELDA_DB_CHINESE_HOUR);
    f.lunar.found = f.lunar.month >= 1 && f.lunar.month <= 12;
    f.lunar.leap = f.lunar.found && in_leap_month(r, fb, f.year, f.month, f.day, f.lunar.month, f.lunar.day);
    f.year_house = fh.year;
    f.month_house = fh.month;
    f.day_house = fh.day;
    f.hour_house = fh.hour;
    f.start_house = u8(r, VELDA_LYS_FORECAST_START_HOUSE);
    // In 64 bits: a damaged file may hold any two years.
    f.age = static_cast<int>(static_cast<std::int64_t>(f.year) - birth_year);
    for (int c = 110; c <= 118; ++c)
        f.moving.emplace_back(star_of(r, c, u8(r, VELDA_LYS_STAR(c) + VELDA_SE_ETAT)), u8(r, VELDA_LYS_STAR(c) + VELDA_SE_HOUSE));
    if (report) {
        f.has_report = !report->empty();
        if (auto it = report->find("Milieu/KMil"); it != report->end()) f.report_middle = latin1_to_utf8(it->second);
    }
    return f;
}

}  // namespace

ChartDocument make_document(const Record& r, const Report* report) {
    ChartDocument d;
    d.lang = str_field(r, VELDA_LYS_HOUSE(4) + VELDA_HS_ANIMAL, 15) == "CHAT" ? 33 : 1;
    d.person.name = latin1_to_utf8(str_field(r, VELDA_LYS_NOM, 15));
    d.person.first_name = latin1_to_utf8(str_field(r, VELDA_LYS_PRENOM, 15));
    auto trim = [](std::string& s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
    };
    trim(d.person.name);
    trim(d.person.first_name);
    d.person.sex = i32(r, VELDA_LYS_SEXE);

    const int nb = VELDA_LYS_NATAL_BLOCK;
    const bool forecast = i32(r, VELDA_LYS_FORECAST_BLOCK + VELDA_DB_YEAR) != 0;
    d.birth = birth_of(r, forecast);
    auto& l = d.lunar;
    l.year_stem = u8(r, nb + VELDA_DB_STEM);
    l.year_branch = u8(r, nb + VELDA_DB_BRANCH);
    l.month = u8(r, VELDA_LYS_LUNAR_MONTH);
    l.day = i32(r, VELDA_LYS_LUNAR_DAY);
    l.hour = u8(r, VELDA_LYS_CHINESE_HOUR);
    l.found = l.month >= 1 && l.month <= 12;
    l.leap = l.found && in_leap_month(r, nb, d.birth.year, d.birth.month, d.birth.day, l.month, l.day);
    d.year_element = u8(r, nb + VELDA_DB_ELEMENT);
    d.year_polarity = u8(r, nb + VELDA_DB_POLARITY);
    d.settings = settings_of(r);
    d.bureau = i32(r, nb + VELDA_DB_BUREAU);
    d.bureau_element = u8(r, nb + VELDA_DB_ELEMENT_BUREAU);
    d.life_house = u8(r, VELDA_LYS_MAISON_VIE);
    d.body_house = u8(r, VELDA_LYS_MAISON_CORPS);

    const ForecastHouses fh = forecast_houses(r);
    for (int h = 1; h <= 12; ++h) d.houses.push_back(house_of(r, d, h, forecast, fh, report));
    if (forecast) d.forecast = forecast_of(r, d.birth.year, fh, report);
    return d;
}

void note_offset_source(ChartDocument& d, const std::string& source, const std::string& time_zone) {
    d.birth.offset_source = source;
    d.birth.time_zone = source == "time_zone" ? time_zone : "";
}

// ---- JSON ----

namespace {

const char* element_key(int code) {
    static const char* const k[] = {"none", "fire", "wood", "earth", "water", "metal"};
    return code >= 0 && code <= 5 ? k[code] : "none";
}
const char* polarity_key(int code) { return code == 1 ? "yin" : code == 2 ? "yang" : "none"; }

std::string clock(int h, int m) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
    return buf;
}
std::string date(int y, int m, int d) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

void write_star(JsonWriter& w, const DocStar& s, bool attributes) {
    w.open('{').field("code", s.code).field("hanzi", s.hanzi).field("pinyin", s.pinyin).field("ascii", s.ascii);
    w.field("group", s.group).field("state", s.state);
    if (attributes) {
        w.field("class", s.star_class).field("element", element_key(s.element)).field("polarity", polarity_key(s.polarity));
        w.field("main", s.main).field("mutagen", s.mutagen);
    }
    w.close('}');
}

void write_lunar(JsonWriter& w, const DocLunar& l) {
    w.open('{').field("found", l.found);
    w.key("year").open('{').field("stem", l.year_stem).field("branch", l.year_branch);
    w.field("name", std::string(stem_pinyin(l.year_stem)) + "-" + branch_pinyin(l.year_branch));
    w.field("hanzi", std::string(stem_hanzi(l.year_stem)) + branch_hanzi(l.year_branch)).close('}');
    w.field("month", l.month).field("leap", l.leap).field("day", l.day);
    w.key("hour").open('{').field("number", l.hour).field("branch", branch_hanzi(l.hour)).close('}');
    w.close('}');
}

void write_birth(JsonWriter& w, const ChartDocument::Birth& b) {
    w.key("birth").open('{');
    w.field("date", date(b.year, b.month, b.day)).field("time", clock(b.hour, b.minute));
    w.key("utc_offset_minutes");
    if (b.offset_minutes_east) w.value(*b.offset_minutes_east);
    else w.null();
    w.key("utc_offset_source");
    if (b.offset_source.empty()) w.null();
    else w.value(b.offset_source);
    w.key("time_zone");
    if (b.time_zone.empty()) w.null();
    else w.value(b.time_zone);
    w.key("universal_time");
    if (b.universal) w.value(clock(b.universal->hour, b.universal->minute));
    else w.null();
    w.key("solar_time");
    if (b.solar) w.value(clock(b.solar->hour, b.solar->minute));
    else w.null();
    w.key("place").open('{');
    w.key("longitude").open('{').field("degrees", b.longitude_degrees).field("minutes", b.longitude_minutes);
    w.field("direction", b.longitude_letter == 'O' || b.longitude_letter == 'W' ? "W" : "E").close('}');
    w.key("latitude").open('{').field("degrees", b.latitude_degrees).field("minutes", b.latitude_minutes);
    w.field("direction", b.latitude_letter == 'S' ? "S" : "N").close('}');
    w.field("zone_code", b.zone_code).close('}');
    w.close('}');
}

void write_house(JsonWriter& w, const DocHouse& h, bool forecast) {
    w.open('{').field("house", h.house).field("branch", branch_hanzi(h.house)).field("branch_pinyin", branch_pinyin(h.house));
    w.field("animal", h.animal).field("animal_name", h.animal_name).field("number", h.number).field("name", h.name);
    w.field("name_hanzi", h.name_hanzi).field("polarity", polarity_key(h.polarity)).field("element", element_key(h.element));
    w.key("period").open('{').field("first_age", h.first_age).field("last_age", h.last_age).close('}');
    w.field("life", h.life).field("body", h.body);
    w.key("stars").open('[');
    for (const DocStar& st : h.stars) write_star(w, st, true);
    w.close(']');
    if (forecast) {
        w.key("forecast").open('{');
        w.key("marks").open('[');
        for (const auto& m : h.forecast_marks) w.value(m);
        w.close(']');
        w.key("moving").open('[');
        for (const DocStar& st : h.moving) write_star(w, st, false);
        w.close(']');
        w.key("good").open('[');
        for (const DocStar& st : h.good) write_star(w, st, false);
        w.close(']');
        w.key("bad").open('[');
        for (const DocStar& st : h.bad) write_star(w, st, false);
        w.close(']').close('}');
    }
    w.close('}');
}

void write_forecast(JsonWriter& w, const std::optional<ChartDocument::Forecast>& forecast) {
    if (!forecast) {
        w.null();
    } else {
        const auto& f = *forecast;
        w.open('{').field("date", date(f.year, f.month, f.day)).field("time", clock(f.hour, f.minute));
        w.key("lunar_date");
        write_lunar(w, f.lunar);
        w.field("year_house", f.year_house).field("month_house", f.month_house).field("day_house", f.day_house);
        w.field("hour_house", f.hour_house).field("start_house", f.start_house).field("age", f.age);
        w.key("moving_stars").open('[');
        for (const auto& [st, house] : f.moving) {
            w.open('{').field("code", st.code).field("hanzi", st.hanzi).field("pinyin", st.pinyin).field("ascii", st.ascii);
            w.field("house", house).field("state", st.state).close('}');
        }
        w.close(']');
        w.key("report");
        if (!f.has_report) {
            w.null();
        } else {
            w.open('{').field("middle", f.report_middle).close('}');
        }
        w.close('}');
    }
}

}  // namespace

std::string document_json(const ChartDocument& d, bool pretty) {
    std::string out;
    document_json(out, d, pretty);
    return out;
}

void document_json(std::string& out, const ChartDocument& d, bool pretty) {
    // A natal document takes about 23 KB, a forecast's more: one allocation in most cases.
    out.reserve(out.size() + (d.forecast ? 48 : 32) * 1024);
    JsonWriter w(out, pretty);
    w.open('{');
    w.field("document", "veldachart chart").field("version", kDocumentVersion);
    w.field("kind", d.forecast ? "forecast" : "natal").field("language", d.lang == 33 ? "fr" : "en");
    w.key("person").open('{').field("name", d.person.name).field("first_name", d.person.first_name);
    w.field("sex", d.person.sex == 1 ? "female" : "male").close('}');

    write_birth(w, d.birth);

    w.key("lunar_date");
    write_lunar(w, d.lunar);
    w.key("year").open('{').field("element", element_key(d.year_element)).field("polarity", polarity_key(d.year_polarity)).close('}');

    const auto& s = d.settings;
    w.key("settings").open('{').field("method", s.method).field("rat_hour_starts", s.rat_hour).field("longevity", s.longevity);
    w.field("level", s.level).field("system", s.system);
    w.key("reference_offset").open('{').field("hours", s.reference_hours).field("minutes", s.reference_minutes).close('}');
    w.close('}');

    w.key("bureau").open('{').field("number", d.bureau).field("element", element_key(d.bureau_element)).close('}');
    w.field("life_house", d.life_house).field("body_house", d.body_house);
    w.field("age_convention",
            "completed years: a ten-year period's first age is the bureau minus one; a nominal age (counted from "
            "one at birth) is one more");
    w.field("state_convention",
            "each star's state value as the chart file holds it: 1 to 5 where the library rates the star in its "
            "house, 0 where it gives no rating");

    w.key("houses").open('[');
    for (const DocHouse& h : d.houses) write_house(w, h, d.forecast.has_value());
    w.close(']');
    w.key("forecast");
    write_forecast(w, d.forecast);
    w.key("notes").open('[');
    for (const auto& n : d.notes) w.value(n);
    w.close(']');
    w.close('}');
    if (pretty) out += '\n';
}

}  // namespace velda::chart
