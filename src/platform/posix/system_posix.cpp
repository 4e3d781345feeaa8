// Current directory, files, rename and the local clock on POSIX systems. Every open is
// non-blocking, so a FIFO or a device under a file's name is refused at once instead of
// waiting for a writer; written files are never reached through a link.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/random.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_DIRECTORY
#define O_DIRECTORY 0
#endif

namespace velda::platform {

namespace {

std::optional<LocalDateTime> g_fixed_clock;

// A descriptor closed on every way out. A written file's data are checked by flushing them,
// not by its close, which comes after the rename.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

int open_at(int folder, const std::string& path, int flags, mode_t mode = 0) {
    if (injected_failure(FileOp::open, path)) {
        errno = injected_error() ? injected_error() : EIO;
        return -1;
    }
    int fd;
    do fd = ::openat(folder, path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int open_file(const std::string& path, int flags, mode_t mode = 0) {
    return open_at(AT_FDCWD, path, flags, mode);
}

bool write_all(int fd, const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        if (injected_failure(FileOp::write, path)) {
            errno = injected_error() ? injected_error() : EIO;
            return false;
        }
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool flush_data(int fd, const std::string& path) {
    if (injected_failure(FileOp::flush, path)) return false;
#if defined(__linux__)
    // The data and the size that reading them needs; the times can wait.
    return ::fdatasync(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// The folder part of a path ("." for a bare name).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// After a rename the new name is on the disk only once the folder is. A folder that cannot be
// opened or flushed (some file systems refuse) leaves the file in place all the same: the
// outcome does not change the call's.
void flush_folder(const std::string& path) noexcept {
    try {
        const std::string folder = folder_of(path);
        if (injected_failure(FileOp::flush_folder, folder)) return;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        (void)::fsync(fd);
        ::close(fd);
    } catch (...) {
        // Memory ran out for the folder's name: the file is in place all the same.
    }
}

// A writer holds a lock on its temporary from just after creating it until it has renamed it:
// whoever finds the temporary and cannot take that lock leaves it alone.
bool hold_lock(int fd) {
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// Removes the temporaries that killed writers left in the folder of `path`, when it is due
// (see kStaleTemporarySeconds), or at once when `blocked`.
void remove_stale_temporaries(const std::string& path, bool blocked) {
    // Known by the name it is reached by: a folder reached by two names is searched twice as
    // often, which costs less than looking at it at every write.
    const std::string folder = folder_of(path);
    if (!leftover_search_due(folder, blocked)) return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dfd = ::dirfd(dir);
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    while (const dirent* e = ::readdir(dir)) {
        std::string_view target;
        std::uint32_t process = 0;
        std::size_t digits = 0;
        if (!parse_temporary(e->d_name, target, process, digits) || held_temporary(e->d_name))
            continue;
        struct stat st {};
        // The names of earlier versions say less: only beside the file they stand for.
        if (digits < 16 &&
            ::fstatat(dfd, std::string(target).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const long long age = static_cast<long long>(now - st.st_mtime);
        if (!stale_temporary(process, age)) continue;
        const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Removed under the lock, so that no writer can take it in between. Where the system
        // has no such locks, only its age tells.
        const bool locked = hold_lock(fd);
        const bool unlockable = !locked && errno != EWOULDBLOCK;
        struct stat held {};
        if ((locked || (unlockable && age > kStaleTemporarySeconds)) && ::fstat(fd, &held) == 0 &&
            S_ISREG(held.st_mode) && held.st_ino == st.st_ino && held.st_dev == st.st_dev)
            (void)::unlinkat(dfd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

bool disk_full(int error) { return error == ENOSPC || error == EDQUOT; }

// A temporary of its own beside `path`, created exclusively (never a file that is already
// there, link or not) for its owner alone. A durable file's is locked until it is renamed, so
// that no other writer takes it for a killed writer's: without waiting, as another program
// may hold a lock on it as long as it likes; then another name.
int create_temporary(const std::string& path, bool durable, std::string& tmp) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        tmp = temporary_name(path, draw_temporary(attempt));
        const int fd = open_file(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        temporary_stage(TemporaryStage::created, tmp);
        if (!durable) return fd;
        // One who found it an instant before the lock was held may have removed it: then
        // another name too. Where the system has no such locks, nobody removes it in that
        // instant but by its age.
        const bool held = hold_lock(fd) || errno != EWOULDBLOCK;
        struct stat own {};
        if (held && ::fstat(fd, &own) == 0 && own.st_nlink > 0) {
            temporary_stage(TemporaryStage::locked, tmp);
            return fd;
        }
        (void)::unlink(tmp.c_str());
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// One attempt at the write: true when done; false with errno when the disk is full, so that
// it may be tried again; any other failure throws.
bool try_replace(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                 bool durable) {
    std::string tmp;
    const int raw = create_temporary(path, durable, tmp);
    if (raw < 0) {
        if (disk_full(errno)) return false;
        throw IoError("cannot create a temporary file for " + path);
    }
    Fd fd(raw);
    try {
        hold_temporary(tmp);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    errno = 0;
    const bool ok = write_all(fd.get(), tmp, bytes, size) && (!durable || flush_data(fd.get(), tmp));
    const int error = errno;
    if (!ok || !rename_replace(tmp, path)) {
        ::unlink(tmp.c_str());
        release_temporary(tmp);
        if (!ok && disk_full(error)) {
            errno = error;
            return false;
        }
        throw IoError("cannot write " + path);
    }
    release_temporary(tmp);
    return true;
}

// Replaces `path` by way of a temporary of its own (see replace_file); `durable` flushes the
// data before the rename and the folder after it. The temporary sits beside the target so that
// the rename stays within one file system.
void replace(const std::string& path, const std::uint8_t* bytes, std::size_t size, Target target,
             bool durable, bool refuse_link) {
    struct stat st {};
    if (target == Target::unknown && ::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode) && refuse_link) throw IoError("a link: " + path);
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            throw IoError("not a regular file: " + path);
    }
    remove_stale_temporaries(path, /*blocked=*/false);
    if (!try_replace(path, bytes, size, durable)) {
        // A full disk: a killed writer's leftover may hold the room; once more without it.
        remove_stale_temporaries(path, /*blocked=*/true);
        if (!try_replace(path, bytes, size, durable)) throw IoError("the disk is full: " + path);
    }
    if (durable) flush_folder(path);
}

}  // namespace

std::uint32_t process_number() { return static_cast<std::uint32_t>(::getpid()); }

bool process_alive(std::uint32_t process) {
    if (process == 0 || process > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max()))
        return false;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

std::uint64_t random_number() {
    std::uint64_t v = 0;
#if defined(__linux__)
    if (::getrandom(&v, sizeof v, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof v)) return v;
#endif
    if (const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC); fd >= 0) {
        const bool got = ::read(fd, &v, sizeof v) == static_cast<ssize_t>(sizeof v);
        ::close(fd);
        if (got) return v;
    }
    // No source at all: the clock, the process and a count still differ between runs.
    static std::uint64_t count = 0;
    const auto t = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return (t * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++count;
}

std::string current_directory() {
    std::string buf(256, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20))
            throw IoError("cannot read the current directory");
        buf.resize(buf.size() * 2);
    }
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
}

bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

ReadResult read_file(const std::string& path, std::size_t limit) {
    ReadResult r;
    const int raw = open_file(path, O_RDONLY | O_NONBLOCK);
    if (raw < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            struct stat name {};
            r.linked = ::lstat(path.c_str(), &name) == 0 && S_ISLNK(name.st_mode);  // dangling
            return r;
        }
        if (errno == ENXIO) {  // a socket
            r.kind = FileKind::other;
            return r;
        }
        throw IoError("cannot open " + path);
    }
    Fd fd(raw);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw IoError("cannot open " + path);
    if (!S_ISREG(st.st_mode)) {
        r.kind = FileKind::other;
        return r;
    }
    r.kind = FileKind::regular;
    struct stat name {};
    r.linked = st.st_nlink > 1 || (::lstat(path.c_str(), &name) == 0 && S_ISLNK(name.st_mode));
    read_up_to(r, path, limit, st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0,
               [&](std::uint8_t* at, std::size_t room) -> std::ptrdiff_t {
                   for (;;) {
                       const ssize_t n = ::read(fd.get(), at, room);
                       if (n >= 0 || errno != EINTR) return n;
                   }
               });
    return r;
}

void write_text_file(const std::string& path, std::string_view text) {
    replace(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), Target::unknown,
            /*durable=*/false, /*refuse_link=*/true);
}

void replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                  Target target) {
    replace(path, bytes, size, target, /*durable=*/true, /*refuse_link=*/false);
}

bool rename_replace(const std::string& from, const std::string& to) {
    if (injected_failure(FileOp::rename, to)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

LocalDateTime local_now() {
    if (g_fixed_clock) return *g_fixed_clock;
    std::time_t now = std::time(nullptr);
    std::tm tm {};
    ::localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

void set_clock_for_testing(std::optional<LocalDateTime> t) { g_fixed_clock = t; }

}  // namespace velda::platform
