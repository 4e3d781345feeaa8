#include "report/report.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>

#include "platform/platform.h"

namespace velda {

namespace {

constexpr int kNoLongevityStar = 666;

// A value of the report as it is built: never longer than a good-stars value, which holds at
// most the house prefix (45 characters) and 64 items of at most 8 ("code/digit/", each number
// cut to 3).
class Value {
public:
    static constexpr std::size_t kLongest = 45 + (std::size(kEmptyHouseMarkers) + std::size(kGoodStarOrder)) * 8;

    void add(char c) {
        if (n_ < sizeof buf_) buf_[n_++] = c;
    }
    void add(std::string_view s) {
        const std::size_t k = std::min(s.size(), sizeof buf_ - n_);
        std::copy_n(s.data(), k, buf_ + n_);
        n_ += k;
    }
    // A marker of the report: copied as a block of known length.
    template <std::size_t N>
    void add(const char (&text)[N]) {
        constexpr std::size_t k = N - 1;
        if (n_ + k <= sizeof buf_) {
            std::memcpy(buf_ + n_, text, k);
            n_ += k;
        } else {
            add(std::string_view(text, k));
        }
    }
    void blanks(std::size_t k) {
        k = std::min(k, sizeof buf_ - n_);
        std::fill_n(buf_ + n_, k, ' ');
        n_ += k;
    }
    // A number in decimal, cut to its first three characters.
    void plain(std::int64_t n) {
        // Codes, houses and value digits: nearly every number is one of 0..999.
        if (n >= 0 && n < 1000) {
            if (n >= 100) add(static_cast<char>('0' + n / 100));
            if (n >= 10) add(static_cast<char>('0' + n / 10 % 10));
            add(static_cast<char>('0' + n % 10));
            return;
        }
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
        add(std::string_view(buf, std::min<std::size_t>(static_cast<std::size_t>(end - buf), 3)));
    }
    // Right-aligned in w characters with blanks, then cut to its first `cut` characters.
    void in(std::int64_t n, std::size_t w, std::size_t cut) {
        char buf[24];
        const auto len = static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, n).ptr - buf);
        const std::size_t pad = len < w ? w - len : 0;
        blanks(std::min(pad, cut));
        if (cut > pad) add(std::string_view(buf, std::min(len, cut - pad)));
    }

    std::size_t size() const { return n_; }
    void cut(std::size_t n) { n_ = std::min(n, n_); }
    std::string_view view() const { return {buf_, n_}; }
    std::string str() const { return std::string(view()); }

private:
    char buf_[1024];
    std::size_t n_ = 0;
};
static_assert(Value::kLongest <= 1024);

// "code/value digit/"
void add_star_item(Value& v, const BD_Chin& bc, int shown_code, int value_of) {
    v.plain(shown_code);
    v.add('/');
    v.plain(get(bc, chart::star(value_of).Etat()));
    v.add('/');
}

// Where each star lies, read once, and the stars of each list sorted by house, each house's
// in the order of its list.
class StarsByHouse {
public:
    explicit StarsByHouse(const BD_Chin& bc) {
        for (int c = 1; c <= chart::kStarCount; ++c) house_[c] = get(bc, chart::star(c).house());
        for (std::uint8_t code : kGoodStarOrder) good_.add(house_[code], code);
        for (std::uint8_t code : kBadStarOrder) bad_.add(house_[code], code);
    }
    bool in_house(int code, int n) const { return house_[code] == n; }
    int longevity(int n) const {
        int found = kNoLongevityStar;
        for (int code = 76; code <= 87; ++code)
            if (in_house(code, n)) found = code;
        return found;
    }
    std::span<const std::uint8_t> good(int n) const { return good_.of(n); }
    std::span<const std::uint8_t> bad(int n) const { return bad_.of(n); }

private:
    struct Lists {
        std::uint8_t codes[13][std::size(kGoodStarOrder)];
        std::uint8_t count[13] = {};
        void add(std::uint8_t house, std::uint8_t code) {
            if (house >= 1 && house <= 12) codes[house][count[house]++] = code;
        }
        std::span<const std::uint8_t> of(int n) const { return {codes[n], count[n]}; }
    };
    static_assert(std::size(kBadStarOrder) <= std::size(kGoodStarOrder));
    std::uint8_t house_[chart::kStarCount + 1] = {};
    Lists good_, bad_;
};

void add_house_prefix(Value& v, const BD_Chin& bc, const StarsByHouse& stars, int n) {
    const auto slot = chart::house(n);
    const int longevity = stars.longevity(n);
    const std::int32_t age = get(bc, slot.first_age());
    if (stars.in_house(71, n))
        v.add("71/BC/");
    else
        v.add("0/BC/");
    if (stars.in_house(72, n))
        v.add("72/BN/");
    else
        v.add("0/BN/");
    v.plain(std::int64_t{get(bc, slot.number())} + 141);
    v.add("/MAISON/");
    v.plain(longevity == kNoLongevityStar ? 154 : longevity + 78);
    v.add("/LONGEVITE/");
    v.in(age, 3, 3);
    v.add('-');
    v.in(std::int64_t{age} + 9, 3, 3);
    v.add('/');
}

void add_good_stars(Value& v, const BD_Chin& bc, const StarsByHouse& stars, int n) {
    for (int marker : kEmptyHouseMarkers)
        if (stars.in_house(marker, n)) add_star_item(v, bc, 119, 119);
    for (int code : stars.good(n)) add_star_item(v, bc, code, code);
}

void add_bad_stars(Value& v, const BD_Chin& bc, const StarsByHouse& stars, int n) {
    for (int code : stars.bad(n)) add_star_item(v, bc, code, code);
}

void add_general(Value& v, const BD_Chin& bc) {
    using namespace chart;
    const std::int64_t items[] = {
        get(bc, natal.branch()),       get(bc, natal.stem()),    get(bc, natal.chinese_hour()),
        get(bc, natal.lunar_day()),    get(bc, natal.lunar_month()), get(bc, natal.element()),
        get(bc, natal.cycle30_minus1()), get(bc, natal.polarity()), get(bc, Sexe),
        get(bc, natal.Bureau()),       get(bc, natal.Element_Bureau()),
    };
    for (std::int64_t item : items) {
        v.plain(item);
        v.add('/');
    }

    const std::int64_t hour = get(bc, Heure), minute = get(bc, Minute);
    v.in(get(bc, Jour), 2, 2);
    v.add('/');
    v.in(get(bc, Mois), 2, 2);
    v.add('/');
    v.in(get(bc, Annee), 4, 4);
    v.add("/ ");
    v.in(hour, 2, 2);
    v.add("H ");
    v.in(minute, 2, 2);
    v.add(" LEG ");

    // Universal time of birth, brought back once into the day.
    std::int64_t t = hour * 60 + std::int64_t{get(bc, OffsetHours)} * 60 + minute +
                     get(bc, OffsetMinutes);
    if (t < 0)
        t += 1440;
    else if (t >= 1440)
        t -= 1440;
    v.add('(');
    v.in(t / 60, 2, 2);
    v.add("H ");
    v.in(t % 60, 2, 2);
    v.add(" GMT)/");

    v.in(std::int64_t{get(bc, forecast.year())} - get(bc, Annee), 3, 4);
    v.add('/');
    v.add(get_str(bc, Nom));
    v.add(' ');
    v.add(get_str(bc, Prenom));
    v.add('/');
}

void add_moving_stars(Value& v, const BD_Chin& bc) {
    using namespace chart;
    for (int code = 110; code <= 118; ++code) {
        v.plain(code);
        v.add('/');
        v.plain(get(bc, star(code).house()));
        v.add('/');
        v.plain(get(bc, star(code).Etat()));
        v.add('/');
    }
    v.in(get(bc, forecast.day()), 2, 2);
    v.add('/');
    v.in(get(bc, forecast.month()), 2, 2);
    v.add('/');
    v.in(get(bc, forecast.year()), 4, 4);
    v.add("/  ");
    v.in(get(bc, forecast.hour()), 2, 2);
    v.add("H ");
    v.in(get(bc, forecast.minute()), 2, 2);
    v.add('/');
    for (int i : {0, 2, 3, 4}) {
        v.plain(get(bc, forecast.result(i)));
        v.add('/');
    }
}

// "K", the letter, the house number 1..12.
std::string_view key_name(char (&buf)[4], char letter, int n) {
    buf[0] = 'K';
    buf[1] = letter;
    if (n < 10) {
        buf[2] = static_cast<char>('0' + n);
        return {buf, 3};
    }
    buf[2] = '1';
    buf[3] = static_cast<char>('0' + n - 10);
    return {buf, 4};
}

// The sections and keys of the report, in the order of the writes.
constexpr const char* kSections[4] = {"Bonnes", "Mauvaises", "Milieu", "Mobiles"};

// The key of the report's entry i: KB1..KB12, KM1..KM12 (in the order they are written,
// alternating), KMil, KMob.
std::string_view entry_key(char (&buf)[4], int i) {
    if (i == 24) return "KMil";
    if (i == 25) return "KMob";
    return key_name(buf, i % 2 == 0 ? 'B' : 'M', i / 2 + 1);
}
std::string_view entry_section(int i) { return kSections[i < 24 ? i % 2 : i - 22]; }

}  // namespace

ReportValues report_values(const BD_Chin& bc) {
    const StarsByHouse stars(bc);
    ReportValues out;
    out.text_.reserve(2048);
    Value v;
    int i = 0;
    auto take = [&] {
        const std::string_view s = v.view();
        out.text_.append(s.substr(0, std::min(s.find('\0'), s.size())));
        out.end_[i++] = out.text_.size();
    };
    for (int n = 1; n <= 12; ++n) {
        // The prefix is built once for both values of the house.
        v.cut(0);
        add_house_prefix(v, bc, stars, n);
        const std::size_t prefix = v.size();
        add_good_stars(v, bc, stars, n);
        take();
        v.cut(prefix);
        add_bad_stars(v, bc, stars, n);
        take();
    }
    v.cut(0);
    add_general(v, bc);
    take();
    v.cut(0);
    add_moving_stars(v, bc);
    take();
    return out;
}

PreparedReport prepare_report(const BD_Chin& bc, const std::string& path) {
    platform::ReadResult read = platform::read_file(path, platform::kProfileMaxBytes);
    if (read.more) throw IoError("profile file too large: " + path);
    if (read.kind == platform::FileKind::other) throw IoError("not a regular file: " + path);
    // Replacing it would give a copy of another file under this name, or leave that file as
    // it was under the other.
    if (read.linked) throw IoError("a link: " + path);
    const ReportValues values = report_values(bc);
    platform::Profile file(path, std::move(read));
    // The order of the writes gives a new file its order of sections and keys.
    char buf[4];
    for (int i = 0; i < 26; ++i) file.write(entry_section(i), entry_key(buf, i), values[i]);
    file.prepare();
    return PreparedReport(std::move(file));
}

FreshReport fresh_report(const BD_Chin& bc) {
    const ReportValues values = report_values(bc);
    // The writes over a file without a byte give each section once, in the order of its first
    // write, and its keys in the order of theirs; each value is placed where it is written.
    constexpr int kFileOrder[26] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 1,
                                    3,  5,  7,  9,  11, 13, 15, 17, 19, 21, 23, 24, 25};
    FreshReport r;
    r.text.reserve(2048);
    char buf[4];
    std::string_view section;
    for (int n = 0; n < 26; ++n) {
        const int i = kFileOrder[n];
        if (entry_section(i) != section) {
            section = entry_section(i);
            r.text.append(1, '[').append(section).append("]\r\n");
        }
        r.text.append(entry_key(buf, i)).append(1, '=');
        r.values[n] = {r.text.size(), values[i].size()};
        r.text.append(values[i]).append("\r\n");
    }
    return r;
}

}  // namespace velda
