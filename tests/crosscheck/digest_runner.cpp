// Runs the cases of a case file through the in-memory calls and prints, per case, the result
// codes and a digest of every byte the calls give (chart records, traces, report); the last
// line digests them all. Built for every platform: their outputs must be identical.
//
//   velda_digest_runner CASES [--x87-53]
//
// --x87-53 first sets the x87 unit to 53-bit precision, as hosts built with MSVC run it.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <float.h>
#include <io.h>
#elif defined(__linux__) && (defined(__i386__) || defined(__x86_64__))
#include <fpu_control.h>
#endif

#include "velda.h"

namespace {

// FNV-1a, 64 bits: a digest, not a defence.
class Digest {
public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        // The exclusive-or comes before the multiplication, which wraps modulo 2^64, so the order
        // of the bytes counts. An empty run leaves the state as it was.
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 0x100000001b3u;
    }
    void word(std::int64_t v) {
        // Lays the value out low byte first by shifting, whatever the host's byte order: 1 goes in
        // as 01 and seven zeros, -1 as eight ff bytes.
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * i));
        bytes(b, 8);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325u;
};

// Returns false where no way to set the unit is compiled in; main then stops instead of running at
// another precision.
bool set_x87_53() {
#if defined(_WIN32) && defined(__i386__)
    _controlfp(_PC_53, _MCW_PC);
    return true;
#elif defined(__linux__) && (defined(__i386__) || defined(__x86_64__))
    fpu_control_t cw;
    _FPU_GETCW(cw);
    // Both precision bits must be cleared first: extended has both set, so or-ing double onto it
    // would change nothing. A control word of 0x37f becomes 0x27f.
    cw = static_cast<fpu_control_t>((cw & ~_FPU_EXTENDED) | _FPU_DOUBLE);
    _FPU_SETCW(cw);
    return true;
#else
    return false;
#endif
}

// The fields of one case line, in order.
class Fields {
public:
    // Keeps a pointer into the caller's string, which must outlive this object and stay unmodified
    // while fields are read.
    explicit Fields(const std::string& line) : p_(line.c_str()) {}
    long number() {
        char* end = nullptr;
        const long v = std::strtol(p_, &end, 10);
        // With no digits, strtol leaves the position where it was. The failure sticks in ok_, so a
        // caller may read all the fields and ask ok() once.
        ok_ = ok_ && end != p_;
        p_ = end;
        return v;
    }
    std::string token() {
        while (*p_ == ' ') ++p_;
        const char* start = p_;
        while (*p_ && *p_ != ' ' && *p_ != '\n') ++p_;
        ok_ = ok_ && p_ != start;
        return {start, p_};
    }
    // 15 bytes as 30 hexadecimal digits.
    void text(char (&out)[VELDA_TEXT_SIZE]) {
        const std::string t = token();
        // A wrong length also stops the loop below before substr can be asked for a position past
        // the end. The pair "44" gives 'D'.
        ok_ = ok_ && t.size() == 2 * VELDA_TEXT_SIZE;
        for (std::size_t i = 0; ok_ && i < VELDA_TEXT_SIZE; ++i)
            out[i] = static_cast<char>(std::strtol(t.substr(2 * i, 2).c_str(), nullptr, 16));
    }
    void table(std::int16_t (&t)[VELDA_LUNAR_TABLE_WORDS]) {
        for (auto& w : t) w = static_cast<std::int16_t>(number());
    }
    bool ok() const { return ok_; }

private:
    const char* p_;
    bool ok_ = true;
};

struct Case {
    velda_settings settings{};
    velda_birth birth{};
    std::int32_t passe = 1;
    std::int16_t table[VELDA_LUNAR_TABLE_WORDS] = {};
    velda_moment moment{};
    std::int32_t forecast_passe = 1;
    std::int16_t forecast_table[VELDA_LUNAR_TABLE_WORDS] = {};
};

bool parse(const std::string& line, Case& c) {
    Fields f(line);
    // Each call consumes one field. The comma operators below run from left to right, so the order
    // of the assignments is the file format and must match the order in which the generator's
    // line() writes.
    auto i32 = [&] { return static_cast<std::int32_t>(f.number()); };
    velda_settings& s = c.settings;
    s.heure_du_rat = i32(), s.niveau = i32(), s.lgv = i32(), s.methode = i32();
    const std::string systeme = f.token();
    // An empty token would count as malformed, so the file writes an empty system name as "-".
    std::snprintf(s.systeme, sizeof s.systeme, "%s", systeme == "-" ? "" : systeme.c_str());
    s.langue = i32();
    velda_birth& b = c.birth;
    b.day = i32(), b.month = i32(), b.year = i32(), b.sex = i32(), b.question = i32(), b.reply = i32();
    b.offset_hours = i32(), b.offset_minutes = i32(), b.zone = i32(), b.hour = i32(), b.minute = i32();
    b.sim_year = i32(), b.sim_lunar_month = i32(), b.sim_lunar_day = i32(), b.sim_chinese_hour = i32();
    for (auto& w : b.sim_w) w = i32();
    b.lat_degrees = i32(), b.lat_minutes = i32(), b.lng_degrees = i32(), b.lng_minutes = i32();
    // The letters are written as character codes: 78 is 'N', 83 is 'S'.
    b.lat_letter = static_cast<char>(i32()), b.lng_letter = static_cast<char>(i32());
    b.person = i32();
    f.text(b.name);
    f.text(b.first_name);
    c.passe = i32();
    f.table(c.table);
    velda_moment& m = c.moment;
    m.year = i32(), m.month = i32(), m.day = i32(), m.hour = i32(), m.minute = i32();
    m.offset_hours = i32(), m.offset_minutes = i32();
    c.forecast_passe = i32();
    f.table(c.forecast_table);
    return f.ok();
}

// What one case gives: its codes, and every byte of its results in the digest.
struct Outputs {
    // Allocated once by main and used again for each case, so run() has to clear each result
    // before its call.
    std::unique_ptr<velda_natal_result> natal = std::make_unique<velda_natal_result>();
    std::unique_ptr<velda_traces> traces = std::make_unique<velda_traces>();
    std::unique_ptr<velda_forecast_result> forecast = std::make_unique<velda_forecast_result>();
};

void run(const Case& c, Outputs& o, Digest& d, std::int32_t& natal_code, std::int32_t& forecast_code) {
    // Clearing first keeps bytes that a call leaves unwritten from carrying over from the case
    // before; the digest then depends on this case alone.
    std::memset(o.natal.get(), 0, sizeof *o.natal);
    std::memset(o.traces.get(), 0, sizeof *o.traces);
    natal_code = velda_natal(&c.birth, &c.settings, c.table, c.passe, o.natal.get(), o.traces.get());
    d.word(natal_code), d.word(o.natal->question), d.word(o.natal->reply), d.word(o.natal->stored);
    d.bytes(o.natal->chart, sizeof o.natal->chart);
    // The length goes in before the bytes, so moving a byte from one trace to the next changes the
    // digest. Widening to 64 bits gives 32-bit and 64-bit builds the same input.
    d.word(static_cast<std::int64_t>(o.traces->basic_length));
    d.bytes(o.traces->basic, o.traces->basic_length);
    d.word(o.traces->hour_written), d.word(static_cast<std::int64_t>(o.traces->hour_length));
    d.bytes(o.traces->hour, o.traces->hour_length);
    // On the early return this value is printed but not digested.
    forecast_code = -1;  // no chart to forecast
    if (natal_code != VELDA_OK || !o.natal->stored) return;
    std::memset(o.forecast.get(), 0, sizeof *o.forecast);
    forecast_code = velda_forecast(o.natal->chart, &c.moment, &c.settings, c.forecast_table, c.forecast_passe,
                                   o.forecast.get());
    d.word(forecast_code), d.word(o.forecast->stored);
    d.bytes(o.forecast->chart, sizeof o.forecast->chart);
    d.word(static_cast<std::int64_t>(o.forecast->report.length));
    d.bytes(o.forecast->report.text, o.forecast->report.length);
    for (const auto& v : o.forecast->report.values) d.word(v.offset), d.word(v.length);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--x87-53") != 0)) {
        std::fprintf(stderr, "usage: %s CASES [--x87-53]\n", argv[0]);
        return 2;
    }
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY);  // the same lines as elsewhere, ended by LF alone
#endif
    // Must come before the first case, since the setting affects only arithmetic done after it.
    if (argc == 3 && !set_x87_53()) {
        std::fprintf(stderr, "%s: no x87 unit here\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
        return 2;
    }
    Outputs outputs;
    Digest all;
    std::string line;
    long n = 0;
    // ch is an int so that a 0xff byte stays distinct from EOF. A case runs once its newline is
    // read.
    for (int ch; (ch = std::fgetc(in)) != EOF;) {
        if (ch != '\n') {
            line += static_cast<char>(ch);
            continue;
        }
        Case c;
        if (!parse(line, c)) {
            // n counts the cases already finished, hence n + 1 for the one being read.
            std::fprintf(stderr, "%s: case %ld is malformed\n", argv[0], n + 1);
            return 2;
        }
        line.clear();
        ++n;
        Digest d;
        std::int32_t natal_code, forecast_code;
        run(c, outputs, d, natal_code, forecast_code);
        std::printf("%ld %d %d %016" PRIx64 "\n", n, natal_code, forecast_code, d.value());
        // Chains the case digests in file order, so swapping two differing cases changes the last
        // line.
        all.word(static_cast<std::int64_t>(d.value()));
    }
    std::fclose(in);
    std::printf("all %ld %016" PRIx64 "\n", n, all.value());
    // A file without a single case gives 1, so an empty run does not pass for a success; usage,
    // open and parse errors give 2.
    return n > 0 ? 0 : 1;
}
