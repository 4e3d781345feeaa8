// The zone codes the core dispatches, as velda.h lists them from its dispatch table, with the
// place their rules name. Whether the core serves a code, keeps the given offset or may ask,
// velda.h says too.
#include <algorithm>
#include <vector>

#include "chart.h"

namespace velda::chart {

namespace {

// The place each line of the dispatch table names, by its first code; where the rules name no
// country, the clock they give it (local mean time before its first date).
struct PlaceName {
    // The lookup key, compared for equality only. It is the first code of a dispatch line, or a
    // single code such as 204 where a line is split into one entry per code.
    int code;
    const char* place;
    const char* place_fr;
};
// The order of the rows carries no meaning, since both lookups scan from the top and the first row
// with the code wins; a second row for the same code would never be read. The array must stay
// constexpr for the static_assert below to walk it at compile time.
constexpr PlaceName kPlaces[] = {
    {1, "France", "France"},
    {2, "United Kingdom", "Royaume-Uni"},
    {3, "the given offset; the reply is taken as yes", "le décalage donné; la réponse est prise pour oui"},
    {4, "Germany", "Allemagne"},
    {5, "Spain", "Espagne"},
    {6, "Portugal", "Portugal"},
    {7, "Italy", "Italie"},
    {8, "a country on UTC+1 from 1 May 1910; its own summer times, the common European ones from 1981", "un pays à UTC+1 depuis le 1er mai 1910; ses propres heures d'été, les européennes communes depuis 1981"},
    {9, "Switzerland", "Suisse"},
    {10, "Netherlands", "Pays-Bas"},
    {11, "a country on UTC+1 from 1947 (UTC before, but for 1916 to 1919); the common European summer times from 1980", "un pays à UTC+1 depuis 1947 (UTC avant, sauf de 1916 à 1919); les heures d'été européennes communes depuis 1980"},
    {12, "a country on UTC+1 in every year, with the summer times of Germany (1945 as in Berlin)", "un pays à UTC+1 chaque année, avec les heures d'été de l'Allemagne (1945 comme à Berlin)"},
    {13, "Ireland", "Irlande"},
    {14, "the given offset, unchanged", "le décalage donné, inchangé"},
    {15, "a country on UTC-4 from 8 June 1911; summer time only from 6 to 14 April 1980", "un pays à UTC-4 depuis le 8 juin 1911; heure d'été seulement du 6 au 14 avril 1980"},
    {16, "a country on UTC-4 from 1 May 1911; summer time only from 6 to 14 April 1980", "un pays à UTC-4 depuis le 1er mai 1911; heure d'été seulement du 6 au 14 avril 1980"},
    {19, "the given offset; the reply is taken as yes", "le décalage donné; la réponse est prise pour oui"},
    {21, "Finland", "Finlande"},
    {22, "New Zealand", "Nouvelle-Zélande"},
    {23, "a country on UTC+1 from 1894; its own summer times, the common European ones from 1983", "un pays à UTC+1 depuis 1894; ses propres heures d'été, les européennes communes depuis 1983"},
    {24, "a country on UTC+1 from 1 May 1895; its own summer times, the common European ones from 1981", "un pays à UTC+1 depuis le 1er mai 1895; ses propres heures d'été, les européennes communes depuis 1981"},
    {25, "a country on UTC+2 from 1 June 1935, without summer time", "un pays à UTC+2 depuis le 1er juin 1935, sans heure d'été"},
    {26, "a country on UTC+1 from 1900; summer time in 1916, the common European ones from 1980", "un pays à UTC+1 depuis 1900; heure d'été en 1916, les européennes communes depuis 1980"},
    {201, "Australia: a state or territory on ten hours, summer time", "Australie: un État ou territoire à dix heures, avec heure d'été"},
    {202, "Australia: one of the two on nine and a half hours, summer time", "Australie: l'un des deux à neuf heures et demie, avec heure d'été"},
    {203, "Australia: the state on eight hours", "Australie: l'État à huit heures"},
    {204, "Australia: a state or territory on ten hours, summer time", "Australie: un État ou territoire à dix heures, avec heure d'été"},
    {205, "Australia: the one on ten hours without summer time after 1972", "Australie: celui à dix heures sans heure d'été après 1972"},
    {206, "Australia: the one with summer time in 1916 and from 1967", "Australie: celui qui a l'heure d'été en 1916 et depuis 1967"},
    {207, "Australia: a state or territory on ten hours, summer time", "Australie: un État ou territoire à dix heures, avec heure d'été"},
    {208, "Australia: one of the two on nine and a half hours, none after 1944", "Australie: l'un des deux à neuf heures et demie, sans heure d'été après 1944"},
    {1113, "an eastern region (standard time by longitude, 68 W)", "une région de l'est (heure légale selon la longitude, 68 O)"},
    {1501, "a region, standard 7 h west; 6 h all year from November 2026", "une région à 7 h à l'ouest; 6 h toute l'année depuis novembre 2026"},
    {1551, "local mean time of the longitude", "le temps moyen local de la longitude"},
    {1601, "a region, standard 8 h west; 7 h all year from November 2026", "une région à 8 h à l'ouest; 7 h toute l'année depuis novembre 2026"},
    {1651, "a region, standard 3 h 30 min west", "une région à 3 h 30 min à l'ouest"},
    {1701, "a region, standard 6 h west; 5 h all year from November 2026", "une région à 6 h à l'ouest; 5 h toute l'année depuis novembre 2026"},
    {1751, "a region, standard 4 h west", "une région à 4 h à l'ouest"},
    {1801, "a region, standard 3 h 30 min west", "une région à 3 h 30 min à l'ouest"},
    {1811, "a region, standard time by longitude (85, 102, 120 W)", "une région à l'heure légale selon la longitude (85, 102, 120 O)"},
    {1851, "a region, standard 4 h west", "une région à 4 h à l'ouest"},
    {1901, "a region, standard time by longitude (90 W); west of it 5 h all year from November 2026", "une région à l'heure légale selon la longitude (90 O); à l'ouest, 5 h toute l'année depuis novembre 2026"},
    {2401, "a region, standard 4 h west", "une région à 4 h à l'ouest"},
    {2501, "a region, standard 7 h west; 6 h all year from November 2026", "une région à 7 h à l'ouest; 6 h toute l'année depuis novembre 2026"},
    {3001, "a region, standard 9 h west", "une région à 9 h à l'ouest"},
};

// A line without its French text would leave a French note with nothing to say.
constexpr bool every_place_in_both_languages() {
    // Both a null pointer and an empty string count as lacking, so a row that leaves out its last
    // initializer fails the build too.
    for (const PlaceName& p : kPlaces)
        if (!p.place || !*p.place || !p.place_fr || !*p.place_fr) return false;
    return true;
}
static_assert(every_place_in_both_languages(), "a zone code's place lacks its English or French text");

// Tells whether a code has a row of its own. A code inside a range whose row stands under the
// first code does not count, and zone_codes() relies on that to decide whether to split a line.
bool named(int code) {
    for (const PlaceName& p : kPlaces)
        if (p.code == code) return true;
    return false;
}

// Only lo is looked up; hi is passed through to the result. A line whose first code has no row
// still gets an entry, with the general text below, so a code added to the core is listed even
// before kPlaces knows it.
ZoneCodeInfo info_of(int lo, int hi) {
    for (const PlaceName& p : kPlaces)
        if (p.code == lo) return {lo, hi, p.place, p.place_fr};
    return {lo, hi, "a place of the core's history", "un lieu de l'historique de la bibliothèque"};
}

}  // namespace

// The codes as the core's dispatch table has them, in the order of the codes.
std::span<const ZoneCodeInfo> zone_codes() {
    // Built on the first call and kept unchanged afterwards. The language makes this
    // initialization run once even when threads race to it, and the spans and pointers handed out
    // rely on the vector never being altered later.
    static const std::vector<ZoneCodeInfo> codes = [] {
        std::vector<ZoneCodeInfo> out;
        std::int32_t lo = 0, hi = 0;
        // The index runs up from 0 until the core reports no further line; each successful call
        // fills lo and hi afresh, both inclusive.
        for (std::int32_t i = 0; velda_zone_code_range(i, &lo, &hi); ++i) {
            // A line whose codes each name a place of their own (the states) lists them one by one.
            bool each_named = hi > lo && hi - lo < 32;
            for (std::int32_t c = lo; each_named && c <= hi; ++c) each_named = named(c);
            if (!each_named) out.push_back(info_of(lo, hi));
            // Each code here has passed named(), so info_of finds its row and the general text
            // cannot appear.
            for (std::int32_t c = lo; each_named && c <= hi; ++c) out.push_back(info_of(c, c));
        }
        std::sort(out.begin(), out.end(), [](const ZoneCodeInfo& a, const ZoneCodeInfo& b) { return a.lo < b.lo; });
        return out;
    }();
    return codes;
}

// Both ends of a range belong to it. The result is null when no range holds the code, so callers
// must test it; otherwise it points into the static list and must not be freed.
const ZoneCodeInfo* zone_code_info(int code) {
    for (const ZoneCodeInfo& z : zone_codes())
        if (code >= z.lo && code <= z.hi) return &z;
    return nullptr;
}

}  // namespace velda::chart

namespace velda::chart {

// Writes the set bits 1 to 31 as a list with runs joined: bits 1, 2, 3 and 5 (value 46) give "1-3,
// 5". Bit 0 is ignored, and with no other bit set the text is empty.
std::string zone_questions_text(int code) {
    const std::uint32_t bits = velda_zone_questions(code);
    std::string out;
    for (int q = 1; q <= 31; ++q) {
        if (!(bits >> q & 1u)) continue;
        // Stretches the run while the next bit is set. The test against 31 comes first because a
        // shift by 32 on a 32-bit value is undefined.
        int last = q;
        while (last < 31 && (bits >> (last + 1) & 1u)) ++last;
        out += (out.empty() ? "" : ", ") + std::to_string(q) + (last > q ? "-" + std::to_string(last) : "");
        // Resumes after the run; without this, 1-3 would be followed by 2-3 and 3.
        q = last;
    }
    return out;
}

// Asks the core about each code separately, so a range may contribute only some of its codes. Runs
// are not joined here, unlike in zone_questions_text.
std::string offset_keeping_codes_text() {
    std::string out;
    // A range whose ends lie 100 or more apart is passed over whole: the size test in the inner
    // loop does not depend on c, so it fails before the first code is asked about.
    for (const ZoneCodeInfo& z : zone_codes())
        for (int c = z.lo; c <= z.hi && z.hi - z.lo < 100; ++c)
            if (velda_zone_service(c) == VELDA_ZONE_KEEPS_OFFSET) out += (out.empty() ? "" : ", ") + std::to_string(c);
    return out;
}

}  // namespace velda::chart
