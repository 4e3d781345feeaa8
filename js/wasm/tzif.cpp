// Zones from TZif data for the WebAssembly build, in CCTZ's terms: the transitions of the file's
// 64-bit block, then the POSIX rule of its footer for the instants past the last one. Files come
// from the chart library's zone source (data the host gave) or the virtual file system.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "cctz/time_zone.h"
#include "cctz/zone_info_source.h"

namespace cctz {

namespace {

struct Type {
    int offset = 0;
    bool dst = false;
    std::string abbr;
};

// A date of the footer's rule: Jn (1-365, no 29 February), n (0-365) or Mm.w.d.
struct RuleDate {
    // 'D' stands for the bare n form, which has no letter of its own in the string.
    char form = 'M';
    // Month, week and weekday (0 is Sunday) for M; J and D use only a.
    int a = 0, b = 0, c = 0;
    int time = 7200;  // seconds after local midnight, may be negative or past 24 h
};

// start and end count only when has_dst is set. Without present, at() stays with the type of the
// last transition.
struct Footer {
    bool present = false, has_dst = false;
    Type standard, daylight;
    RuleDate start, end;
};

// Counts days from 1970-01-01 in years that begin in March, so that a leap day ends its year.
// 1970-01-01 is day 306 of year 1969, 719468 days after 0000-03-01, and gives 0.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

civil_second civil_from(std::int64_t s) {
    // Rounds down, so an instant before the epoch keeps a positive time of day: -1 gives day -1
    // and second 86399, 23:59:59 on 1969-12-31.
    std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
    const int secs = static_cast<int>(s - days * 86400);
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing by 365: the last day of an era, 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return civil_second(yoe + era * 400 + (m <= 2), m, d, secs / 3600, secs / 60 % 60, secs % 60);
}

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The local midnight (as seconds of the local clock since the epoch) of a rule date in year y.
std::int64_t rule_day(std::int64_t y, const RuleDate& r) {
    const std::int64_t jan1 = days_from_civil(y, 1, 1);
    // J60 is 1 March in any year, so from 60 on a leap year needs one day more.
    if (r.form == 'J') return (jan1 + r.a - 1 + (leap(y) && r.a >= 60)) * 86400;
    if (r.form == 'D') return (jan1 + r.a) * 86400;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::int64_t first = days_from_civil(y, r.a, 1);
    const int weekday = static_cast<int>(((first + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    // The first such weekday of the month, then r.b - 1 weeks on. M3.2.0 in 2024: 1 March is a
    // Friday (5), two days on is Sunday the 3rd, a week later the 10th.
    std::int64_t day = first + (r.c - weekday + 7) % 7 + 7 * (r.b - 1);
    // Week 5 means the last one, so a day past the month's end steps back by weeks: M10.5.0 in
    // 2024 reaches 3 November and returns to 27 October.
    const int length = kDays[r.a - 1] + (r.a == 2 && leap(y));
    while (day >= first + length) day -= 7;
    return day * 86400;
}

// ---- the footer's POSIX TZ string ----

struct Reader {
    const std::string& s;
    std::size_t at = 0;
    // An error only clears this flag; reading goes on, and parse_footer judges the result at the
    // end.
    bool ok = true;
    char peek() const { return at < s.size() ? s[at] : '\0'; }
    int number() {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) ok = false;
        int v = 0;
        while (std::isdigit(static_cast<unsigned char>(peek()))) v = v * 10 + (s[at++] - '0');
        return v;
    }
    std::string name() {
        std::string out;
        // Brackets allow digits and signs in a name, as in <+03>; they are not kept.
        if (peek() == '<') {
            ++at;
            while (at < s.size() && s[at] != '>') out += s[at++];
            if (peek() != '>') ok = false;
            ++at;
        } else {
            while (std::isalpha(static_cast<unsigned char>(peek()))) out += s[at++];
        }
        if (out.empty()) ok = false;
        return out;
    }
    // [+-]hh[:mm[:ss]] in seconds.
    int clock() {
        // The sign covers the whole value: -3:30 is -(10800 + 1800) = -12600.
        const int sign = peek() == '-' ? -1 : 1;
        if (peek() == '-' || peek() == '+') ++at;
        int v = number() * 3600;
        if (peek() == ':') { ++at; v += number() * 60; }
        if (peek() == ':') { ++at; v += number(); }
        return sign * v;
    }
    RuleDate date() {
        RuleDate r;
        if (peek() == 'M') {
            ++at;
            r.form = 'M';
            r.a = number();
            if (peek() == '.') ++at; else ok = false;
            r.b = number();
            if (peek() == '.') ++at; else ok = false;
            r.c = number();
        } else if (peek() == 'J') {
            ++at;
            r.form = 'J';
            r.a = number();
        } else {
            r.form = 'D';
            r.a = number();
        }
        if (peek() == '/') { ++at; r.time = clock(); }
        return r;
    }
};

// Reads CET-1CEST,M3.5.0,M10.5.0/3 as CET at +3600, CEST at +7200, a start at 02:00 and an end at
// 03:00 on the local clock.
Footer parse_footer(const std::string& tz) {
    Footer f;
    if (tz.empty()) return f;
    Reader r{tz};
    f.standard.abbr = r.name();
    f.standard.offset = -r.clock();  // POSIX counts west
    if (r.peek() != '\0') {
        f.has_dst = true;
        f.daylight.dst = true;
        f.daylight.abbr = r.name();
        f.daylight.offset = f.standard.offset + 3600;
        if (r.peek() != ',' && r.peek() != '\0') f.daylight.offset = -r.clock();
        if (r.peek() == ',') { ++r.at; f.start = r.date(); } else r.ok = false;
        if (r.peek() == ',') { ++r.at; f.end = r.date(); } else r.ok = false;
    }
    // Text left over rejects the whole rule, so that a half-read one is not applied.
    f.present = r.ok && r.at == tz.size();
    return f;
}

}  // namespace

// times and kinds run in parallel, and the binary searches need times in ascending order.
// load_time_zone fills an Impl once and then shares it as const, so lookups take no lock.
class time_zone::Impl {
public:
    std::vector<std::int64_t> times;  // transitions, UTC seconds
    std::vector<int> kinds;           // the type from each transition on
    std::vector<Type> types;
    Footer footer;

    // The type in force at instant t.
    Type at(std::int64_t t) const {
        if (times.empty() || t < times.front()) return types.empty() ? footer.standard : types.front();
        if (t >= times.back() && footer.present) return rule_type(t);
        // The last transition at or before t; the test against times.front() above guarantees that
        // there is one.
        const auto i = std::upper_bound(times.begin(), times.end(), t) - times.begin() - 1;
        return types[static_cast<std::size_t>(kinds[static_cast<std::size_t>(i)])];
    }

    // The instants where the offset may change around [from, to], in order.
    std::vector<std::int64_t> changes(std::int64_t from, std::int64_t to) const {
        std::vector<std::int64_t> out;
        for (auto it = std::lower_bound(times.begin(), times.end(), from); it != times.end() && *it <= to; ++it)
            out.push_back(*it);
        if (footer.present && footer.has_dst && (times.empty() || to >= times.back())) {
            // The rule's dates are worked out per year, and a window near New Year can touch the
            // year before or after.
            const std::int64_t y = civil_from(from).year();
            for (std::int64_t year = y - 1; year <= y + 1; ++year)
                for (std::int64_t t : rule_changes(year))
                    if (t >= from && t <= to && (times.empty() || t > times.back())) out.push_back(t);
            // rule_changes gives the start first, though in a southern zone the end comes earlier
            // in the year.
            std::sort(out.begin(), out.end());
        }
        return out;
    }

private:
    // The start is told on the standard clock, the end on the daylight clock. For CET, 02:00 -
    // 3600 and 03:00 - 7200 both give 01:00 UTC.
    std::vector<std::int64_t> rule_changes(std::int64_t year) const {
        return {rule_day(year, footer.start) + footer.start.time - footer.standard.offset,
                rule_day(year, footer.end) + footer.end.time - footer.daylight.offset};
    }
    Type rule_type(std::int64_t t) const {
        if (!footer.has_dst) return footer.standard;
        const auto c = rule_changes(civil_from(t).year());
        // When the start comes after the end, daylight time runs over New Year: it is what lies
        // outside the span from end to start.
        const bool dst = c[0] < c[1] ? (t >= c[0] && t < c[1]) : !(t >= c[1] && t < c[0]);
        return dst ? footer.daylight : footer.standard;
    }
};

namespace {

struct Bytes {
    std::string data;
    std::size_t at = 0;
    bool ok = true;
    // Reads n big-endian bytes. Past the end it returns 0, leaves the position and clears ok,
    // which parse tests after a run of reads.
    std::int64_t be(int n) {
        if (at + static_cast<std::size_t>(n) > data.size()) {
            ok = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(data[at++]);
        // Four-byte values are signed, as offsets west of UTC need: FF FF FF FF is -1, not
        // 4294967295.
        if (n == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return static_cast<std::int64_t>(v);
    }
};

bool parse(std::string data, time_zone::Impl& z) {
    Bytes b{std::move(data)};
    // Returns '\0' when the magic is missing, so a version 1 file, whose version byte is zero, has
    // to come back as '1'.
    auto header = [&](std::int64_t (&counts)[6]) {
        if (b.data.compare(b.at, 4, "TZif") != 0) return '\0';
        const char version = b.data.size() > b.at + 4 ? b.data[b.at + 4] : '\0';
        b.at += 20;
        for (auto& c : counts) c = b.be(4);
        return version == '\0' ? '1' : version;
    };
    std::int64_t n[6];  // isut, isstd, leap, time, type, char
    const char version = header(n);
    if (!version || !b.ok) return false;
    int width = 4;
    if (version >= '2') {
        // Skips the 32-bit block to reach the 64-bit one: 5 bytes a transition (time and type), 6
        // a type, 8 a leap second.
        b.at += static_cast<std::size_t>(n[3] * 5 + n[4] * 6 + n[5] + n[2] * 8 + n[1] + n[0]);
        if (!header(n)) return false;
        width = 8;
    }
    for (std::int64_t i = 0; i < n[3]; ++i) z.times.push_back(b.be(width));
    for (std::int64_t i = 0; i < n[3]; ++i) z.kinds.push_back(static_cast<int>(b.be(1)));
    std::vector<int> abbr_at;
    for (std::int64_t i = 0; i < n[4]; ++i) {
        Type t;
        t.offset = static_cast<int>(b.be(4));
        t.dst = b.be(1) != 0;
        abbr_at.push_back(static_cast<int>(b.be(1)));
        z.types.push_back(t);
    }
    if (!b.ok || b.at + static_cast<std::size_t>(n[5]) > b.data.size()) return false;
    const std::string chars = b.data.substr(b.at, static_cast<std::size_t>(n[5]));
    // A name runs from its position to the next NUL: with LMT and CET stored in turn, position 4
    // gives CET. A position past the end is cut to the end and gives an empty name.
    for (std::size_t i = 0; i < z.types.size(); ++i)
        z.types[i].abbr = chars.c_str() + std::min<std::size_t>(static_cast<std::size_t>(abbr_at[i]), chars.size());
    b.at += static_cast<std::size_t>(n[5] + n[2] * (width + 4) + n[1] + n[0]);
    // at() indexes types without a check, so an index out of range has to fail here.
    for (int k : z.kinds)
        if (k < 0 || static_cast<std::size_t>(k) >= z.types.size()) return false;
    if (version >= '2' && b.at < b.data.size() && b.data[b.at] == '\n') {
        const std::size_t end = b.data.find('\n', b.at + 1);
        if (end != std::string::npos) z.footer = parse_footer(b.data.substr(b.at + 1, end - b.at - 1));
    }
    return !z.types.empty() || z.footer.present;
}

std::unique_ptr<ZoneInfoSource> from_file(const std::string& name) {
    struct File : ZoneInfoSource {
        std::ifstream in;
        std::size_t Read(void* p, std::size_t n) override {
            in.read(static_cast<char*>(p), static_cast<std::streamsize>(n));
            return static_cast<std::size_t>(in.gcount());
        }
        int Skip(std::size_t n) override { return in.seekg(static_cast<std::streamoff>(n), std::ios::cur) ? 0 : -1; }
    };
    const char* dir = std::getenv("TZDIR");
    auto f = std::make_unique<File>();
    f->in.open(std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name, std::ios::binary);
    if (!f->in) return nullptr;
    return f;
}

}  // namespace

bool load_time_zone(const std::string& name, time_zone* tz) {
    // Held through the load too, so two callers do not read the same zone twice. The factory must
    // not call load_time_zone, since this mutex is not recursive.
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const time_zone::Impl>> loaded;
    std::lock_guard<std::mutex> hold(lock);
    if (const auto it = loaded.find(name); it != loaded.end()) {
        tz->impl_ = it->second;
        return true;
    }
    const auto source = cctz_extension::zone_info_source_factory(name, from_file);
    if (!source) return false;
    std::string data;
    char buf[4096];
    for (std::size_t got; (got = source->Read(buf, sizeof buf)) > 0;) data.append(buf, got);
    auto z = std::make_shared<time_zone::Impl>();
    if (!parse(std::move(data), *z)) return false;
    // Only a parsed zone is kept: a name that failed is tried afresh next time, and tz stays as it
    // was.
    tz->impl_ = loaded[name] = z;
    return true;
}

time_zone::absolute_lookup time_zone::lookup(const time_point<seconds>& tp) const {
    const std::int64_t t = tp.time_since_epoch().count();
    const Type type = impl_->at(t);
    return {civil_from(t + type.offset), type.offset, type.dst, type.abbr};
}

time_zone::civil_lookup time_zone::lookup(const civil_second& cs) const {
    // The civil time counted as if it were UTC; the instant sought is this less the offset.
    const std::int64_t local = days_from_civil(cs.year(), cs.month(), cs.day()) * 86400 + cs.hour() * 3600 +
                               cs.minute() * 60 + cs.second();
    auto point = [](std::int64_t s) { return time_point<seconds>(seconds(s)); };
    for (std::int64_t t : impl_->changes(local - 2 * 86400, local + 2 * 86400)) {
        const int before = impl_->at(t - 1).offset, after = impl_->at(t).offset;
        const std::int64_t lo = t + std::min(before, after), hi = t + std::max(before, after);
        // From CET to CEST at 01:00 UTC, lo is 02:00 and hi 03:00, so 02:30 is skipped: pre is
        // 01:30 UTC by the old offset, post 00:30 by the new. On the way back 02:30 is repeated,
        // with pre 00:30 and post 01:30. A change of name alone moves no clock and is passed over.
        if (before != after && local >= lo && local < hi) {
            const auto kind = after > before ? civil_lookup::SKIPPED : civil_lookup::REPEATED;
            return {kind, point(local - before), point(t), point(local - after)};
        }
    }
    // Offset and instant depend on each other, so the first guess takes local as an instant, and
    // the lookups after it correct the offset near a change.
    int offset = impl_->at(local - impl_->at(local).offset).offset;
    if (impl_->at(local - offset).offset != offset) offset = impl_->at(local - offset).offset;
    return {civil_lookup::UNIQUE, point(local - offset), point(local - offset), point(local - offset)};
}

}  // namespace cctz
