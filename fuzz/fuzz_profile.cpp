// Any bytes as a profile file: reading and writing keys must neither crash nor lose the file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velda::fuzz::WorkFolder folder("profile");
    velda::fuzz::Inside inside(folder);
    const std::string path = "fuzz_profile.ini";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    using namespace velda::platform;
    (void)profile_read(path, "CHINOIS", "METHODE", "1");
    profile_write(path, "Bonnes", "KB3", "12 45");
    profile_write(path, "CHINOIS", "METHODE", "3");
    if (profile_read(path, "CHINOIS", "METHODE", "x") != "3") __builtin_trap();
    if (profile_read(path, "bonnes", "kb3", "x") != "12 45") __builtin_trap();
    return 0;
}
