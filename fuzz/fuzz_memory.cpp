// The in-memory calls of velda.h on arbitrary births, texts, letters, tables, moments and stored
// records: nothing may crash or go out of bounds, every report's value positions must lie on
// their own key's line, and wherever the entry points take the same input (a birth they chart
// alike, and its forecast) the results must be theirs byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "inputs.h"
#include "velda.h"
#include "veldalibd.h"

namespace {

using namespace velda;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "fuzz_memory: %s\n", what);
    std::abort();
}

std::string slurp(const char* name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each value lies right after its key and '=' and ends its line, in the file's order.
void check_report(const velda_report& r) {
    if (r.length >= VELDA_REPORT_TEXT_MAX || r.text[r.length] != '\0') finding("report length");
    const std::string_view text(r.text, r.length);
    std::size_t after = 0;
    for (int i = 0; i < VELDA_REPORT_KEYS; ++i) {
        const std::string key = std::string(velda_report_key(i)) + "=";
        const std::size_t at = r.values[i].offset, n = r.values[i].length;
        if (at < after + key.size() || at + n + 2 > text.size()) finding("value outside the text");
        if (text.substr(at - key.size(), key.size()) != key) finding("value not after its key");
        if (at - key.size() != 0 && text[at - key.size() - 1] != '\n') finding("key inside a line");
        if (text.substr(at + n, 2) != "\r\n") finding("value not ending its line");
        if (text.substr(at, n).find_first_of("\r\n") != std::string_view::npos) finding("line break in a value");
        after = at + n;
    }
}

struct Input {
    std::uint8_t block[VELDA_BLOCK_MIN_SIZE];
    std::int16_t table[VELDA_LUNAR_TABLE_WORDS], ftable[VELDA_LUNAR_TABLE_WORDS];
    char name[15], first[15];
    char lng, lat;
    std::uint8_t settings, language;
    std::int32_t passe;
    std::uint16_t moment[5];  // day, month, year, hour, minute
    unsigned char record[VELDA_CHART_RECORD_SIZE];

    explicit Input(fuzz::Bytes& in) {
        in.copy(block, sizeof block);
        in.table(table, VELDA_LUNAR_TABLE_WORDS);
        in.table(ftable, VELDA_LUNAR_TABLE_WORDS);
        in.copy(name, sizeof name);
        in.copy(first, sizeof first);
        lng = static_cast<char>(in.byte());
        lat = static_cast<char>(in.byte());
        settings = in.byte();
        language = in.byte();
        passe = static_cast<std::int8_t>(in.byte());
        for (std::uint16_t& v : moment) v = in.u16();
        in.copy(record, sizeof record);
    }
    velda_settings memory_settings() const {
        velda_settings s;
        velda_default_settings(&s);
        s.heure_du_rat = (settings & 4) ? 2 : 1;
        s.niveau = (settings & 8) ? 913 : 1;
        s.lgv = 1;
        s.methode = settings & 3;
        std::strcpy(s.systeme, (settings & 16) ? "HANOI" : "PEKIN");
        s.langue = language;
        return s;
    }
    velda_birth birth() const {
        velda_birth b{};
        velda_birth_from_block(&b, block);
        b.lng_letter = lng;
        b.lat_letter = lat;
        b.person = 42;
        std::memcpy(b.name, name, sizeof name);
        std::memcpy(b.first_name, first, sizeof first);
        return b;
    }
    // What the entry points chart as the in-memory call does.
    bool charted_alike() const {
        const velda_birth b = birth();
        return (b.sex == 0 || b.sex == 1) && (lng == 'E' || lng == 'O' || lng == 'W') &&
               (lat == 'N' || lat == 'S');
    }
};

struct Results {
    velda_natal_result natal;
    velda_traces traces;
    velda_forecast_result forecast;
};

void compare_natal(const Input& in, const Results& m) {
    for (const char* f : {"42.LYS", "42.III", "BASCHB11.out", "VELDABAS.OUT"}) std::remove(f);
    std::uint8_t block[VELDA_BLOCK_MIN_SIZE];
    std::memcpy(block, in.block, sizeof block);
    std::int32_t r = -1;
    const int code = VorpaneChin_M1B_DLL(block, in.table, 42, in.name, in.first, &in.lng, &in.lat,
                                         in.passe, &r);
    if (code != m.natal.code) finding("natal codes differ");
    const std::string chart = slurp("42.LYS");
    if (m.natal.stored != !chart.empty()) finding("natal stored differs");
    if (!chart.empty() && std::memcmp(chart.data(), m.natal.chart, VELDA_CHART_RECORD_SIZE) != 0)
        finding("natal charts differ");
    const std::string basic = slurp("VELDABAS.OUT");
    if (basic != std::string(m.traces.basic, m.traces.basic_length)) finding("natal traces differ");
    if (!m.natal.stored) return;

    const std::uint16_t* t = in.moment;
    const int fcode = VorpaneChin_M1BPREV2_DLL(block, in.ftable, 42, t[0], t[1], t[2], t[3], t[4],
                                               in.name, in.first, &in.lng, &in.lat, 0, in.passe, &r);
    if (fcode != m.forecast.code) finding("forecast codes differ");
    const std::string forecast = slurp("42.LYS");
    if (std::memcmp(forecast.data(), m.forecast.chart, VELDA_CHART_RECORD_SIZE) != 0)
        finding("forecast charts differ");
    if (slurp("42.III") != std::string(m.forecast.report.text, m.forecast.report.length))
        finding("reports differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::WorkFolder folder("memory");
    fuzz::Inside inside(folder);
    fuzz::Bytes bytes(data, size);
    const Input in(bytes);
    static auto m = std::make_unique<Results>();

    const velda_settings s = in.memory_settings();
    const velda_birth b = in.birth();
    velda_natal(&b, &s, in.table, in.passe, &m->natal, &m->traces);
    const auto word = [&](int at) {
        return static_cast<std::int16_t>(in.block[at] | (in.block[at + 1] << 8));
    };
    const std::int16_t offset[2] = {word(VELDA_BLK_OFFSET_HOURS), word(VELDA_BLK_OFFSET_MINUTES)};
    const velda_moment when{in.moment[2], in.moment[1], in.moment[0], in.moment[3], in.moment[4],
                            offset[0], offset[1]};
    if (m->natal.stored) {
        velda_forecast(m->natal.chart, &when, &s, in.ftable, in.passe, &m->forecast);
        if (m->forecast.stored) check_report(m->forecast.report);
    }
    if (in.charted_alike()) {
        {
            std::ofstream thm("THM.INI", std::ios::binary);
            thm << fuzz::settings_file(in.settings);
            std::ofstream tmp("TMP.INI", std::ios::binary);
            tmp << "[ANALYSES]\r\nLangue=" << static_cast<int>(in.language) << "\r\n";
        }
        compare_natal(in, *m);
    }

    // A stored record as it stands: refused or forecast, never out of bounds.
    velda_forecast(in.record, &when, &s, in.ftable, in.passe, &m->forecast);
    if (m->forecast.stored) check_report(m->forecast.report);
    return 0;
}
