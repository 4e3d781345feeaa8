#include "report/report.h"

#include <algorithm>

#include "platform/platform.h"

namespace velda {

namespace {

bool in_house(const BD_Chin& bc, int code, int n) { return get(bc, chart::star(code).house()) == n; }

// "code/value digit/"
std::string star_item(const BD_Chin& bc, int shown_code, int value_of) {
    return plain_number(shown_code) + "/" + plain_number(get(bc, chart::star(value_of).Etat())) + "/";
}

}  // namespace

std::string plain_number(std::int64_t n) { return std::to_string(n).substr(0, 3); }

std::string number_in(std::int64_t n, std::size_t w, std::size_t cut) {
    std::string s = std::to_string(n);
    if (s.size() < w) s.insert(0, w - s.size(), ' ');
    return s.substr(0, cut);
}

bool EstBonneEtoile(int code) {
    return std::find(std::begin(kBadStarOrder), std::end(kBadStarOrder), code) ==
           std::end(kBadStarOrder);
}

int EtoileLongevite(const BD_Chin& bc, int n) {
    int found = kNoLongevityStar;
    for (int code = 76; code <= 87; ++code)
        if (in_house(bc, code, n)) found = code;
    return found;
}

std::string house_prefix(const BD_Chin& bc, int n) {
    const auto slot = chart::house(n);
    const int longevity = EtoileLongevite(bc, n);
    const std::int32_t age = get(bc, slot.first_age());
    std::string v;
    v += in_house(bc, 71, n) ? "71" : "0";
    v += "/BC/";
    v += in_house(bc, 72, n) ? "72" : "0";
    v += "/BN/";
    v += plain_number(std::int64_t{get(bc, slot.number())} + 141) + "/MAISON/";
    v += plain_number(longevity == kNoLongevityStar ? 154 : longevity + 78) + "/LONGEVITE/";
    v += number_in(age, 3, 3) + "-" + number_in(std::int64_t{age} + 9, 3, 3) + "/";
    return v;
}

std::string good_stars_value(const BD_Chin& bc, int n) {
    std::string v = house_prefix(bc, n);
    for (int marker : kEmptyHouseMarkers)
        if (in_house(bc, marker, n)) v += star_item(bc, 119, 119);
    for (int code : kGoodStarOrder)
        if (in_house(bc, code, n)) v += star_item(bc, code, code);
    return v;
}

std::string bad_stars_value(const BD_Chin& bc, int n) {
    std::string v = house_prefix(bc, n);
    for (int code : kBadStarOrder)
        if (in_house(bc, code, n)) v += star_item(bc, code, code);
    return v;
}

std::string general_value(const BD_Chin& bc) {
    using namespace chart;
    std::string v;
    const std::int64_t items[] = {
        get(bc, natal.branch()),       get(bc, natal.stem()),    get(bc, natal.chinese_hour()),
        get(bc, natal.lunar_day()),    get(bc, natal.lunar_month()), get(bc, natal.element()),
        get(bc, natal.cycle30_minus1()), get(bc, natal.polarity()), get(bc, Sexe),
        get(bc, natal.Bureau()),       get(bc, natal.Element_Bureau()),
    };
    for (std::int64_t item : items) v += plain_number(item) + "/";

    const std::int64_t hour = get(bc, Heure), minute = get(bc, Minute);
    v += number_in(get(bc, Jour), 2, 2) + "/" + number_in(get(bc, Mois), 2, 2) + "/" +
         number_in(get(bc, Annee), 4, 4) + "/ " + number_in(hour, 2, 2) + "H " +
         number_in(minute, 2, 2) + " LEG ";

    // Universal time of birth, brought back once into the day.
    std::int64_t t = hour * 60 + std::int64_t{get(bc, OffsetHours)} * 60 + minute +
                     get(bc, OffsetMinutes);
    if (t < 0)
        t += 1440;
    else if (t >= 1440)
        t -= 1440;
    v += "(" + number_in(t / 60, 2, 2) + "H " + number_in(t % 60, 2, 2) + " GMT)/";

    v += number_in(std::int64_t{get(bc, forecast.year())} - get(bc, Annee), 3, 4) + "/";
    v += get_str(bc, Nom) + " " + get_str(bc, Prenom) + "/";
    return v;
}

std::string moving_stars_value(const BD_Chin& bc) {
    using namespace chart;
    std::string v;
    for (int code = 110; code <= 118; ++code)
        v += plain_number(code) + "/" + plain_number(get(bc, star(code).house())) + "/" +
             plain_number(get(bc, star(code).Etat())) + "/";
    v += number_in(get(bc, forecast.day()), 2, 2) + "/" + number_in(get(bc, forecast.month()), 2, 2) +
         "/" + number_in(get(bc, forecast.year()), 4, 4) + "/  " +
         number_in(get(bc, forecast.hour()), 2, 2) + "H " + number_in(get(bc, forecast.minute()), 2, 2) +
         "/";
    for (int i : {0, 2, 3, 4}) v += plain_number(get(bc, forecast.result(i))) + "/";
    return v;
}

void EcrireCleIni(const std::string& path, std::string_view key, std::string_view section,
                  std::string_view value) {
    (void)platform::profile_write(path, section, key, value);
}

PreparedReport prepare_report(const BD_Chin& bc, const std::string& path) {
    platform::Profile file(path);
    if (file.kind() == platform::FileKind::other) throw IoError("not a regular file: " + path);
    // The order of the writes gives a new file its order of sections and keys.
    for (int n = 1; n <= 12; ++n) {
        file.write("Bonnes", "KB" + std::to_string(n), good_stars_value(bc, n));
        file.write("Mauvaises", "KM" + std::to_string(n), bad_stars_value(bc, n));
    }
    file.write("Milieu", "KMil", general_value(bc));
    file.write("Mobiles", "KMob", moving_stars_value(bc));
    file.prepare();
    return PreparedReport(std::move(file));
}

void EcrirePrevisions(const BD_Chin& bc, const std::string& path) {
    try {
        (void)prepare_report(bc, path).write();
    } catch (...) {
        // Ignored, as the outcome of every report write is.
    }
}

}  // namespace velda
