// What the shared file code asks of each backend, and the read loop both share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace velda::platform {

// A number that no other running process shares.
std::uint32_t process_number();
// Whether a process of that number runs; true when the system cannot tell.
bool process_alive(std::uint32_t process);
// A random number from the system's source.
std::uint64_t random_number();

// The random part of the name of a writer's `attempt`-th temporary (from 0).
std::uint64_t draw_temporary(int attempt);
// Whether the folder that `key` names is to be searched for leftovers now (see
// kLeftoverSearchSeconds).
// `now_anyway`: a write is blocked (the disk is full), so that a killed writer's leftover
// taking up its room is removed at once.
bool leftover_search_due(const std::string& key, bool now_anyway = false);
// The error code an injected failure gives (0: an input/output error).
int injected_error();
// Where a writer is with its temporary, for the test seam's hook.
void temporary_stage(TemporaryStage stage, const std::string& tmp);
// This process's own temporaries, from their creation until they are renamed or removed:
// never taken for a killed writer's, though they bear this process's number.
void hold_temporary(const std::string& path);
void release_temporary(const std::string& path);
bool held_temporary(std::string_view name);  // a name without folder
// Whether a temporary found of that process and age (seconds since it was last written) may
// be a killed writer's; the caller still makes sure no live writer holds it.
bool stale_temporary(std::uint32_t process, long long age_seconds);

// Reads the rest of a file into r.bytes: at most limit + 1 bytes, starting from `hint`, the
// size the file had. `read_some(at, room)` reads at most `room` bytes to `at` and returns how
// many, 0 at the end, or -1 on failure (then IoError). Once the size the file had is read, a
// short read is its end: a second read to see it is not needed.
template <class ReadSome>
void read_up_to(ReadResult& r, const std::string& path, std::size_t limit, std::size_t hint,
                ReadSome&& read_some) {
    const std::size_t want = limit + 1;
    r.bytes.resize(hint < want ? hint + 1 : want);
    std::size_t got = 0;
    for (;;) {
        if (got == r.bytes.size()) {
            if (got == want) break;
            r.bytes.resize(std::min(want, got * 2));
        }
        if (injected_failure(FileOp::read, path)) throw IoError("cannot read " + path);
        const std::ptrdiff_t n = read_some(r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0) throw IoError("cannot read " + path);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got < r.bytes.size() && got >= hint) break;
    }
    r.more = got > limit;
    r.bytes.resize(std::min(got, limit));
}

}  // namespace velda::platform
