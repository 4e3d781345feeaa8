// Natal and dated-forecast calls as a host makes them for one person (number 42), in the
// current directory, with zone code 0 so that the caller's offset stands.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_block.h"
#include "interface/drivers.h"
#include "interface/result_code.h"
#include "lunar_fixture.h"
#include "records/records.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda::test {

struct ChartSettings {
    int methode = 1;
    int rat = 1;  // HEURE_DU_RAT: 1 the Rat from 0:00, 2 from 23:00
    std::string systeme = "PEKIN";
    int lgv = 1;
};

inline void write_chart_settings(const ChartSettings& s) {
    write_text("THM.INI", "[CHINOIS]\r\nHEURE_DU_RAT=" + std::to_string(s.rat) + "\r\nNIVEAU=1\r\nLGV=" +
                              std::to_string(s.lgv) + "\r\nMETHODE=" + std::to_string(s.methode) +
                              "\r\nSYSTEME=" + s.systeme + "\r\n");
}

// Local clock time and the offset to universal time (universal = local + offset).
struct Moment {
    int year, month, day, hour, minute;
    int off_h = 0, off_m = 0;
};

struct Place {
    int lng_deg = 0, lng_min = 0;
    char letter = 'E';
};

inline Block block_for(const Moment& m, const Place& p) {
    return block_of({.day = m.day, .month = m.month, .year = m.year, .sex = 0, .offset_hours = m.off_h,
                     .offset_minutes = m.off_m, .zone = 0, .hour = m.hour, .minute = m.minute,
                     .lat_degrees = 40, .lat_minutes = 0, .lng_degrees = p.lng_deg,
                     .lng_minutes = p.lng_min});
}

inline BD_Chin stored_chart() {
    const auto bytes = read_bytes("42.LYS");
    if (bytes.size() != kChartSize) throw std::runtime_error("42.LYS missing or of the wrong size");
    BD_Chin r;
    std::copy(bytes.begin(), bytes.end(), r.b.begin());
    return r;
}

inline bool has_houses(const BD_Chin& r) { return !get_str(r, chart::house(1).animal()).empty(); }

inline std::int16_t natal_call(const Moment& m, const Place& p, int table_year, int passe) {
    Block blk = block_for(m, p);
    const LunarTable table = lunar_table_of(table_year);
    const Text name = text("DUPONT"), prenom = text("JEAN");
    char lng = p.letter, lat = 'N';
    std::int32_t result = 0;
    return VorpaneChin_M1B_DLL(blk.data(), table.data(), 42, name.data(), prenom.data(), &lng, &lat,
                               passe, &result);
}

// The forecast for the local time `when` with the offset of `when`, at the place of birth,
// through the entry point (which also writes the report), or through the driver without the
// report, which is all a check of the forecast's own values needs.
inline std::int16_t forecast_call(const Moment& birth, const Place& p, const Moment& when,
                                  int table_year, int passe, bool report = true) {
    Block blk = block_for(birth, p);
    put_word(blk, VELDA_BLK_OFFSET_HOURS, when.off_h);
    put_word(blk, VELDA_BLK_OFFSET_MINUTES, when.off_m);
    const LunarTable table = lunar_table_of(table_year);
    const Text name = text("DUPONT"), prenom = text("JEAN");
    char lng = p.letter, lat = 'N';
    std::int32_t result = 0;
    if (!report) {
        CallerData in{blk.data(), table.data(), 42, {}, {}, lng, lat, passe};
        in.name.assign({name.data(), name.size()});
        in.prenom.assign({prenom.data(), prenom.size()});
        const std::int16_t code = forecast_date_driver(
            in, false,
            CivilDateTime{static_cast<std::uint16_t>(when.year), static_cast<std::uint16_t>(when.month),
                          static_cast<std::uint16_t>(when.day), static_cast<std::uint16_t>(when.hour),
                          static_cast<std::uint16_t>(when.minute)});
        return map_result(code);  // as the entry point answers
    }
    return VorpaneChin_M1BPREV2_DLL(blk.data(), table.data(), 42, static_cast<std::uint32_t>(when.day),
                                    static_cast<std::uint32_t>(when.month),
                                    static_cast<std::uint32_t>(when.year),
                                    static_cast<std::uint32_t>(when.hour),
                                    static_cast<std::uint32_t>(when.minute), name.data(),
                                    prenom.data(), &lng, &lat, 0, passe, &result);
}

}  // namespace velda::test
