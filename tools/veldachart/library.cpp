// The host's side of a call: a scratch folder seeded from the user's folder, the settings
// written into its THM.INI and TMP.INI, the lunar table of the year (and of the year before
// with Passe 2), the library's questions, and the files carried back only when all went well.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app.h"
#include "velda.h"
#include "signals.h"
#include "user_file.h"
#include "platform/profile_text.h"

namespace veldachart {

namespace fs = std::filesystem;

namespace {

// A private folder for the library's files, inside the user's folder (so that its files reach
// that folder by a rename) or in the temporary folder; the process works in it while it lives.
// A user's folder that it had to create goes again unless something was carried into it. The
// folder is locked while it lives: one that nobody holds is a killed call's, removed by the next.
class Scratch {
public:
    explicit Scratch(const fs::path& parent = fs::temp_directory_path()) : home_(fs::current_path()), parent_(parent) {
        std::error_code ec;
        if (!fs::exists(parent_, ec)) {
            fs::create_directories(parent_, ec);
            if (ec) throw Failure{kExitFolder, "cannot create the folder " + parent_.string()};
            created_ = true;
        }
        clear_leftovers(parent_);
        for (int attempt = 0; attempt < 8 && lock_ < 0; ++attempt) {
            std::string pattern = (parent_ / ".veldachart-XXXXXX").string();
            if (!mkdtemp(pattern.data())) throw Failure{kExitFolder, "cannot write into the folder " + parent_.string()};
            path_ = pattern;
            lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (lock_ >= 0 && !lock_own(lock_, path_)) {
                ::close(lock_);
                lock_ = -1;
            }
        }
        if (lock_ < 0) throw Failure{kExitFolder, "cannot write into the folder " + parent_.string()};
        fs::current_path(path_);
    }
    ~Scratch() {
        std::error_code ec;
        fs::current_path(home_, ec);
        fs::remove_all(path_, ec);
        if (created_ && !kept_) fs::remove_all(parent_, ec);
        if (lock_ >= 0) ::close(lock_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // A file of the scratch folder over its namesake in the user's folder, atomically and durably.
    void carry(const std::string& name) {
        std::error_code ec;
        if (!fs::exists(name, ec)) return;
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        const bool flushed = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (flushed) fs::rename(path_ / name, parent_ / name, ec);
        if (!flushed || ec) throw Failure{kExitFolder, "cannot write " + (parent_ / name).string()};
        sync_folder(parent_);
        kept_ = true;
    }

private:
    // ".veldachart-" and six letters of mkdtemp, holding nothing but files.
    static bool is_scratch(const fs::path& p) {
        const std::string n = p.filename().string();
        std::error_code ec;
        if (n.size() != 18 || n.rfind(".veldachart-", 0) != 0 || !fs::is_directory(fs::symlink_status(p, ec))) return false;
        for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
            if (!fs::is_regular_file(it->symlink_status(ec))) return false;
        return !ec;
    }
    static void clear_leftovers(const fs::path& parent) {
        std::error_code ec;
        for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path p = it->path();
            if (!is_scratch(p)) continue;
            const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            std::error_code gone;
            if (lock_own(fd, p)) fs::remove_all(p, gone);
            ::close(fd);
        }
    }

    fs::path home_, parent_, path_;
    int lock_ = -1;
    bool created_ = false, kept_ = false;
};

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") + 1 - a);
}

// A settings file as the library reads it, changed as the profile functions change it.
class Profile {
public:
    explicit Profile(fs::path file) : file_(std::move(file)), text_(read_text(file_)) {}
    void set(const std::string& section, const std::string& key, const std::string& value, bool only_if_missing) {
        if (!only_if_missing || !text_.find(section, key)) text_.write(section, key, value);
    }
    void save() const {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out << text_.content();
        if (!out) throw Failure{kExitFolder, "cannot write " + file_.string()};
    }

private:
    fs::path file_;
    velda::platform::ProfileText text_;
};

}  // namespace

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

namespace {

// THM.INI and TMP.INI of the scratch folder (the current one), written whole.
void write_settings(const SettingTexts& t, int year) {
    std::error_code ec;
    fs::remove("THM.INI", ec);
    fs::remove("TMP.INI", ec);
    Profile thm("THM.INI"), tmp("TMP.INI");
    thm.set("CHINOIS", "NIVEAU", needs_any_year_level(year) ? std::to_string(VELDA_LEVEL_ANY_YEAR) : "1", false);
    thm.set("CHINOIS", "HEURE_DU_RAT", t.rat, false);
    thm.set("CHINOIS", "LGV", t.longevity, false);
    thm.set("CHINOIS", "METHODE", t.method, false);
    thm.set("CHINOIS", "SYSTEME", t.system, false);
    tmp.set("ANALYSES", "Langue", t.lang, false);
    thm.save();
    tmp.save();
}

// The folder's own settings files as they stand (--folder-settings); only the level is raised
// for a year outside the chart years.
void copy_folder_settings(const fs::path& from, int year) {
    std::error_code ec;
    if (!fs::is_regular_file(from / "THM.INI", ec))
        throw Failure{kExitUsage, "--folder-settings: " + (from / "THM.INI").string() + " is not there"};
    for (const char* f : {"THM.INI", "TMP.INI", "CARTE.INI"}) {
        if (!fs::is_regular_file(from / f, ec)) continue;
        fs::copy_file(from / f, f, fs::copy_options::overwrite_existing, ec);
        if (ec) throw Failure{kExitFolder, "--folder-settings: cannot read " + (from / f).string()};
    }
    if (needs_any_year_level(year)) {
        Profile thm("THM.INI");
        thm.set("CHINOIS", "NIVEAU", std::to_string(VELDA_LEVEL_ANY_YEAR), false);
        thm.save();
    }
}

// Checks before anything is written: the folder exists and takes files, or can be created.
fs::path writable_folder(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    if (ec) throw Failure{kExitFolder, "--dir: " + dir + " is not a usable folder name"};
    fs::path probe = p;
    while (!probe.empty() && !fs::exists(probe, ec)) {
        if (probe == probe.parent_path()) break;
        probe = probe.parent_path();
    }
    if (!fs::is_directory(probe, ec) || access(probe.c_str(), W_OK | X_OK) != 0)
        throw Failure{kExitFolder, "--dir: " + dir + " cannot be written (" +
                                       (fs::is_directory(probe, ec) ? "no permission" : probe.string() + " is not a folder") + ")"};
    return p;
}

// Windows-1252 text for the library from UTF-8 input: ASCII and the Latin-1 letters.
}  // namespace

std::string to_cp1252(const std::string& s, const char* option) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F));
        } else if (c < 0x20 || c == 0x7F) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            throw Failure{kExitUsage, std::string(option) + ": holds the control byte " + b + ", which a chart cannot store"};
        } else {
            throw Failure{kExitUsage, std::string(option) + ": only Latin letters, digits and punctuation can be stored"};
        }
    }
    return out;
}

namespace {

std::int32_t natal_call(velda::host::Block& blk, int table_year, const Birth& b, int passe) {
    auto table = velda::tools::lunar_table_for(lunar_months(), table_year);
    if (!table) return VELDA_LUNAR_NOT_FOUND;
    const auto name = velda::host::text15(b.name), first = velda::host::text15(b.first_name);
    std::int32_t result = -1;
    VorpaneChin_M1B_DLL(blk.data(), table->data(), b.person, name.data(), first.data(), &b.lng_letter,
                        &b.lat_letter, passe, &result);
    return result;
}

velda::host::Block block_for(const Birth& b, int question, int reply) {
    velda::host::HostBirth h;
    h.day = b.day;
    h.month = b.month;
    h.year = b.year;
    h.sex = b.sex;
    h.question = question;
    h.reply = reply;
    h.offset_hours = b.offset_hours;
    h.offset_minutes = b.offset_minutes;
    h.zone = b.zone_code;
    h.hour = b.hour;
    h.minute = b.minute;
    h.lat_degrees = b.lat_degrees;
    h.lat_minutes = b.lat_minutes;
    h.lng_degrees = b.lng_degrees;
    h.lng_minutes = b.lng_minutes;
    return velda::host::block_of(h);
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

int ask(int q) {
    const QuestionText* t = question_text(q);
    std::cerr << "\nThe civil time of the birth place depends on its history (question " << q << "):\n  "
              << (t ? t->ask : "the library asks a yes/no question about the place") << "\n";
    if (t) std::cerr << "  yes: " << t->yes << "\n  no:  " << t->no << "\n";
    for (;;) {
        std::cerr << "Answer yes or no: " << std::flush;
        std::string line;
        if (!read_line(line)) throw Failure{kExitQuestion, "no answer to question " + std::to_string(q)};
        line = trim(line);
        for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (line == "yes" || line == "y" || line == "oui" || line == "o") return 1;
        if (line == "no" || line == "n" || line == "non") return 2;
    }
}

}  // namespace

std::string question_refusal(int q) {
    const QuestionText* t = question_text(q);
    return "question " + std::to_string(q) + ": " + (t ? t->ask : "the library asks about the place") +
           " Run again with --answer " + std::to_string(q) + "=yes|no" +
           (t ? std::string(" (yes: ") + t->yes + "; no: " + t->no + ")" : "");
}

void check_year(int year, const char* what) {
    if (year < kFirstYear || year > kLastYear)
        throw Failure{kExitOutOfData, std::string(what) + ": the year " + std::to_string(year) +
                                          " is outside the lunar calendar data (" + std::to_string(kFirstYear) +
                                          " to " + std::to_string(kLastYear) + ")"};
}

// A result other than a chart, a question or a date outside the table, as the user reads it.
Failure library_failure(std::int32_t r, const std::string& chart_file) {
    switch (r) {
        case VELDA_IO_ERROR:
            return {kExitFolder, "the library could not read or write its files (result 900)"};
        case VELDA_CHART_OUT_OF_RANGE:
            return {kExitChartRange, chart_file + ": the birth date or time stored in the chart file is out of range "
                                                  "(result 901); compute the chart again with veldachart natal"};
        case VELDA_INTERNAL_ERROR:
            return {kExitInternal, "the library failed inside the call, for instance for want of memory (result 902); "
                                   "nothing was written"};
        default:
            return {kExitLibrary, "the library returned the unexpected result " + std::to_string(r)};
    }
}

namespace {

Record load_record(const fs::path& p) {
    Record r{};
    std::ifstream in(p, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(r.data()), static_cast<std::streamsize>(r.size())))
        throw Failure{kExitNoChart, "no chart file " + p.string()};
    return r;
}

// Why a file cannot be read as a chart file, or nothing when it can.
std::optional<std::string> not_a_chart(const fs::path& p) {
    std::error_code ec;
    const auto st = fs::status(p, ec);
    if (!fs::exists(st)) return "no such file";
    if (!fs::is_regular_file(st)) return std::string("not a chart file (") + (fs::is_directory(st) ? "a folder" : "not a regular file") + ")";
    const auto size = fs::file_size(p, ec);
    if (ec) return "cannot be read";
    if (size != VELDA_CHART_RECORD_SIZE)
        return "not a chart file (" + std::to_string(size) + " bytes; a chart file has " +
               std::to_string(VELDA_CHART_RECORD_SIZE) + ")";
    if (access(p.c_str(), R_OK) != 0) return "cannot be read (no permission)";
    return std::nullopt;
}

}  // namespace

const QuestionText* question_text(int q) {
    for (const auto& t : kQuestions)
        if (t.number == q) return &t;
    return nullptr;
}

std::string rat_rule_note(const Record& r) {
    return i32(r, VELDA_LYS_HEURE_DU_RAT) == 1 ? "the hour of the Rat from 0:00 (--rat 0)"
                                                : "the hour of the Rat from 23:00 (--rat 23)";
}

Record read_chart(const std::string& path) {
    if (const auto why = not_a_chart(path)) throw Failure{kExitNoChart, path + ": " + *why};
    return load_record(path);
}

// The birth as the library stores it, or the refusal of what it cannot store.
Birth library_birth(const Birth& b0) {
    check_year(b0.year, "--date");
    Birth b = b0;
    b.name = to_cp1252(b0.name, "--name");
    b.first_name = to_cp1252(b0.first_name, "--first-name");
    for (const auto& [text, option] : {std::pair{b.name, "--name"}, std::pair{b.first_name, "--first-name"}})
        if (text.size() > 14)
            throw Failure{kExitUsage, std::string(option) + ": " + std::to_string(text.size()) +
                                          " characters; a chart stores at most 14"};
    if (b.name.empty() || b.name[0] == ' ')
        throw Failure{kExitUsage, "--name: a name must not be empty or begin with a space"};
    if (b.first_name.rfind("SIMULATION", 0) == 0)
        throw Failure{kExitUsage, "--first-name: SIMULATION asks the library for a simulation, which veldachart does not drive"};
    return b;
}

namespace {

// One natal calculation of a birth's block with a year's table: the result code, the question
// asked, and when done the chart.
struct NatalStep {
    std::int32_t code = -1;
    int question = 0;
};
using NatalCall = std::function<NatalStep(const velda::host::Block& block, const Birth& b, int table_year, int passe,
                                          Record& chart)>;

// A birth's calculations until the chart: the library's questions answered from the birth's
// answers (or asked on a terminal), the previous lunar year's table before the lunar new year.
Outcome natal_rounds(const Birth& b, bool interactive, const NatalCall& call) {
    Outcome out;
    std::map<int, int> answers = b.answers;
    int question = 0, reply = 0;
    for (int round = 0; round < 8; ++round) {
        const auto blk = block_for(b, question, reply);
        out.table_year = b.year;
        out.passe = 1;
        NatalStep r = call(blk, b, b.year, 1, out.record);
        if (r.code == VELDA_LUNAR_NOT_FOUND) {
            // Before the lunar new year: the previous lunar year's table, second pass.
            out.table_year = b.year - 1;
            out.passe = 2;
            r = call(blk, b, b.year - 1, 2, out.record);
            if (r.code == VELDA_OK)
                out.notes.push_back("before the lunar new year of " + std::to_string(b.year) +
                                    ": the table of lunar year " + std::to_string(b.year - 1) + " was used (Passe 2)");
        }
        if (r.code == VELDA_QUESTION) {
            const int q = r.question;
            auto it = answers.find(q);
            if (it == answers.end()) {
                if (!interactive) throw Failure{kExitQuestion, question_refusal(q), q};
                it = answers.emplace(q, ask(q)).first;
            }
            if (question == q && reply == it->second)
                throw Failure{kExitLibrary, "the library asked question " + std::to_string(q) + " again after its answer"};
            question = q;
            reply = it->second;
            out.notes.push_back("question " + std::to_string(q) + " answered " + (reply == 1 ? "yes" : "no"));
            continue;
        }
        if (r.code == VELDA_LUNAR_NOT_FOUND)
            throw Failure{kExitOutOfData, "the lunar date of " + std::to_string(b.year) + "-" + std::to_string(b.month) +
                                              "-" + std::to_string(b.day) + " was not found in the calendar data"};
        if (r.code != VELDA_OK) throw library_failure(r.code, std::to_string(b.person) + ".LYS");
        return out;
    }
    throw Failure{kExitLibrary, "the library kept asking questions"};
}

}  // namespace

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

namespace {

// The settings of a call in memory: those the scratch folder's THM.INI and TMP.INI would hold.
velda_settings settings_for(const Settings& s, int year) { return settings_for(texts_of(s), year); }

// A calculation in memory: no folder, no file, no value shared with another thread.
NatalStep memory_step(const velda_settings& settings, const velda::host::Block& blk, const Birth& b, int table_year,
                      int passe, Record& chart) {
    // Every year's table, built once for all the calls of the process.
    using Table = std::optional<std::array<std::int16_t, VELDA_LUNAR_TABLE_WORDS>>;
    static const std::vector<Table> tables = [] {
        std::vector<Table> all;
        for (int y = kFirstYear - 1; y <= kLastYear; ++y) all.push_back(velda::tools::lunar_table_for(lunar_months(), y));
        return all;
    }();
    if (table_year < kFirstYear - 1 || table_year > kLastYear) return {VELDA_LUNAR_NOT_FOUND, 0};
    const Table& table = tables[static_cast<std::size_t>(table_year - (kFirstYear - 1))];
    if (!table) return {VELDA_LUNAR_NOT_FOUND, 0};
    velda_birth vb{};
    velda_birth_from_block(&vb, blk.data());
    vb.lat_letter = b.lat_letter;
    vb.lng_letter = b.lng_letter;
    vb.person = b.person;
    const auto name = velda::host::text15(b.name), first = velda::host::text15(b.first_name);
    std::memcpy(vb.name, name.data(), sizeof vb.name);
    std::memcpy(vb.first_name, first.data(), sizeof vb.first_name);
    velda_natal_result result;
    const std::int32_t code = velda_natal(&vb, &settings, table->data(), passe, &result, nullptr);
    if (code == VELDA_OK) std::memcpy(chart.data(), result.chart, chart.size());
    return {code, result.question};
}

}  // namespace

Outcome run_natal(const Birth& b0, const Settings& s, const std::string& dir, bool interactive) {
    const Birth b = library_birth(b0);
    const fs::path folder = writable_folder(dir);
    Scratch scratch(folder);
    if (s.folder) copy_folder_settings(folder, b.year);
    else write_settings(texts_of(s), b.year);
    Outcome out = natal_rounds(b, interactive, [](const velda::host::Block& blk0, const Birth& birth, int year, int passe,
                                                  Record& chart) {
        auto blk = blk0;
        NatalStep step{natal_call(blk, year, birth, passe), 0};
        check_interrupted();
        if (step.code == VELDA_QUESTION) step.question = velda::host::word(blk, VELDA_BLK_QUESTION);
        if (step.code == VELDA_OK) chart = load_record(std::to_string(birth.person) + ".LYS");
        return step;
    });
    // The chart alone goes to the user's folder: the settings and traces were the call's.
    scratch.carry(std::to_string(b.person) + ".LYS");
    return out;
}

Outcome natal_in_memory(const Birth& b0, const Settings& s) {
    if (s.folder) throw Failure{kExitUsage, "--folder-settings: a chart in memory has no folder whose settings it could take"};
    const Birth b = library_birth(b0);
    const velda_settings settings = settings_for(s, b.year);
    return natal_rounds(b, false, [&](const velda::host::Block& blk, const Birth& birth, int year, int passe, Record& chart) {
        return memory_step(settings, blk, birth, year, passe, chart);
    });
}

ForecastOutcome run_forecast(const ForecastRequest& f, const std::string& dir, bool folder_settings) {
    const fs::path folder = writable_folder(dir);
    const std::string lys = std::to_string(f.person) + ".LYS";
    std::error_code ec;
    if (!fs::exists(folder / lys, ec))
        throw Failure{kExitNoChart, "--person: person " + std::to_string(f.person) + " has no chart file " +
                                        (folder / lys).string() + "; compute it with veldachart natal first"};
    if (const auto why = not_a_chart(folder / lys))
        throw Failure{kExitNoChart, "--person: " + (folder / lys).string() + " is " +
                                        (why->rfind("not ", 0) == 0 ? *why : "a chart file that " + *why)};
    const int year = f.year;
    check_year(year, f.today ? "--today" : "--date");
    const Record natal = load_record(folder / lys);

    ForecastOutcome out;
    Scratch scratch(folder);
    if (folder_settings) copy_folder_settings(folder, year);
    else write_settings(texts_of(natal), year);
    fs::copy_file(folder / lys, lys, fs::copy_options::overwrite_existing, ec);
    if (ec) throw Failure{kExitFolder, "cannot copy " + (folder / lys).string()};

    velda::host::HostBirth h;
    h.day = i32(natal, VELDA_LYS_JOUR);
    h.month = i32(natal, VELDA_LYS_MOIS);
    h.year = i32(natal, VELDA_LYS_ANNEE);
    h.sex = i32(natal, VELDA_LYS_SEXE);
    h.offset_hours = f.offset_hours;
    h.offset_minutes = f.offset_minutes;
    h.zone = i32(natal, VELDA_LYS_ZONE_CODE);
    h.hour = i32(natal, VELDA_LYS_HEURE);
    h.minute = i32(natal, VELDA_LYS_MINUTE);
    // The forecast's solar time is that of the birth place: the block carries its longitude.
    h.lat_degrees = i32(natal, VELDA_LYS_LAT_DEGREES);
    h.lat_minutes = i32(natal, VELDA_LYS_LAT_MINUTES);
    h.lng_degrees = i32(natal, VELDA_LYS_LNG_DEGREES);
    h.lng_minutes = i32(natal, VELDA_LYS_LNG_MINUTES);
    const std::string name(reinterpret_cast<const char*>(&natal[VELDA_LYS_NOM + 1]), 14);
    const std::string first(reinterpret_cast<const char*>(&natal[VELDA_LYS_PRENOM + 1]), 14);
    const auto t_name = velda::host::text15(name), t_first = velda::host::text15(first);
    const char lng = static_cast<char>(natal[VELDA_LYS_LNG_LETTER]), lat = static_cast<char>(natal[VELDA_LYS_LAT_LETTER]);

    auto call = [&](int table_year, int passe) {
        auto table = velda::tools::lunar_table_for(lunar_months(), table_year);
        if (!table) return static_cast<std::int32_t>(VELDA_LUNAR_NOT_FOUND);
        fs::copy_file(folder / lys, lys, fs::copy_options::overwrite_existing, ec);
        auto blk = velda::host::block_of(h);
        std::int32_t r = -1;
        // Today too is a given date: the instant read once, on the clock of the forecast's zone.
        VorpaneChin_M1BPREV2_DLL(blk.data(), table->data(), f.person, static_cast<std::uint32_t>(f.day),
                                 static_cast<std::uint32_t>(f.month), static_cast<std::uint32_t>(f.year),
                                 static_cast<std::uint32_t>(f.hour), static_cast<std::uint32_t>(f.minute),
                                 t_name.data(), t_first.data(), &lng, &lat, 0, passe, &r);
        return r;
    };
    // Before the lunar new year: the previous lunar year's table, second pass, as for a birth.
    std::int32_t r = call(year, 1);
    check_interrupted();
    if (r == VELDA_LUNAR_NOT_FOUND) {
        r = call(year - 1, 2);
        check_interrupted();
        if (r == VELDA_OK)
            out.notes.push_back("before the lunar new year of " + std::to_string(year) + ": the table of lunar year " +
                                std::to_string(year - 1) + " was used (Passe 2)");
    }
    if (r == VELDA_LUNAR_NOT_FOUND) throw Failure{kExitOutOfData, "the lunar date of the forecast was not found in the calendar data"};
    if (r != VELDA_OK) throw library_failure(r, (folder / lys).string());
    out.record = load_record(lys);
    const std::string iii = std::to_string(f.person) + ".III";
    {
        const velda::platform::ProfileText report(read_text(iii));
        auto take = [&](const char* section, const std::string& key) {
            if (auto v = report.find(section, key)) out.report[section + ("/" + key)] = *v;
        };
        for (int n = 1; n <= 12; ++n) {
            take("Bonnes", "KB" + std::to_string(n));
            take("Mauvaises", "KM" + std::to_string(n));
        }
        take("Milieu", "KMil");
        take("Mobiles", "KMob");
    }
    check_interrupted();
    // The chart before the report, as the library orders them: a report never stands beside
    // an older chart.
    scratch.carry(lys);
    scratch.carry(iii);
    return out;
}

}  // namespace veldachart
