// What the library needs of the operating system: the current directory, private-profile
// (INI) files, plain files and the local clock. One interface, a POSIX and a Win32 backend.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/date_time.h"

namespace velda {

// An input/output failure: a file could not be created, opened, read or written. It ends the
// call; the entry points turn it into VELDA_IO_ERROR and never let it reach the host.
struct IoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace platform {

// ---- current directory and paths ----
std::string current_directory();
inline constexpr char kPathSeparator =
#if defined(_WIN32)
    '\\';
#else
    '/';
#endif
// The current directory, the separator and a file name.
std::string in_current_directory(std::string_view name);
bool file_exists(const std::string& path);

// ---- reading ----
// No profile file a host keeps comes near this; one that is larger is refused rather than
// read into memory.
inline constexpr std::size_t kProfileMaxBytes = std::size_t{1} << 20;

enum class FileKind { missing, regular, other };

struct ReadResult {
    FileKind kind = FileKind::missing;
    std::vector<std::uint8_t> bytes;  // at most the limit asked for
    bool more = false;                // the file holds more than the limit
    bool linked = false;              // a symbolic link, or a file with other names too
};

// Reads at most `limit` bytes of a regular file, without blocking on a special file (which is
// reported as FileKind::other and not read). Throws IoError when an existing name cannot be
// opened or read.
ReadResult read_file(const std::string& path, std::size_t limit);

// Reads the first `size` bytes; nullopt when the file is missing or shorter. Throws IoError
// when the name is not a regular file or cannot be read.
std::optional<std::vector<std::uint8_t>> read_prefix(const std::string& path, std::size_t size);

// ---- private-profile files ----
// One profile file, read once: every read is answered from what was read, and writes are
// gathered in memory and reach the file in one commit. On Windows the reads and writes go
// through the system's profile functions, which define what such a file holds.
class Profile {
public:
    // Reads the file. A missing file or one that is not a regular file reads as empty (see
    // kind()). Throws IoError when it cannot be read or is larger than kProfileMaxBytes.
    explicit Profile(std::string path);
    // The same, from what read_file(path, kProfileMaxBytes) gave.
    Profile(std::string path, ReadResult read);
    ~Profile();
    Profile(Profile&&) noexcept;
    Profile& operator=(Profile&&) noexcept;

    FileKind kind() const;
    // The value of key in section; `fallback` when the section or key is missing. The value
    // is cut to buffer_size - 1 characters, as a fixed buffer would.
    std::string read(std::string_view section, std::string_view key, std::string_view fallback,
                     std::size_t buffer_size = 80) const;
    // key = value in section, creating what is missing; a text ends at its first zero byte.
    void write(std::string_view section, std::string_view key, std::string_view value);
    // Puts everything the commit needs in place: in memory, or on Windows in a temporary file
    // written through the system's functions. Throws IoError when the new content would be
    // larger than kProfileMaxBytes (a file this library could then no longer read) or that
    // temporary cannot be written, and std::bad_alloc when memory runs out.
    void prepare();
    // Writes the file: the whole new content replaces the old one at once. False on failure,
    // which leaves the old file as it was. Nothing is thrown.
    bool commit() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One read or one write of a profile file, for callers that need no more.
std::string profile_read(const std::string& path, std::string_view section, std::string_view key,
                         std::string_view fallback, std::size_t buffer_size = 80);
// False on failure.
bool profile_write(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value);

// ---- writing ----
// Writes `bytes` as the whole content of a text file (a trace): replaced as replace_file does,
// so that a reader sees the old text or the new one and another name linked to the same file
// keeps its content, but not flushed to the disk, which a trace does not need. A symbolic
// link or a special file of that name is refused. Throws IoError.
void write_text_file(const std::string& path, std::string_view bytes);

// What a caller knows of the name a file replaces.
enum class Target {
    unknown,
    // Read by this call, and found a regular file (or nothing there): not looked at again.
    examined,
};

// Replaces the file with exactly `bytes`: written to a temporary file of its own, created
// exclusively in the same folder under a name no other run draws, flushed to the disk and
// renamed over the target, after which the folder itself is flushed (where the system allows
// it), so that a failure, a killed process or a lost power leaves the previous file or the new
// one, whole, and two writers never share a temporary. A target name held by something other
// than a regular file or a link is refused. Throws IoError.
void replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                  Target target = Target::unknown);
// The same, false instead of an exception.
bool try_replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                      Target target = Target::unknown) noexcept;

// The temporary a writer of `path` creates: `<path>.<process>-<draw>.velda-tmp`, the draw being
// 16 hexadecimal digits of a random number, so that a later run with the same process number
// (pid 1 in a container) never meets the names an earlier one left, and the ending the
// library's own, so that no other program's file is taken for one. It is created readable and
// writable by its owner only, and (POSIX) locked without waiting: another program that holds a
// lock on it makes the writer take another name.
inline constexpr std::string_view kTemporarySuffix = ".velda-tmp";
std::string temporary_name(const std::string& path, std::uint64_t draw);
// Whether `name` (a file name without folder) is a writer's temporary, of which file (`target`,
// a name in the same folder) and of which process. `draw_digits` is the length of its last
// part: 16 as drawn now, fewer for the counted names of earlier versions.
bool parse_temporary(std::string_view name, std::string_view& target, std::uint32_t& process,
                     std::size_t& draw_digits);

// A temporary left by a writer that was killed is removed by a later writer in the same folder
// that finds it: one older than this, or whose process is gone (or bears the finder's own
// number, which no other live writer can), and that no live writer holds open. A process
// searches a folder at its first write there, then at most once a minute, so that a folder of
// many files is not read at every call; and at once when a write finds the disk full, so that a
// killed writer's leftover never keeps a later one from its room.
inline constexpr long kStaleTemporarySeconds = 300;
inline constexpr long kLeftoverSearchSeconds = 60;

// Renames `from` over `to`, replacing it; false on failure.
bool rename_replace(const std::string& from, const std::string& to);

// ---- test seam ----
// Makes file operations fail as a failing disk would: the operation of kind `op` numbered
// `nth` (from 0, counted since the last reset) fails. `flush` puts a file's data on the disk,
// `flush_folder` a folder's names.
enum class FileOp { open, read, write, close, rename, flush, flush_folder, count_ };
// `error` is the system's error code the failure gives where it has one (POSIX errno; 0: an
// input/output error); ENOSPC is a full disk.
void fail_file_operation(FileOp op, int nth, int error = 0);
// Clears the failure, the counts, the record and the memory of the folders searched for
// leftovers.
void reset_file_operations();
int file_operation_count(FileOp op);
// Called by the backends before each operation: true when this one must fail.
bool injected_failure(FileOp op, std::string_view path = {});
struct FileOpRecord {
    FileOp op;
    std::string path;
};
// Keeps every operation from now on, with the name it concerned, in order, until the next
// reset.
void record_file_operations();
const std::vector<FileOpRecord>& file_operations();
// The random part of the temporaries' names, while set: `first` for a writer's first
// temporary, one more for each further one it must try; nullopt gives the random ones back.
void fix_temporary_draws(std::optional<std::uint64_t> first);
// Called by a writer with its temporary's name once it has created it, and (durable files on
// POSIX) once it has locked it; nullptr to stop.
enum class TemporaryStage { created, locked };
using TemporaryHook = void (*)(TemporaryStage, const std::string& tmp);
void on_temporary_for_testing(TemporaryHook hook);

// ---- local clock ----
// The clock's date and time as the civil value the drivers compute with.
using LocalDateTime = CivilDateTime;
LocalDateTime local_now();
// Tests fix the clock; nullopt gives the real one back.
void set_clock_for_testing(std::optional<LocalDateTime> t);

}  // namespace platform
}  // namespace velda
