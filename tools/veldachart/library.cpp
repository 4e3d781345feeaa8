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
            if (lock_ >= 0 && !lock_own(lock_, path_, true)) {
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

// Checks before anything is written: the folder exists and takes files, or can be created in a
// folder that is there (a mistyped path does not become a tree of new folders). A name that
// cannot be a folder is a refused value; a folder the user may not write, a failed write.
// `kept` says which files the call keeps there, for the user who asked only to see a chart.
fs::path writable_folder(const std::string& dir, const std::string& kept) {
    std::error_code ec;
    fs::path p = fs::absolute(dir, ec);
    if (ec) throw Failure{kExitUsage, "--dir: " + dir + " is not a usable folder name"};
    fs::path probe = p.lexically_normal();
    if (!probe.has_filename()) probe = probe.parent_path();
    if (!fs::exists(probe, ec)) {
        probe = probe.parent_path();
        if (!fs::exists(probe, ec))
            throw Failure{kExitUsage, "--dir: cannot make " + dir + " (its folder " + probe.string() + " is not there)"};
    }
    if (!fs::is_directory(probe, ec))
        throw Failure{kExitUsage, "--dir: " + dir + " cannot be written (" + probe.string() + " is not a folder)"};
    if (const std::string why = access_refusal(probe, W_OK | X_OK); !why.empty())
        throw Failure{kExitFolder, "--dir: " + dir + " cannot be written (" + why + "): " + kept +
                                       ", whatever is shown; give --dir a folder you can write"};
    return p;
}

}  // namespace

namespace {

std::int32_t natal_call(velda::host::Block& blk, int table_year, const Birth& b, int passe) {
    const std::int16_t* table = lunar_table(table_year);
    if (!table) return VELDA_LUNAR_NOT_FOUND;
    const auto name = velda::host::text15(b.name), first = velda::host::text15(b.first_name);
    std::int32_t result = -1;
    VorpaneChin_M1B_DLL(blk.data(), table, b.person, name.data(), first.data(), &b.lng_letter,
                        &b.lat_letter, passe, &result);
    return result;
}

// The block through the core's own layout, as the in-memory calls read the same birth.
std::int32_t block_for(const Birth& b, int question, int reply, velda::host::Block& blk) {
    const velda_birth vb = velda::chart::core_birth(b, question, reply);
    return velda_birth_to_block(&vb, blk.data());
}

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

Record read_chart(const std::string& path) {
    if (const auto why = not_a_chart(path)) throw Failure{kExitNoChart, path + ": " + *why};
    return load_record(path);
}

Outcome run_natal(const Birth& b0, const Settings& s, const std::string& dir, bool interactive) {
    const Birth b = library_birth(b0);
    const fs::path folder = writable_folder(dir, "natal keeps the chart file " + std::to_string(b.person) + ".LYS there");
    Scratch scratch(folder);
    if (s.folder) copy_folder_settings(folder, b.year);
    else write_settings(texts_of(s), b.year);
    const AskQuestion asker = interactive ? AskQuestion(ask) : AskQuestion();
    Outcome out = natal_rounds(b, asker, [](const Birth& birth, int question, int reply, int year, int passe, Record& chart) {
        velda::host::Block blk{};
        const std::int32_t laid = block_for(birth, question, reply, blk);
        NatalStep step{laid == VELDA_OK ? natal_call(blk, year, birth, passe) : laid, 0};
        check_interrupted();
        if (step.code == VELDA_QUESTION) step.question = velda::host::word(blk, VELDA_BLK_QUESTION);
        if (step.code == VELDA_OK) chart = load_record(std::to_string(birth.person) + ".LYS");
        return step;
    });
    // The chart alone goes to the user's folder: the settings and traces were the call's.
    scratch.carry(std::to_string(b.person) + ".LYS");
    return out;
}

namespace {

void check_stored_chart(const fs::path& folder, const std::string& lys, int person) {
    std::error_code ec;
    if (!fs::exists(folder / lys, ec))
        throw Failure{kExitNoChart, "--person: person " + std::to_string(person) + " has no chart file " +
                                        (folder / lys).string() + "; compute it with veldachart natal first"};
    if (const auto why = not_a_chart(folder / lys))
        throw Failure{kExitNoChart, "--person: " + (folder / lys).string() + " is " +
                                        (why->rfind("not ", 0) == 0 ? *why : "a chart file that " + *why)};
}

velda::host::HostBirth forecast_birth(const Record& natal, const ForecastRequest& f) {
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
    return h;
}

void take_report(ForecastOutcome& out, const std::string& iii) {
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

}  // namespace

ForecastOutcome run_forecast(const ForecastRequest& f, const std::string& dir, bool folder_settings) {
    const std::string person = std::to_string(f.person);
    const fs::path folder =
        writable_folder(dir, "forecast keeps the chart " + person + ".LYS and its report " + person + ".III there");
    const std::string lys = std::to_string(f.person) + ".LYS";
    check_stored_chart(folder, lys, f.person);
    std::error_code ec;
    const int year = f.year;
    check_year(year, f.today ? "--today" : "--date");
    const Record natal = load_record(folder / lys);
    check_forecast_date(natal, {f.year, f.month, f.day, f.hour, f.minute, f.offset_hours, f.offset_minutes, f.today},
                        f.today ? "--today" : "--date");

    ForecastOutcome out;
    Scratch scratch(folder);
    if (folder_settings) copy_folder_settings(folder, year);
    else write_settings(texts_of(natal), year);
    fs::copy_file(folder / lys, lys, fs::copy_options::overwrite_existing, ec);
    if (ec) throw Failure{kExitFolder, "cannot copy " + (folder / lys).string()};

    const velda::host::HostBirth h = forecast_birth(natal, f);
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
            add_note(out.notes, LunarNewYearNote{year});
    }
    if (r == VELDA_LUNAR_NOT_FOUND) throw Failure{kExitOutOfData, "the lunar date of the forecast was not found in the calendar data"};
    if (r != VELDA_OK) throw library_failure(r, (folder / lys).string());
    out.record = load_record(lys);
    const std::string iii = std::to_string(f.person) + ".III";
    take_report(out, iii);
    check_interrupted();
    // The chart before the report, as the library orders them: a report never stands beside
    // an older chart.
    scratch.carry(lys);
    scratch.carry(iii);
    return out;
}

}  // namespace veldachart
