#include "records/records.h"

#include <cstring>

#include "platform/platform.h"

namespace velda {

namespace {

void put_spaces(BD_Chin& r, Str f, std::uint8_t length) {
    r.b[f.off] = length;
    std::memset(r.b.data() + f.off + 1, ' ', f.cap);
}

// The first space among positions 1 to 8 of a name, 9 when there is none.
int first_space(const PStr<15>& name) {
    for (int p = 1; p <= 8; ++p)
        if (name.at(static_cast<std::size_t>(p)) == ' ') return p;
    return 9;
}

// A derived file name: the name's first `cap` characters with `ext` written at the first space.
void derived_name(BD_Chin& r, Str f, const PStr<15>& name, const char* ext) {
    set_str_length(r, f, f.cap);
    for (int p = 1; p <= f.cap; ++p) set_str_char(r, f, p, name.at(static_cast<std::size_t>(p)));
    const int at = first_space(name);
    for (int i = 0; i < 4; ++i) set_str_char(r, f, at + i, ext[i]);
}

}  // namespace

void reset_chart(BD_Chin& r) {
    r.b.fill(0);
    put_spaces(r, chart::Nom, 14);
    put_spaces(r, chart::Prenom, 14);
    put_spaces(r, chart::Reserved144, 14);
    put_spaces(r, chart::PlaceName, 15);
    put_spaces(r, chart::PlaceText2, 15);
    put(r, chart::ZoneCode, 1);
    put(r, chart::LatLetter, 'N');
    put(r, chart::LngLetter, 'E');
    put_spaces(r, chart::Reserved4645, 30);
    put_spaces(r, chart::Reserved4676, 5);
    put_spaces(r, chart::Reserved4682, 25);
    put_spaces(r, chart::YinFileName, 0);
}

void reset_birth(BD_Ind& b) {
    b = BD_Ind{};
    b.Nom.fill(' ', 14);
    b.Prenom.fill(' ', 14);
    b.place_name.fill(' ', 15);
    b.place_text2.fill(' ', 15);
}

std::unique_ptr<CallRecords> allocate_records() {
    auto rec = std::make_unique<CallRecords>();
    reset_chart(rec->chart);
    reset_birth(rec->birth);
    return rec;
}

std::string person_file_name(std::int32_t person, const char* extension) {
    return std::to_string(person) + extension;
}

void fill_records(CallRecords& rec, const CallerData& in) {
    BD_Chin& r = rec.chart;
    BD_Ind& b = rec.birth;
    const BirthBlock blk(in.block);

    for (int p = 1; p <= 14; ++p) {
        set_str_char(r, chart::Nom, p, in.name.at(static_cast<std::size_t>(p)));
        set_str_char(r, chart::Prenom, p, in.prenom.at(static_cast<std::size_t>(p)));
        b.Nom.ch[static_cast<std::size_t>(p - 1)] = in.name.at(static_cast<std::size_t>(p));
        b.Prenom.ch[static_cast<std::size_t>(p - 1)] = in.prenom.at(static_cast<std::size_t>(p));
    }
    derived_name(r, chart::YinFileName, in.name, ".YIN");
    derived_name(r, chart::Nom_Las, in.name, ".CHI");
    put_str(r, chart::Nom_Cle, person_file_name(in.person, ".BNP"));

    const std::int16_t question = blk.word(VELDA_BLK_QUESTION);
    const std::int16_t reply = blk.word(VELDA_BLK_REPLY);
    put(r, chart::QQQ, question);
    put(r, chart::RRR, reply_letter(reply, get(r, chart::RRR)));
    b.QQQ = question;
    b.RRR = reply_letter(reply, b.RRR);

    put(r, chart::Annee, b.Annee = blk.word(VELDA_BLK_YEAR));
    put(r, chart::Mois, b.Mois = blk.word(VELDA_BLK_MONTH));
    put(r, chart::Jour, b.Jour = blk.word(VELDA_BLK_DAY));
    put(r, chart::Heure, b.Heure = blk.low_byte(VELDA_BLK_HOUR));
    put(r, chart::Minute, b.Minute = blk.low_byte(VELDA_BLK_MINUTE));
    put(r, chart::OffsetHours, b.offset_hours = blk.word(VELDA_BLK_OFFSET_HOURS));
    put(r, chart::OffsetMinutes, b.offset_minutes = blk.word(VELDA_BLK_OFFSET_MINUTES));
    put(r, chart::ZoneCode, b.zone_code = blk.word(VELDA_BLK_ZONE));
    put(r, chart::LatDegrees, b.lat_degrees = blk.low_byte(VELDA_BLK_LAT_DEGREES));
    put(r, chart::LatMinutes, b.lat_minutes = blk.low_byte(VELDA_BLK_LAT_MINUTES));
    put(r, chart::LatLetter, b.lat_letter = in.lat_letter);
    put(r, chart::LngDegrees, b.lng_degrees = blk.low_byte(VELDA_BLK_LNG_DEGREES));
    put(r, chart::LngMinutes, b.lng_minutes = blk.low_byte(VELDA_BLK_LNG_MINUTES));
    put(r, chart::LngLetter, b.Lng_Ext = in.lng_letter);
    put(r, chart::Sexe, b.Sexe = blk.low_byte(VELDA_BLK_SEX));

    put_spaces(r, chart::PlaceName, 15);
    put_spaces(r, chart::PlaceText2, 15);
    b.place_name.fill(' ', 15);
    b.place_text2.fill(' ', 15);
}

void store_chart(const BD_Chin& r, const std::string& path, platform::Target target) {
    platform::replace_file(path, r.b.data(), r.b.size(), target);
}

void load_chart(BD_Chin& r, const std::string& path) {
    auto bytes = platform::read_prefix(path, kChartSize);
    if (!bytes) throw IoError("cannot read chart file " + path);
    std::memcpy(r.b.data(), bytes->data(), kChartSize);
}

bool is_simulation(const BD_Chin& r) {
    return std::memcmp(r.b.data() + 20, "SIMULATION", 10) == 0;
}

bool starts_simulation(const PStr<15>& first_name) {
    return std::memcmp(first_name.ch.data(), "SIMULATION", 10) == 0;
}

bool is_no_person(const BD_Chin& r) { return str_char(r, chart::Nom, 1) == ' '; }

}  // namespace velda
