// A second program writing a person's files, for the tests of what the files go through when
// writers run side by side or are killed: calls one entry point `rounds` times (0: until it is
// killed) in the current folder and exits with the number of calls that did not return 0.
//
//     velda_file_writer natal|forecast <person> <birth year> <rounds>
//
// It prints its process number first, so that a test sees which number it ran under.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host_calls.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    if (argc != 5 || (std::strcmp(argv[1], "natal") != 0 && std::strcmp(argv[1], "forecast") != 0)) {
        std::fprintf(stderr, "usage: %s natal|forecast <person> <birth year> <rounds>\n", argv[0]);
        return 125;
    }
    const bool natal = std::strcmp(argv[1], "natal") == 0;
    velda::test::HostCall call;
    call.person = std::atoi(argv[2]);
    velda::test::put_word(call.block, VELDA_BLK_YEAR, std::atoi(argv[3]));
    const long rounds = std::atol(argv[4]);
#if defined(_WIN32)
    std::printf("%lu\n", static_cast<unsigned long>(GetCurrentProcessId()));
#else
    std::printf("%ld\n", static_cast<long>(::getpid()));
#endif
    std::fflush(stdout);
    const auto table = velda::test::lunar_table_of(natal ? std::atoi(argv[3]) : 2024);
    int failures = 0;
    for (long i = 0; rounds == 0 || i < rounds; ++i) {
        const velda::test::HostCall fresh = call;
        velda::test::HostCall c = fresh;
        const std::int16_t code = natal ? c.natal(table)
                                        : c.forecast(table, 14 + static_cast<int>(i % 2) * 6, 2, 2024, 9, 5);
        if (code != 0) {
            std::fprintf(stderr, "call %ld returned %d\n", i, code);
            if (failures < 100) ++failures;
        }
    }
    return failures;
}
