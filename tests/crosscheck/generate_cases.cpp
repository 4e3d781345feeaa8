// Writes the cases every platform's digest runner reads: random births and forecasts over the
// calendar's years with the profile defaults and other settings, and births of NIVEAU 913 in the
// years where the remainder of the day count crosses a threshold (the calendar's tables moved to
// those years). Deterministic: one seed, one file.
//
//   velda_generate_cases LUNAR_MONTHS_TSV COUNT OUT
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "lunar_table.h"
#include "velda.h"

namespace {

using Table = std::array<std::int16_t, 73>;
using velda::tools::LunarMonthRow;

long long days_from_civil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}
void civil_from_days(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Civil-time codes of every kind, and codes no rule set serves.
constexpr int kZones[] = {0, 1, 2, 5, 7, 14, 19, 26, 201, 208, 1113, 1499, 1610, 1850, 2450, 3005, 9999, -1};
constexpr const char* kSystems[] = {"PEKIN", "HANOI", "TOKYO", "-"};
constexpr int kThresholdYears[] = {1029, 1030, 6771, 6772, 18254, 18255, -5742, -11483};

struct Moment {
    int year, month, day, hour, minute, offset_hours, offset_minutes, passe;
    Table table;
};

class Generator {
public:
    explicit Generator(std::vector<LunarMonthRow> rows) : rows_(std::move(rows)) {}

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // A moment inside lunar year `year` (its table moved to `as_year`), the table that holds it
    // and the selector a host passes with it.
    Moment moment_in(int year, int as_year) {
        std::vector<const LunarMonthRow*> months;
        for (const auto& r : rows_)
            if (r.lunar_year == year) months.push_back(&r);
        const LunarMonthRow& m = *months[static_cast<std::size_t>(pick(0, static_cast<int>(months.size()) - 1))];
        Moment t{};
        civil_from_days(days_from_civil(m.start_year, m.start_month, m.start_day) + pick(0, m.days - 1), t.year, t.month,
                        t.day);
        t.passe = t.year > year ? 2 : 1;
        t.year += as_year - year;
        t.hour = pick(0, 23);
        t.minute = pick(0, 59);
        t.offset_hours = pick(-12, 12);
        t.offset_minutes = (t.offset_hours < 0 ? -15 : 15) * pick(0, 3);
        t.table = *velda::tools::lunar_table_for(rows_, year);
        t.table[0] = static_cast<std::int16_t>(as_year);
        return t;
    }

    std::string line(bool threshold) {
        std::string s;
        auto put = [&](long v) { s += std::to_string(v) + ' '; };
        // Settings: the profile defaults, the same accepting any year, or anything.
        const int kind = threshold ? 1 : pick(0, 2);
        const int rat = kind < 2 ? 1 : pick(0, 2), niveau = kind == 0 ? 1 : kind == 1 ? 913 : pick(0, 1) * 913;
        put(rat), put(niveau), put(kind < 2 ? 1 : pick(0, 2)), put(kind < 2 ? 1 : pick(0, 4));
        s += std::string(kind < 2 ? "PEKIN" : kSystems[pick(0, 3)]) + ' ';
        put(kind < 2 ? 1 : pick(0, 1) * 32 + 1);

        const int year = pick(1600, 2030);
        const int as_year = threshold ? kThresholdYears[pick(0, 7)] : year;
        const Moment b = moment_in(year, as_year);
        const int question = std::array{0, 0, 0, 1, 2, 3, 4, 6}[static_cast<std::size_t>(pick(0, 7))];
        put(b.day), put(b.month), put(b.year), put(pick(0, 1)), put(question), put(question ? pick(0, 2) : 0);
        put(b.offset_hours), put(b.offset_minutes), put(kZones[pick(0, static_cast<int>(std::size(kZones)) - 1)]);
        put(b.hour), put(b.minute);
        // The simulation values, read only for a first name beginning "SIMULATION".
        put(year), put(pick(1, 12)), put(pick(1, 30)), put(pick(1, 12));
        put(pick(1, 12)), put(pick(1, 10)), put(pick(1, 5)), put(pick(1, 30)), put(pick(1, 2));
        put(pick(0, 89)), put(pick(0, 59)), put(pick(0, 179)), put(pick(0, 59));
        put(pick(0, 1) ? 'N' : 'S'), put(std::array{'E', 'O', ' '}[static_cast<std::size_t>(pick(0, 2))]);
        put(pick(1, 99999));
        const int who = pick(0, 19);
        s += hex(who == 0 ? " NOBODY" : "DUPONT") + ' ' + hex(who == 1 ? "SIMULATION" : "MARIE") + ' ';
        put(b.passe);
        for (const auto w : b.table) put(w);

        const int fyear = pick(1600, 2030);
        // A forecast's date is unsigned: the years after Christ only.
        const Moment f = moment_in(fyear, threshold ? kThresholdYears[pick(0, 5)] : fyear);
        put(f.year), put(f.month), put(f.day), put(f.hour), put(f.minute), put(f.offset_hours), put(f.offset_minutes);
        put(f.passe);
        for (const auto w : f.table) put(w);
        s.back() = '\n';
        return s;
    }

private:
    static std::string hex(const std::string& text) {
        std::string padded = text;
        padded.resize(VELDA_TEXT_SIZE, ' ');
        std::string h;
        char buf[3];
        for (const unsigned char c : padded) {
            std::snprintf(buf, sizeof buf, "%02x", c);
            h += buf;
        }
        return h;
    }

    std::vector<LunarMonthRow> rows_;
    std::mt19937 rng_{31};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s LUNAR_MONTHS_TSV COUNT OUT\n", argv[0]);
        return 2;
    }
    std::ifstream tsv(argv[1]);
    auto rows = velda::tools::parse_lunar_months(tsv);
    if (rows.empty()) {
        std::fprintf(stderr, "%s: no lunar months in %s\n", argv[0], argv[1]);
        return 2;
    }
    Generator g(std::move(rows));
    const int count = std::atoi(argv[2]);
    std::ofstream out(argv[3], std::ios::binary);
    // A quarter of the cases in the threshold years.
    for (int i = 0; i < count; ++i) out << g.line(i % 4 == 3);
    return out.good() ? 0 : 1;
}
