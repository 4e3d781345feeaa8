// The chart record BD_Chin: the 4,760-byte content of a person's ".LYS" file. The host reads
// the file byte for byte, so every field is addressed by its offset in the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/bytes.h"
#include "records/layout.h"

namespace velda {

inline constexpr std::size_t kChartSize = 4760;

struct BD_Chin {
    std::array<std::uint8_t, kChartSize> b{};
};

// ---- the record layout, row by row as the file format gives it ----
inline constexpr LayoutRow kChartLayout[] = {
    {0, 4, "reserved"},
    {4, 15, "Nom"},
    {19, 15, "Prenom"},
    {34, 23, "reserved"},
    {57, 1, "reserved"},
    {58, 2, "reserved"},
    {60, 4, "QQQ"},
    {64, 1, "RRR"},
    {65, 3, "reserved"},
    {68, 4, "Annee"},
    {72, 4, "Mois"},
    {76, 16, "reserved"},
    {92, 4, "Jour"},
    {96, 4, "Heure"},
    {100, 4, "HL"},
    {104, 4, "MHL"},
    {108, 4, "HGMT"},
    {112, 4, "MHGMT"},
    {116, 4, "HSL"},
    {120, 4, "MHSL"},
    {124, 4, "Minute"},
    {128, 4, "offset hours"},
    {132, 4, "offset minutes"},
    {136, 4, "reserved"},
    {140, 4, "reserved"},
    {144, 15, "reserved str[14]"},
    {159, 1, "reserved"},
    {160, 10, "reserved ext"},
    {170, 1, "Chinese hour"},
    {171, 1, "reserved"},
    {172, 4, "lunar day"},
    {176, 1, "lunar month"},
    {177, 3, "reserved"},
    {180, 136, "natal date block"},
    {316, 136, "forecast date block"},
    {452, 4, "HeureduRat"},
    {456, 4, "Option_Longevite"},
    {460, 4, "Methode"},
    {464, 4, "Niveau"},
    {468, 15, "HSyst"},
    {483, 1, "reserved"},
    {484, 4, "HPek"},
    {488, 4, "MPek"},
    {492, 12, "Suite_Maisons"},
    {504, 1, "Maison_Corps"},
    {505, 3, "reserved"},
    {508, 12 * 176, "house slots"},
    {2620, 12 * 36, "forecast house entries"},
    {3052, 125 * 12, "star entries"},
    {4552, 1, "start house of the forecast"},
    {4553, 7, "reserved"},
    {4560, 10, "reserved ext"},
    {4570, 6, "reserved"},
    {4576, 10, "reserved ext"},
    {4586, 16, "place name"},
    {4602, 16, "second place text"},
    {4618, 2, "reserved"},
    {4620, 4, "zone code"},
    {4624, 4, "latitude degrees"},
    {4628, 4, "latitude minutes"},
    {4632, 1, "latitude letter"},
    {4633, 3, "(alignment)"},
    {4636, 4, "longitude degrees"},
    {4640, 4, "longitude minutes"},
    {4644, 1, "longitude letter"},
    {4645, 31, "reserved str[30]"},
    {4676, 6, "reserved str[5]"},
    {4682, 26, "reserved str[25]"},
    {4708, 4, "Sexe"},
    {4712, 4, "reserved"},
    {4716, 13, "yin file name"},
    {4729, 15, "Nom_Las"},
    {4744, 15, "Nom_Cle"},
    {4759, 1, "reserved"},
};
static_assert(tiles(kChartLayout, kChartSize), "chart layout must tile 4,760 bytes");

// Date block: 136 bytes, the natal one at 180 and the forecast one at 316.
inline constexpr LayoutRow kDateBlockLayout[] = {
    {0, 4, "year"},          {4, 4, "month"},         {8, 4, "day"},
    {12, 4, "hour"},         {16, 4, "minute"},       {20, 1, "lunar month"},
    {21, 3, "reserved"},     {24, 4, "lunar day"},    {28, 1, "Chinese hour"},
    {29, 1, "stem"},         {30, 1, "branch"},       {31, 1, "reserved"},
    {32, 4, "Bureau"},       {36, 1, "Element_Bureau"}, {37, 1, "element"},
    {38, 1, "W4 - 1"},       {39, 1, "polarity"},     {40, 5, "forecast results"},
    {45, 3, "reserved"},     {48, 88, "lunar block"},
};
inline constexpr std::size_t kDateBlockSize = 136;
static_assert(tiles(kDateBlockLayout, kDateBlockSize));

// House slot: 176 bytes, house h (1..12) at 332 + 176 h.
inline constexpr LayoutRow kHouseSlotLayout[] = {
    {0, 15, "animal name"}, {15, 1, "polarity"},      {16, 16, "not used"},
    {32, 1, "element"},     {33, 1, "element again"}, {34, 2, "reserved"},
    {36, 4, "house number"}, {40, 4, "star count"},   {44, 4, "first age"},
    {48, 125, "star list"}, {173, 3, "reserved"},
};
inline constexpr std::size_t kHouseSlotSize = 176;
static_assert(tiles(kHouseSlotLayout, kHouseSlotSize));

// Forecast house entry: 36 bytes, house h at 2584 + 36 h.
inline constexpr LayoutRow kForecastEntryLayout[] = {
    {0, 20, "reserved"},    {20, 4, "moving star count"}, {24, 4, "start day"},
    {28, 4, "start month"}, {32, 4, "moving star codes"},
};
inline constexpr std::size_t kForecastEntrySize = 36;
static_assert(tiles(kForecastEntryLayout, kForecastEntrySize));

// Star entry: 12 bytes, star k (1..125) at 3040 + 12 k.
inline constexpr LayoutRow kStarEntryLayout[] = {
    {0, 1, "house"},  {1, 3, "reserved"}, {4, 4, "not used"}, {8, 1, "Etat"},
    {9, 1, "Classe"}, {10, 1, "Element"}, {11, 1, "Polarite"},
};
inline constexpr std::size_t kStarEntrySize = 12;
static_assert(tiles(kStarEntryLayout, kStarEntrySize));

// ---- named fields ----
namespace chart {
inline constexpr Str Nom{4, 14};
inline constexpr Str Prenom{19, 14};
inline constexpr I32 QQQ{60};
inline constexpr Chr RRR{64};
inline constexpr I32 Annee{68};
inline constexpr I32 Mois{72};
inline constexpr I32 Jour{92};
inline constexpr I32 Heure{96};
inline constexpr I32 HL{100};
inline constexpr I32 MHL{104};
inline constexpr I32 HGMT{108};
inline constexpr I32 MHGMT{112};
inline constexpr I32 HSL{116};
inline constexpr I32 MHSL{120};
inline constexpr I32 Minute{124};
inline constexpr I32 OffsetHours{128};
inline constexpr I32 OffsetMinutes{132};
inline constexpr Str Reserved144{144, 14};
inline constexpr U8 ChineseHour{170};
inline constexpr I32 LunarDay{172};
inline constexpr U8 LunarMonth{176};
inline constexpr I32 HeureduRat{452};
inline constexpr I32 Option_Longevite{456};
inline constexpr I32 Methode{460};
inline constexpr I32 Niveau{464};
inline constexpr Str HSyst{468, 14};
inline constexpr I32 HPek{484};
inline constexpr I32 MPek{488};
inline constexpr std::uint16_t Suite_Maisons = 492;  // 12 bytes; Suite_Maisons[i] at 491 + i
inline constexpr U8 Maison_Vie{492};
inline constexpr U8 Maison_Corps{504};
inline constexpr U8 ForecastStartHouse{4552};
inline constexpr Str PlaceName{4586, 15};
inline constexpr Str PlaceText2{4602, 15};
inline constexpr I32 ZoneCode{4620};
inline constexpr I32 LatDegrees{4624};
inline constexpr I32 LatMinutes{4628};
inline constexpr Chr LatLetter{4632};
inline constexpr I32 LngDegrees{4636};
inline constexpr I32 LngMinutes{4640};
inline constexpr Chr LngLetter{4644};
inline constexpr Str Reserved4645{4645, 30};
inline constexpr Str Reserved4676{4676, 5};
inline constexpr Str Reserved4682{4682, 25};
inline constexpr I32 Sexe{4708};
inline constexpr Str YinFileName{4716, 12};
inline constexpr Str Nom_Las{4729, 14};
inline constexpr Str Nom_Cle{4744, 14};

inline constexpr std::uint16_t kNatalBlock = 180;
inline constexpr std::uint16_t kForecastBlock = 316;

// A date block seen from the chart record.
struct DateBlock {
    std::uint16_t base;
    constexpr I32 year() const { return {static_cast<std::uint16_t>(base + 0)}; }
    constexpr I32 month() const { return {static_cast<std::uint16_t>(base + 4)}; }
    constexpr I32 day() const { return {static_cast<std::uint16_t>(base + 8)}; }
    constexpr I32 hour() const { return {static_cast<std::uint16_t>(base + 12)}; }
    constexpr I32 minute() const { return {static_cast<std::uint16_t>(base + 16)}; }
    constexpr U8 lunar_month() const { return {static_cast<std::uint16_t>(base + 20)}; }
    constexpr I32 lunar_day() const { return {static_cast<std::uint16_t>(base + 24)}; }
    constexpr U8 chinese_hour() const { return {static_cast<std::uint16_t>(base + 28)}; }
    constexpr U8 stem() const { return {static_cast<std::uint16_t>(base + 29)}; }
    constexpr U8 branch() const { return {static_cast<std::uint16_t>(base + 30)}; }
    constexpr I32 Bureau() const { return {static_cast<std::uint16_t>(base + 32)}; }
    constexpr U8 Element_Bureau() const { return {static_cast<std::uint16_t>(base + 36)}; }
    constexpr U8 element() const { return {static_cast<std::uint16_t>(base + 37)}; }
    constexpr U8 cycle30_minus1() const { return {static_cast<std::uint16_t>(base + 38)}; }
    constexpr U8 polarity() const { return {static_cast<std::uint16_t>(base + 39)}; }
    // Forecast results: year, month base, month, day and hour houses (forecast block only).
    constexpr U8 result(int i) const { return {static_cast<std::uint16_t>(base + 40 + i)}; }
    constexpr std::uint16_t lunar_block() const { return static_cast<std::uint16_t>(base + 48); }
};
inline constexpr DateBlock natal{kNatalBlock};
inline constexpr DateBlock forecast{kForecastBlock};

// House slot h, 1..12.
struct HouseSlot {
    std::uint16_t base;
    constexpr Str animal() const { return {base, 14}; }
    constexpr U8 polarity() const { return {static_cast<std::uint16_t>(base + 15)}; }
    constexpr U8 element() const { return {static_cast<std::uint16_t>(base + 32)}; }
    constexpr U8 element2() const { return {static_cast<std::uint16_t>(base + 33)}; }
    constexpr I32 number() const { return {static_cast<std::uint16_t>(base + 36)}; }
    constexpr I32 star_count() const { return {static_cast<std::uint16_t>(base + 40)}; }
    constexpr I32 first_age() const { return {static_cast<std::uint16_t>(base + 44)}; }
    // List position n, 1..125.
    constexpr U8 star_at(int n) const { return {static_cast<std::uint16_t>(base + 47 + n)}; }
};
constexpr HouseSlot house(int h) { return {static_cast<std::uint16_t>(332 + 176 * h)}; }
inline constexpr int kStarListCapacity = 125;

// Forecast house entry of house h, 1..12.
struct ForecastEntry {
    std::uint16_t base;
    constexpr I32 count() const { return {static_cast<std::uint16_t>(base + 20)}; }
    constexpr I32 start_day() const { return {static_cast<std::uint16_t>(base + 24)}; }
    constexpr I32 start_month() const { return {static_cast<std::uint16_t>(base + 28)}; }
    // List position n, 1..4.
    constexpr U8 code_at(int n) const { return {static_cast<std::uint16_t>(base + 31 + n)}; }
};
constexpr ForecastEntry forecast_entry(int h) { return {static_cast<std::uint16_t>(2584 + 36 * h)}; }
inline constexpr int kMovingStarCapacity = 4;

// Star entry of star k, 1..125.
struct StarEntry {
    std::uint16_t base;
    constexpr U8 house() const { return {base}; }
    constexpr U8 Etat() const { return {static_cast<std::uint16_t>(base + 8)}; }
    constexpr U8 Classe() const { return {static_cast<std::uint16_t>(base + 9)}; }
    constexpr U8 Element() const { return {static_cast<std::uint16_t>(base + 10)}; }
    constexpr U8 Polarite() const { return {static_cast<std::uint16_t>(base + 11)}; }
};
constexpr StarEntry star(int k) { return {static_cast<std::uint16_t>(3040 + 12 * k)}; }
inline constexpr int kStarCount = 125;

// Every named field lies on a row of the layout table with the row's width.
static_assert(has_row(kChartLayout, Nom.off, width_of(Nom)));
static_assert(has_row(kChartLayout, Prenom.off, width_of(Prenom)));
static_assert(has_row(kChartLayout, QQQ.off, 4) && has_row(kChartLayout, RRR.off, 1));
static_assert(has_row(kChartLayout, Annee.off, 4) && has_row(kChartLayout, Mois.off, 4));
static_assert(has_row(kChartLayout, Jour.off, 4) && has_row(kChartLayout, Heure.off, 4));
static_assert(has_row(kChartLayout, HL.off, 4) && has_row(kChartLayout, MHL.off, 4));
static_assert(has_row(kChartLayout, HGMT.off, 4) && has_row(kChartLayout, MHGMT.off, 4));
static_assert(has_row(kChartLayout, HSL.off, 4) && has_row(kChartLayout, MHSL.off, 4));
static_assert(has_row(kChartLayout, Minute.off, 4));
static_assert(has_row(kChartLayout, OffsetHours.off, 4) && has_row(kChartLayout, OffsetMinutes.off, 4));
static_assert(has_row(kChartLayout, Reserved144.off, width_of(Reserved144)));
static_assert(has_row(kChartLayout, ChineseHour.off, 1) && has_row(kChartLayout, LunarDay.off, 4));
static_assert(has_row(kChartLayout, LunarMonth.off, 1));
static_assert(has_row(kChartLayout, kNatalBlock, kDateBlockSize));
static_assert(has_row(kChartLayout, kForecastBlock, kDateBlockSize));
static_assert(has_row(kChartLayout, HeureduRat.off, 4) && has_row(kChartLayout, Option_Longevite.off, 4));
static_assert(has_row(kChartLayout, Methode.off, 4) && has_row(kChartLayout, Niveau.off, 4));
static_assert(has_row(kChartLayout, HSyst.off, width_of(HSyst)));
static_assert(has_row(kChartLayout, HPek.off, 4) && has_row(kChartLayout, MPek.off, 4));
static_assert(has_row(kChartLayout, Suite_Maisons, 12) && has_row(kChartLayout, Maison_Corps.off, 1));
static_assert(has_row(kChartLayout, house(1).base, 12 * kHouseSlotSize));
static_assert(house(12).base + kHouseSlotSize == 2620);
static_assert(has_row(kChartLayout, forecast_entry(1).base, 12 * kForecastEntrySize));
static_assert(forecast_entry(12).base + kForecastEntrySize == 3052);
static_assert(has_row(kChartLayout, star(1).base, kStarCount * kStarEntrySize));
static_assert(star(125).base + kStarEntrySize == 4552);
static_assert(has_row(kChartLayout, ForecastStartHouse.off, 1));
static_assert(has_row(kChartLayout, PlaceName.off, width_of(PlaceName)));
static_assert(has_row(kChartLayout, PlaceText2.off, width_of(PlaceText2)));
static_assert(has_row(kChartLayout, ZoneCode.off, 4));
static_assert(has_row(kChartLayout, LatDegrees.off, 4) && has_row(kChartLayout, LatMinutes.off, 4));
static_assert(has_row(kChartLayout, LatLetter.off, 1) && has_row(kChartLayout, LngLetter.off, 1));
static_assert(has_row(kChartLayout, LngDegrees.off, 4) && has_row(kChartLayout, LngMinutes.off, 4));
static_assert(has_row(kChartLayout, Reserved4645.off, width_of(Reserved4645)));
static_assert(has_row(kChartLayout, Reserved4676.off, width_of(Reserved4676)));
static_assert(has_row(kChartLayout, Reserved4682.off, width_of(Reserved4682)));
static_assert(has_row(kChartLayout, Sexe.off, 4));
static_assert(has_row(kChartLayout, YinFileName.off, width_of(YinFileName)));
static_assert(has_row(kChartLayout, Nom_Las.off, width_of(Nom_Las)));
static_assert(has_row(kChartLayout, Nom_Cle.off, width_of(Nom_Cle)));
// The date block fields against the date block table.
static_assert(has_row(kDateBlockLayout, natal.stem().off - kNatalBlock, 1));
static_assert(has_row(kDateBlockLayout, natal.Bureau().off - kNatalBlock, 4));
static_assert(has_row(kDateBlockLayout, natal.polarity().off - kNatalBlock, 1));
static_assert(has_row(kDateBlockLayout, natal.lunar_block() - kNatalBlock, 88));
static_assert(natal.branch().off == 210 && natal.stem().off == 209 && natal.element().off == 217);
static_assert(natal.cycle30_minus1().off == 218 && natal.polarity().off == 219);
static_assert(natal.Bureau().off == 212 && natal.Element_Bureau().off == 216);
static_assert(natal.lunar_block() == 228 && forecast.lunar_block() == 364);
static_assert(forecast.stem().off == 345 && forecast.branch().off == 346);
static_assert(forecast.lunar_month().off == 336 && forecast.lunar_day().off == 340);
static_assert(forecast.chinese_hour().off == 344 && forecast.result(0).off == 356);
static_assert(has_row(kHouseSlotLayout, house(1).star_count().off - house(1).base, 4));
static_assert(has_row(kHouseSlotLayout, house(1).first_age().off - house(1).base, 4));
static_assert(has_row(kHouseSlotLayout, house(1).number().off - house(1).base, 4));
static_assert(has_row(kHouseSlotLayout, house(1).star_at(1).off - house(1).base, 125));
static_assert(has_row(kForecastEntryLayout, forecast_entry(1).count().off - forecast_entry(1).base, 4));
static_assert(has_row(kForecastEntryLayout, forecast_entry(1).code_at(1).off - forecast_entry(1).base, 4));
static_assert(has_row(kStarEntryLayout, star(1).Etat().off - star(1).base, 1));
static_assert(has_row(kStarEntryLayout, star(1).Polarite().off - star(1).base, 1));
}  // namespace chart

// ---- access ----
inline std::int32_t get(const BD_Chin& r, I32 f) { return get4(r.b.data() + f.off); }
inline void put(BD_Chin& r, I32 f, std::int32_t v) { put4(r.b.data() + f.off, v); }
inline std::uint8_t get(const BD_Chin& r, U8 f) { return r.b[f.off]; }
inline void put(BD_Chin& r, U8 f, std::uint8_t v) { r.b[f.off] = v; }
inline char get(const BD_Chin& r, Chr f) { return static_cast<char>(r.b[f.off]); }
inline void put(BD_Chin& r, Chr f, char v) { r.b[f.off] = static_cast<std::uint8_t>(v); }

// String fields: the length byte and the character positions, kept apart as the format does.
inline std::uint8_t str_length(const BD_Chin& r, Str f) { return r.b[f.off]; }
inline void set_str_length(BD_Chin& r, Str f, std::uint8_t n) { r.b[f.off] = n; }
// Position p counts from 1, as the length-prefixed string does.
inline char str_char(const BD_Chin& r, Str f, int p) { return static_cast<char>(r.b[f.off + p]); }
inline void set_str_char(BD_Chin& r, Str f, int p, char c) { r.b[f.off + p] = static_cast<std::uint8_t>(c); }
// Writes length and characters; positions past the text keep what they held.
void put_str(BD_Chin& r, Str f, std::string_view text);
// The characters up to the length byte (capped at the capacity).
std::string get_str(const BD_Chin& r, Str f);

}  // namespace velda
