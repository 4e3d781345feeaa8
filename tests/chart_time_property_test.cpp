// Random births and forecasts through the entry points, held against the calendar data: every
// chart that has its houses holds the lunar date of the moment its method names, and the host's
// two tables (the civil year's, then the previous year's) always give one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart_calls.h"
#include "day_count.h"
#include "state/state.h"
#include "records/records.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda {
namespace {

using test::ChartSettings;
using test::civil_from_days;
using test::Date;
using test::days_from_civil;
using test::floor_div;
using test::Moment;
using test::Place;

// ---- the calendar data, read here on its own ----

struct Month {
    int lunar_year, month;
    bool leap;
    long long first;  // day count of its first day
    int days;
};

std::vector<Month> read_calendar() {
    std::ifstream in(test::data_file("../../data/lunar-months.tsv"));
    std::vector<Month> months;
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream f(line);
        std::string year, month, leap, start, days;
        if (!std::getline(f, year, '\t') || !std::getline(f, month, '\t') || !std::getline(f, leap, '\t') ||
            !std::getline(f, start, '\t') || !std::getline(f, days))
            continue;
        months.push_back({std::stoi(year), std::stoi(month), leap == "1",
                          days_from_civil(std::stoi(start.substr(0, 4)), std::stoi(start.substr(5, 2)),
                                          std::stoi(start.substr(8, 2))),
                          std::stoi(days)});
    }
    return months;
}

const std::vector<Month>& calendar() {
    static const std::vector<Month> months = read_calendar();
    return months;
}

// The lunar month holding a day.
const Month* month_of(long long day) {
    const auto& c = calendar();
    auto it = std::upper_bound(c.begin(), c.end(), day, [](long long d, const Month& m) { return d < m.first; });
    if (it == c.begin()) return nullptr;
    --it;
    return day < it->first + it->days ? &*it : nullptr;
}

// ---- the date a chart's lunar values belong to ----

struct Sample {
    ChartSettings settings;
    Moment moment;
    Place place;
};

std::string describe(const Sample& s) {
    std::ostringstream o;
    o << "method " << s.settings.methode << ", HEURE_DU_RAT " << s.settings.rat << ", " << s.settings.systeme
      << "; " << s.moment.year << "-" << s.moment.month << "-" << s.moment.day << " " << s.moment.hour << ":"
      << s.moment.minute << " offset " << s.moment.off_h << ":" << s.moment.off_m << "; " << s.place.lng_deg
      << " deg " << s.place.lng_min << " min '" << s.place.letter << "'";
    return o.str();
}

// Method 2: the civil date as the reference meridian's clock (7 h 45, or 7 h 03 for Hanoi)
// shows it at the birth's universal time. Methods 1 and 3: the date of the solar time, the
// universal time moved by the place's longitude (4 s of time per minute of arc) or by the
// reference city's meridian (Beijing 7 h 45 min 40 s, Hanoi 7 h 03 min 28 s, added whatever the
// place's hemisphere), a place's east longitude added and west subtracted, any other letter
// not moved. A solar time that falls before the universal date's midnight goes back a day,
// whichever hour the Rat begins at.
long long chart_day(const Sample& s) {
    const Moment& m = s.moment;
    const long long civil = days_from_civil(m.year, m.month, m.day);
    const int universal = m.hour * 60 + m.minute + m.off_h * 60 + m.off_m;  // from the civil midnight
    const bool hanoi = s.settings.systeme == "HANOI";
    if (s.settings.methode == 2) {
        const int there = universal + 7 * 60 + (hanoi ? 3 : 45);
        return civil + (there >= 1440 ? 1 : there < 0 ? -1 : 0);
    }
    // The universal clock time: a time landing exactly on the end of the civil day is written
    // 24:00 of that day.
    long long ut_day;
    long long seconds;
    if (universal == 1440) {
        ut_day = civil;
        seconds = 86400;
    } else {
        ut_day = civil + floor_div(universal, 1440);
        seconds = (universal - floor_div(universal, 1440) * 1440) * 60;
    }
    long long shift = s.settings.methode == 3 ? (s.settings.systeme == "PEKIN" ? 27940 : 25408)
                                              : (s.place.lng_deg * 60 + s.place.lng_min) * 4;
    if (s.place.letter == 'O' && s.settings.methode != 3) shift = -shift;
    if (s.place.letter != 'E' && s.place.letter != 'O') shift = 0;
    const long long solar = seconds + shift;
    // 24:00 stays on its day only where no correction applies (no hemisphere letter).
    if (solar > 86400 || (solar == 86400 && (s.place.letter == 'E' || s.place.letter == 'O'))) return ut_day + 1;
    if (solar < 0) return ut_day - 1;
    return ut_day;
}

struct Expected {
    int lunar_year, month, day, length;
};

// The stored month of a leap month is the repeated one for its first fifteen days and the
// next one (at most 12) after them.
Expected expected_for(const Sample& s) {
    const long long day = chart_day(s);
    const Month* m = month_of(day);
    if (!m) return {0, 0, 0, 0};
    const int n = static_cast<int>(day - m->first) + 1;
    const int month = m->leap && n > 15 ? std::min(m->month + 1, 12) : m->month;
    return {m->lunar_year, month, n, m->days};
}

// ---- random samples ----

class Draw {
public:
    explicit Draw(std::uint32_t seed) : rng_(seed) {}
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    int in(int lo, int hi) { return lo + below(hi - lo + 1); }

    ChartSettings settings() {
        ChartSettings s;
        s.methode = in(1, 3);
        s.rat = in(1, 2);
        s.systeme = below(2) ? "PEKIN" : "HANOI";
        return s;
    }

    Place place() {
        static constexpr char kLetters[] = {'E', 'E', 'E', 'E', 'O', 'O', 'O', 'O', ' ', 'N'};
        return {in(0, 179), in(0, 59), kLetters[below(10)]};
    }

    // Uniform, at the end or start of a civil year, or beside the first day of a lunar month.
    Date date() {
        const int kind = below(10);
        if (kind < 4) {
            const long long first = days_from_civil(1601, 1, 1), last = days_from_civil(2029, 12, 31);
            return civil_from_days(first + below(static_cast<int>(last - first + 1)));
        }
        if (kind < 7) {
            const int year = in(1601, 2029);
            const Date ends[] = {{year, 12, 30}, {year, 12, 31}, {year, 1, 1}, {year, 1, 2}};
            return ends[below(4)];
        }
        for (;;) {
            const auto& c = calendar();
            const Month& m = c[static_cast<std::size_t>(below(static_cast<int>(c.size())))];
            const Date d = civil_from_days(m.first + in(-1, 1));
            if (d.y >= 1601 && d.y <= 2029) return d;
        }
    }

    // Any time of day, or one near midnight.
    void time(Moment& m) {
        if (below(2)) {
            m.hour = in(0, 23);
            m.minute = in(0, 59);
        } else {
            const int minutes = (in(-120, 119) + 1440) % 1440;
            m.hour = minutes / 60;
            m.minute = minutes % 60;
        }
    }

    // The zone of the longitude (whole or half hours), or any offset of up to twelve hours.
    void offset(Moment& m, const Place& p) {
        if (below(2)) {
            const int zone = (p.lng_deg * 60 + p.lng_min + 450) / 900;
            const int half = below(4) == 0 ? 30 : 0;
            const int sign = p.letter == 'O' ? 1 : -1;  // universal = local + offset
            m.off_h = sign * zone;
            m.off_m = sign * half;
        } else {
            m.off_h = in(-12, 12);
            static constexpr int kMinutes[] = {0, 0, 30, 45};
            const int minutes = std::abs(m.off_h) == 12 ? 0 : kMinutes[below(4)];
            m.off_m = m.off_h < 0 || (m.off_h == 0 && below(2)) ? -minutes : minutes;
        }
    }

    Sample at(const Place& p) {
        Sample s{settings(), {}, p};
        const Date d = date();
        s.moment.year = d.y;
        s.moment.month = d.m;
        s.moment.day = d.d;
        time(s.moment);
        offset(s.moment, s.place);
        return s;
    }
    Sample birth() { return at(place()); }

private:
    std::mt19937 rng_;
};

// Enough to meet every kind of date move many times; the cross-built suite runs a sample of
// them under Wine.
#if defined(_WIN32)
constexpr int kSamples = 150;
#else
constexpr int kSamples = 2000;
#endif

class ChartTimeProperty : public ::testing::Test {
protected:
    test::ScratchDir dir{"chart_time_property"};
    void SetUp() override {
        reset_process_state();
        ASSERT_GT(calendar().size(), 6000u) << "data/lunar-months.tsv not found or short";
    }
    void TearDown() override { reset_process_state(); }

    // Failures print their input; a long run of them prints the first few.
    void fail(const std::string& what) {
        if (++failures_ <= 20) ADD_FAILURE() << what;
    }
    int failures_ = 0;
};

std::string got(const BD_Chin& r, int code) {
    return "code " + std::to_string(code) + ", lunar month " + std::to_string(get(r, chart::LunarMonth)) +
           " day " + std::to_string(get(r, chart::LunarDay)) + ", houses " +
           (test::has_houses(r) ? "yes" : "no");
}

std::string want(const Expected& e) {
    return "lunar " + std::to_string(e.lunar_year) + " month " + std::to_string(e.month) + " day " +
           std::to_string(e.day);
}

// Year 4 began a cycle of sixty: stem 1 (jia), branch 1 (Rat).
int stem_of(int lunar_year) { return ((lunar_year - 4) % 10 + 10) % 10 + 1; }
int branch_of(int lunar_year) { return ((lunar_year - 4) % 12 + 12) % 12 + 1; }

// The host's protocol: the table of the civil year with 1; on 155, the previous year's with 2.
template <typename Call>
std::int16_t with_retry(int civil_year, Call call, bool& retried) {
    retried = false;
    const std::int16_t first = call(civil_year, 1);
    if (first != VELDA_LUNAR_NOT_FOUND) return first;
    retried = true;
    return call(civil_year - 1, 2);
}

TEST_F(ChartTimeProperty, NatalChartsHoldTheLunarDateOfTheirMethodsDate) {
    Draw draw(20261222);
    int retries = 0;
    for (int i = 0; i < kSamples; ++i) {
        const Sample s = draw.birth();
        const Expected e = expected_for(s);
        const std::string input = "natal #" + std::to_string(i) + ": " + describe(s) + "; expected " + want(e);
        test::write_chart_settings(s.settings);
        bool retried = false;
        bool refused_with_houses = false;
        const std::int16_t code = with_retry(s.moment.year, [&](int table_year, int passe) {
            const std::int16_t c = test::natal_call(s.moment, s.place, table_year, passe);
            if (c != VELDA_OK && test::has_houses(test::stored_chart())) refused_with_houses = true;
            return c;
        }, retried);
        retries += retried ? 1 : 0;
        const BD_Chin r = test::stored_chart();
        if (refused_with_houses) fail(input + ": a refused call stored houses");
        if (code != VELDA_OK || !test::has_houses(r)) {
            fail(input + ": no chart from the two tables, " + got(r, code));
            continue;
        }
        const int day = get(r, chart::LunarDay);
        if (get(r, chart::LunarMonth) != e.month || day != e.day || day < 1 || day > e.length ||
            get(r, chart::natal.stem()) != stem_of(e.lunar_year) ||
            get(r, chart::natal.branch()) != branch_of(e.lunar_year))
            fail(input + ": " + got(r, code) + ", stem " + std::to_string(get(r, chart::natal.stem())) +
                 " branch " + std::to_string(get(r, chart::natal.branch())));
    }
    EXPECT_EQ(failures_, 0);
    EXPECT_GT(retries, 0);
}

TEST_F(ChartTimeProperty, ForecastsHoldTheLunarDateOfTheirOwnMoment) {
    Draw draw(19750111);
    int retries = 0;
    for (int i = 0; i < kSamples; ++i) {
        // A natal chart at noon in its zone, then a forecast of any moment under any settings.
        Sample birth = draw.birth();
        birth.moment.hour = 12;
        birth.moment.minute = 0;
        test::write_chart_settings(birth.settings);
        bool retried = false;
        const std::int16_t natal_code = with_retry(birth.moment.year, [&](int table_year, int passe) {
            return test::natal_call(birth.moment, birth.place, table_year, passe);
        }, retried);
        const BD_Chin natal = test::stored_chart();
        if (natal_code != VELDA_OK || !test::has_houses(natal)) {
            fail("forecast #" + std::to_string(i) + ": no natal chart for " + describe(birth));
            continue;
        }

        const Sample when = draw.at(birth.place);
        const Expected e = expected_for(when);
        const std::string input = "forecast #" + std::to_string(i) + " of " + describe(birth) + ": " +
                                  describe(when) + "; expected " + want(e);
        test::write_chart_settings(when.settings);
        const std::int16_t code = with_retry(when.moment.year, [&](int table_year, int passe) {
            return test::forecast_call(birth.moment, birth.place, when.moment, table_year, passe,
                                       /*report=*/false);
        }, retried);
        retries += retried ? 1 : 0;
        const BD_Chin r = test::stored_chart();
        using chart::forecast;
        const int month = get(r, forecast.lunar_month()), day = get(r, forecast.lunar_day()),
                  hour = get(r, forecast.chinese_hour());
        const std::string seen = "code " + std::to_string(code) + ", forecast lunar month " +
                                 std::to_string(month) + " day " + std::to_string(day) + " hour " +
                                 std::to_string(hour);
        if (code != VELDA_OK || month != e.month || day != e.day || day < 1 || day > e.length || hour < 1 ||
            hour > 12)
            fail(input + ": " + seen);
        if (get(r, chart::LunarMonth) != get(natal, chart::LunarMonth) ||
            get(r, chart::LunarDay) != get(natal, chart::LunarDay) ||
            get(r, chart::ChineseHour) != get(natal, chart::ChineseHour))
            fail(input + ": the natal lunar values changed");
    }
    EXPECT_EQ(failures_, 0);
    EXPECT_GT(retries, 0);
}

}  // namespace
}  // namespace velda
