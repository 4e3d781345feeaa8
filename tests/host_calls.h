// A real person's calls as a host makes them, for the tests of what the files go through: a
// natal chart (Beijing, 15 June 1984 at 10:30) and forecasts of it for given dates, with the
// settings files a host keeps in its folder.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_block.h"
#include "lunar_fixture.h"
#include "test_support.h"
#include "veldalibd.h"

namespace velda::test {

inline void write_host_settings(int methode = 1) {
    write_text("THM.INI", "[CHINOIS]\r\nHEURE_DU_RAT=1\r\nNIVEAU=1\r\nLGV=1\r\nMETHODE=" +
                              std::to_string(methode) + "\r\nSYSTEME=PEKIN\r\n");
    write_text("TMP.INI", "[ANALYSES]\r\nLangue=33\r\n");
}

struct HostCall {
    Block block = block_of({.day = 15, .month = 6, .year = 1984, .sex = 0, .offset_hours = -8,
                            .zone = 0, .hour = 10, .minute = 30, .lat_degrees = 39,
                            .lat_minutes = 54, .lng_degrees = 116, .lng_minutes = 23},
                           /*patterned=*/true);
    std::int32_t person = 42;
    Text name = text("ZHANG");
    Text prenom = text("WEI");
    char lng = 'E';
    char lat = 'N';
    std::int32_t result = -12345;

    std::int16_t natal() { return natal(lunar_table_of(get_word(VELDA_BLK_YEAR))); }
    std::int16_t natal(const LunarTable& table) {
        return VorpaneChin_M1B_DLL(block.data(), table.data(), person, name.data(), prenom.data(),
                                   &lng, &lat, 1, &result);
    }
    std::int16_t forecast(int day, int month, int year, int hour, int minute) {
        return forecast(lunar_table_of(year), day, month, year, hour, minute);
    }
    std::int16_t forecast(const LunarTable& table, int day, int month, int year, int hour,
                          int minute) {
        return VorpaneChin_M1BPREV2_DLL(block.data(), table.data(), person,
                                        static_cast<std::uint32_t>(day),
                                        static_cast<std::uint32_t>(month),
                                        static_cast<std::uint32_t>(year),
                                        static_cast<std::uint32_t>(hour),
                                        static_cast<std::uint32_t>(minute), name.data(),
                                        prenom.data(), &lng, &lat, 0, 1, &result);
    }
    int get_word(int offset) const { return word(block, offset); }
};

// Every regular file of the current folder with its bytes.
inline std::map<std::string, std::vector<std::uint8_t>> folder_files() {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& e : std::filesystem::directory_iterator("."))
        if (e.is_regular_file()) files[e.path().filename().string()] = read_bytes(e.path());
    return files;
}

inline void restore_folder(const std::map<std::string, std::vector<std::uint8_t>>& files) {
    std::vector<std::filesystem::path> present;
    for (const auto& e : std::filesystem::directory_iterator(".")) present.push_back(e.path());
    for (const auto& p : present) std::filesystem::remove_all(p);
    for (const auto& [name, bytes] : files) write_text(name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace velda::test
