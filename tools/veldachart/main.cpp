// veldachart: Chinese horoscope charts of the twelve houses, computed by the Veldalibd library
// through its three entry points in a working folder.
#include <unistd.h>

#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app.h"
#include "chart_json.h"
#include "names.h"
#include "serve.h"

namespace veldachart {

namespace {

constexpr const char* kExitHelp =
    "Exit codes: 0 done; 1 the library returned a result code this program does not know;\n"
    "2 an option or value was refused (nothing written); 3 the library asked a question that was not\n"
    "answered (use --answer N=yes|no); 4 the date lies outside the lunar calendar data (1600 to 2100);\n"
    "5 the person has no chart file; 6 the folder cannot be written; 7 batch: some rows were refused,\n"
    "the others were written; 8 forecast: the chart file holds a birth date or time out of range;\n"
    "9 the library failed inside the call (for instance for want of memory), nothing written.";

Failure refuse(const std::string& option, const std::string& value, const std::string& form) {
    return Failure{kExitUsage, option + ": \"" + value + "\" is not accepted; expected " + form};
}

std::string angle_text(const Angle& a) {
    const char letter = a.letter == 'O' ? 'W' : a.letter;
    return std::to_string(a.degrees) + letter + (a.minutes < 10 ? "0" : "") + std::to_string(a.minutes);
}

}  // namespace

Settings parse_settings(const std::string& method, const std::string& rat, const std::string& system,
                        const std::string& longevity, const std::string& lang) {
    Settings s;
    if (!method.empty()) {
        if (method != "1" && method != "2" && method != "3") throw refuse("--method", method, "1, 2 or 3");
        s.method = method[0] - '0';
    }
    if (!rat.empty()) {
        if (rat != "0" && rat != "23") throw refuse("--rat", rat, "0 (the Rat from 0:00) or 23 (from 23:00)");
        s.rat = std::stoi(rat);
    }
    if (!system.empty()) {
        if (system != "PEKIN" && system != "HANOI") throw refuse("--system", system, "PEKIN or HANOI");
        s.system = system;
    }
    if (!longevity.empty()) {
        if (longevity != "1" && longevity != "2")
            throw refuse("--longevity", longevity, "1 (by the bureau) or 2 (by sex and stem)");
        s.longevity = longevity[0] - '0';
    }
    if (!lang.empty()) {
        if (lang != "en" && lang != "fr") throw refuse("--lang", lang, "en or fr");
        s.lang = lang == "fr" ? 33 : 1;
    }
    return s;
}

namespace {

int parse_person(const std::string& s) {
    try {
        std::size_t used = 0;
        const long long p = std::stoll(s, &used);
        if (used != s.size() || p < -2147483648LL || p > 2147483647LL) throw std::out_of_range("");
        return static_cast<int>(p);
    } catch (const std::exception&) {
        throw refuse("--person", s, "a whole number");
    }
}

std::string timestamp(const Birth& b) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", b.year, b.month, b.day, b.hour, b.minute);
    return buf;
}

}  // namespace

Birth resolve_birth(const NatalArgs& a, std::vector<std::string>& notes) {
    Birth b;
    const auto d = parse_date(a.date);
    if (!d) throw refuse("--date", a.date, "a calendar date YYYY-MM-DD");
    const auto t = parse_time(a.time);
    if (!t) throw refuse("--time", a.time, "HH:MM, 00:00 to 23:59");
    b.year = (*d)[0];
    b.month = (*d)[1];
    b.day = (*d)[2];
    b.hour = (*t)[0];
    b.minute = (*t)[1];
    if (a.sex == "m" || a.sex == "M") b.sex = 0;
    else if (a.sex == "f" || a.sex == "F") b.sex = 1;
    else throw refuse("--sex", a.sex, "m or f");
    if (!a.name.empty()) b.name = a.name;
    if (!a.first_name.empty()) b.first_name = a.first_name;
    if (!a.person.empty()) b.person = parse_person(a.person);
    for (const auto& ans : a.answers) {
        const auto eq = ans.find('=');
        int q = 0;
        try {
            q = std::stoi(ans.substr(0, eq));
        } catch (const std::exception&) {
            q = 0;
        }
        const std::string v = eq == std::string::npos ? "" : ans.substr(eq + 1);
        if (q <= 0 || (v != "yes" && v != "no")) throw refuse("--answer", ans, "N=yes or N=no");
        b.answers[q] = v == "yes" ? 1 : 2;
    }
    const int given = !a.tz.empty() + !a.offset.empty() + !a.zone_code.empty();
    if (given != 1)
        throw Failure{kExitUsage, std::string(given ? "--tz, --offset, --zone-code: give only one" : "--tz, --offset, --zone-code: one is needed") +
                                      " (--tz Europe/Paris, --offset +1:00 or --zone-code N)"};
    if (a.lon.empty() != a.lat.empty()) throw Failure{kExitUsage, "--lon, --lat: give both or neither"};
    if (!a.lon.empty()) {
        const auto lng = parse_longitude(a.lon);
        if (!lng) throw refuse("--lon", a.lon, "degrees, E or W, minutes: 2E20 or 73W59 (at most 180 degrees)");
        const auto lat = parse_latitude(a.lat);
        if (!lat) throw refuse("--lat", a.lat, "degrees, N or S, minutes: 48N52 (at most 90 degrees)");
        b.lng_degrees = lng->degrees;
        b.lng_minutes = lng->minutes;
        b.lng_letter = lng->letter;
        b.lat_degrees = lat->degrees;
        b.lat_minutes = lat->minutes;
        b.lat_letter = lat->letter;
    }
    std::optional<int> choose;
    if (!a.choose_offset.empty()) {
        choose = parse_utc_offset(a.choose_offset);
        if (!choose) throw refuse("--choose-offset", a.choose_offset, "+H:MM or -H:MM");
    }
    int minutes_east = 0;
    if (!a.tz.empty()) {
        const ZoneResult z = zone_offset(a.tz, b, choose);
        minutes_east = z.minutes_east;
        notes.push_back(a.tz + " " + z.abbreviation + " " + format_utc_offset(z.minutes_east) + " at " + timestamp(b) +
                        " (tz database)");
        if (a.lon.empty()) {
            const auto place = principal_place(a.tz);
            if (!place)
                throw Failure{kExitUsage, "--lon, --lat: the zone table names no place for " + a.tz + "; give --lon and --lat"};
            b.lng_degrees = place->lng.degrees;
            b.lng_minutes = place->lng.minutes;
            b.lng_letter = place->lng.letter;
            b.lat_degrees = place->lat.degrees;
            b.lat_minutes = place->lat.minutes;
            b.lat_letter = place->lat.letter;
            notes.push_back("place: " + angle_text(place->lng) + " " + angle_text(place->lat) + ", the principal place of " +
                            place->zone + " in zone1970.tab");
        }
    } else if (!a.offset.empty()) {
        const auto o = parse_utc_offset(a.offset);
        if (!o) throw refuse("--offset", a.offset, "the clock's offset from UTC, +H:MM or -H:MM (Paris in winter +1:00)");
        minutes_east = *o;
    } else {
        int code = 0;
        try {
            std::size_t used = 0;
            code = std::stoi(a.zone_code, &used);
            if (used != a.zone_code.size()) throw std::invalid_argument("");
        } catch (const std::exception&) {
            throw refuse("--zone-code", a.zone_code, "a zone code of the library (veldachart zones)");
        }
        const ZoneCodeInfo* info = zone_code_info(code);
        if (!info) throw refuse("--zone-code", a.zone_code, "a zone code of the library (veldachart zones)");
        if (zone_code_status(code) == "none")
            throw Failure{kExitUsage, "--zone-code: code " + a.zone_code + " (" + info->place +
                                          ") has no rule set in this library yet; give --tz or --offset instead"};
        if (a.lon.empty()) throw Failure{kExitUsage, "--lon, --lat: a zone code needs the place's longitude and latitude"};
        b.zone_code = code;
        notes.push_back("zone code " + a.zone_code + ": " + info->place + ", the library's civil-time history");
    }
    if (a.zone_code.empty() && a.lon.empty() && a.tz.empty())
        throw Failure{kExitUsage, "--lon, --lat: an offset needs the place's longitude and latitude"};
    // The library's convention: universal = local + offset, east negative.
    const int lib = -minutes_east;
    b.offset_hours = lib / 60;
    b.offset_minutes = lib % 60;
    return b;
}

namespace {

void add_natal_options(CLI::App* c, NatalArgs& a) {
    c->add_option("--date", a.date, "birth date, YYYY-MM-DD (1600 to 2100)")->required();
    c->add_option("--time", a.time, "birth time on the local clock, HH:MM")->required();
    c->add_option("--sex", a.sex, "m or f")->required();
    auto* tz = c->add_option("--tz", a.tz, "IANA time zone of the birth place, e.g. Europe/Paris");
    auto* off = c->add_option("--offset", a.offset, "the clock's offset from UTC, e.g. +1:00 (east positive)");
    auto* zc = c->add_option("--zone-code", a.zone_code, "a zone code of the library's civil-time history");
    tz->excludes(off)->excludes(zc);
    off->excludes(zc);
    c->add_option("--choose-offset", a.choose_offset, "for a local time skipped or repeated by the clocks: +H:MM");
    c->add_option("--lon", a.lon, "longitude, e.g. 2E20 or 73W59 (default with --tz: the zone's place)");
    c->add_option("--lat", a.lat, "latitude, e.g. 48N52");
    c->add_option("--name", a.name, "family name (stored, 14 characters)");
    c->add_option("--first-name", a.first_name, "first name (stored, 14 characters)");
    c->add_option("--person", a.person, "person number: the chart file is <person>.LYS (default 1)");
    c->add_option("--answer", a.answers, "answer to a question of the library, N=yes or N=no");
}

struct SettingArgs {
    std::string method, rat, system, longevity, lang;
};

void add_setting_options(CLI::App* c, SettingArgs& s) {
    c->add_option("--method", s.method, "1 longitude correction, 2 the same on the reference date, 3 the reference meridian");
    c->add_option("--rat", s.rat, "0: the hour of the Rat starts at 0:00; 23: at 23:00");
    c->add_option("--system", s.system, "PEKIN or HANOI");
    c->add_option("--longevity", s.longevity, "1 longevity cycle by the bureau, 2 by sex and stem");
    c->add_option("--lang", s.lang, "en or fr: the language of the animal names");
}

void output(const Record& r, const ForecastOutcome* f, const Look& look, bool json, const std::string& svg,
            const std::vector<std::string>& notes) {
    if (json) {
        nlohmann::ordered_json j = chart_json(r, f);
        j["notes"] = notes;
        std::cout << j.dump(2) << "\n";
    } else if (!svg.empty()) {
        std::ofstream o(svg, std::ios::binary | std::ios::trunc);
        o << render_svg(r, look, f, notes);
        if (!o) throw Failure{kExitFolder, "--svg: cannot write " + svg};
        std::cout << "wrote " << svg << "\n";
    } else {
        std::cout << render_square(r, look, f, notes);
    }
}

void check_svg_target(const std::string& svg) {
    if (svg.empty()) return;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(svg, ec);
    const auto parent = p.parent_path();
    if (ec || !std::filesystem::is_directory(parent, ec) || access(parent.c_str(), W_OK) != 0)
        throw Failure{kExitFolder, "--svg: cannot write " + svg};
}

int language_of(const Record& r) {
    // "CHAT" in the Cat's house is the French chart.
    return str_field(r, VELDA_LYS_HOUSE(4) + VELDA_HS_ANIMAL, 15) == "CHAT" ? 33 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"veldachart: Chinese horoscope charts of the twelve houses, computed by the Veldalibd library."};
    app.footer(kExitHelp);
    app.require_subcommand(1);

    NatalArgs natal_args;
    SettingArgs natal_settings;
    std::string dir = ".", svg;
    bool json = false, ascii = false;
    auto* natal = app.add_subcommand("natal", "compute a natal chart and show it");
    add_natal_options(natal, natal_args);
    add_setting_options(natal, natal_settings);
    natal->add_option("--dir", dir, "working folder for the chart and settings files (default .)");
    auto* nj = natal->add_flag("--json", json, "print the whole chart record decoded, as JSON");
    auto* ns = natal->add_option("--svg", svg, "draw the chart into an SVG file");
    nj->excludes(ns);
    natal->add_flag("--ascii", ascii, "draw the square without box characters");
    natal->footer(kExitHelp);

    std::string f_person, f_date, f_time, f_tz, f_offset, f_choose;
    bool today = false;
    auto* forecast = app.add_subcommand("forecast", "forecast a person's stored chart for a date or for today");
    forecast->add_option("--person", f_person, "person number of a chart computed with natal")->required();
    auto* fd = forecast->add_option("--date", f_date, "forecast date, YYYY-MM-DD");
    auto* ft = forecast->add_option("--time", f_time, "forecast time, HH:MM (default 12:00)");
    auto* ftoday = forecast->add_flag("--today", today, "the date and time of the machine's clock");
    ftoday->excludes(fd)->excludes(ft);
    auto* ftz = forecast->add_option("--tz", f_tz, "time zone of the forecast (default the machine's)");
    auto* foff = forecast->add_option("--offset", f_offset, "the clock's offset from UTC, +H:MM");
    ftz->excludes(foff);
    forecast->add_option("--choose-offset", f_choose, "for a local time skipped or repeated by the clocks");
    forecast->add_option("--dir", dir, "working folder holding <person>.LYS (default .)");
    auto* fj = forecast->add_flag("--json", json, "print the updated chart record and the report as JSON");
    auto* fs = forecast->add_option("--svg", svg, "draw the forecast into an SVG file");
    fj->excludes(fs);
    forecast->add_flag("--ascii", ascii, "draw the square without box characters");
    forecast->footer(kExitHelp);

    std::string inspect_file;
    auto* inspect = app.add_subcommand("inspect", "decode a chart file field by field");
    inspect->add_option("FILE", inspect_file, "a .LYS chart file")->required();
    inspect->add_flag("--json", json, "as JSON");

    int table_year = 0;
    auto* table = app.add_subcommand("table", "the 73 words of a year's lunar table, with their meaning");
    table->add_option("YEAR", table_year, "lunar year, 1599 to 2100")->required();
    table->add_flag("--json", json, "as JSON");

    app.add_subcommand("zones", "the library's zone codes, their places and whether a rule set serves them");

    ServeArgs serve_args;
    auto* serve = add_serve_command(app, serve_args);

    std::string csv, out;
    int jobs = 4;
    SettingArgs batch_settings;
    auto* batch = app.add_subcommand("batch", "one chart per CSV row (natal options as columns), JSON lines out");
    batch->add_option("FILE", csv, "CSV file with a header row: date,time,sex,tz,offset,zone-code,lon,lat,name,first-name,person,answer")
        ->required();
    batch->add_option("--out", out, "JSON lines file to write")->required();
    batch->add_option("--jobs", jobs, "worker processes (default 4)")->check(CLI::Range(1, 64));
    add_setting_options(batch, batch_settings);
    batch->footer(kExitHelp);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::cerr << "veldachart: " << e.what() << " (see veldachart --help)\n";
        return kExitUsage;
    }

    try {
        if (*natal) {
            std::vector<std::string> notes;
            const Settings s = parse_settings(natal_settings.method, natal_settings.rat, natal_settings.system,
                                              natal_settings.longevity, natal_settings.lang);
            const Birth b = resolve_birth(natal_args, notes);
            check_svg_target(svg);
            Outcome o = run_natal(b, s, dir, isatty(STDIN_FILENO) != 0);
            notes.insert(notes.end(), o.notes.begin(), o.notes.end());
            output(o.record, nullptr, Look{ascii, language_of(o.record)}, json, svg, notes);
        } else if (*forecast) {
            std::vector<std::string> notes;
            ForecastRequest f;
            f.person = parse_person(f_person);
            f.today = today;
            if (!today && f_date.empty()) throw Failure{kExitUsage, "--date, --today: give a forecast date or --today"};
            Birth when;
            if (today) {
                const std::time_t now = std::time(nullptr);
                std::tm tm{};
                localtime_r(&now, &tm);
                when.year = tm.tm_year + 1900;
                when.month = tm.tm_mon + 1;
                when.day = tm.tm_mday;
                when.hour = tm.tm_hour;
                when.minute = tm.tm_min;
            } else {
                const auto d = parse_date(f_date);
                if (!d) throw refuse("--date", f_date, "a calendar date YYYY-MM-DD");
                const auto t = parse_time(f_time.empty() ? "12:00" : f_time);
                if (!t) throw refuse("--time", f_time, "HH:MM, 00:00 to 23:59");
                when.year = (*d)[0];
                when.month = (*d)[1];
                when.day = (*d)[2];
                when.hour = (*t)[0];
                when.minute = (*t)[1];
            }
            int east = 0;
            if (!f_offset.empty()) {
                const auto o = parse_utc_offset(f_offset);
                if (!o) throw refuse("--offset", f_offset, "the clock's offset from UTC, +H:MM or -H:MM");
                east = *o;
            } else {
                std::optional<int> choose;
                if (!f_choose.empty()) {
                    choose = parse_utc_offset(f_choose);
                    if (!choose) throw refuse("--choose-offset", f_choose, "+H:MM or -H:MM");
                }
                const std::string zone = f_tz.empty() ? system_zone() : f_tz;
                const ZoneResult z = zone_offset(zone, when, choose);
                east = z.minutes_east;
                notes.push_back("forecast clock: " + zone + " " + z.abbreviation + " " + format_utc_offset(east));
            }
            f.year = when.year;
            f.month = when.month;
            f.day = when.day;
            f.hour = when.hour;
            f.minute = when.minute;
            f.offset_hours = (-east) / 60;
            f.offset_minutes = (-east) % 60;
            check_svg_target(svg);
            ForecastOutcome o = run_forecast(f, dir);
            notes.insert(notes.end(), o.notes.begin(), o.notes.end());
            output(o.record, &o, Look{ascii, language_of(o.record)}, json, svg, notes);
        } else if (*inspect) {
            const Record r = read_chart(inspect_file);
            const std::string j = render_json(r, nullptr, true);
            if (json) {
                std::cout << j;
            } else {
                const auto flat = nlohmann::ordered_json::parse(j)["record"].flatten();
                for (const auto& [k, v] : flat.items()) std::cout << k << " = " << v.dump() << "\n";
            }
        } else if (*table) {
            std::cout << render_table(table_year, json);
        } else if (app.got_subcommand("zones")) {
            std::cout << render_zones();
        } else if (*serve) {
            return run_serve(serve_args);
        } else if (*batch) {
            const Settings s = parse_settings(batch_settings.method, batch_settings.rat, batch_settings.system,
                                              batch_settings.longevity, batch_settings.lang);
            return run_batch(csv, out, jobs, s);
        }
    } catch (const Failure& f) {
        std::cerr << "veldachart: " << f.message << "\n";
        return f.code;
    } catch (const std::exception& e) {
        std::cerr << "veldachart: " << e.what() << "\n";
        return kExitFolder;
    }
    return kExitOk;
}

}  // namespace veldachart

int main(int argc, char** argv) { return veldachart::main(argc, argv); }
