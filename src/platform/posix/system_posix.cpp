// Current directory, files, rename and the local clock on POSIX systems. Every open is
// non-blocking, so a FIFO or a device under a file's name is refused at once instead of
// waiting for a writer; written files are never reached through a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace velda::platform {

namespace {

std::optional<LocalDateTime> g_fixed_clock;

// A descriptor closed on every way out, its close error ignored (reads only).
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes and reports the outcome, as a written file needs.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        if (injected_failure(FileOp::close)) {
            ::close(fd);
            return false;
        }
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

int open_file(const std::string& path, int flags, mode_t mode = 0) {
    if (injected_failure(FileOp::open)) {
        errno = EIO;
        return -1;
    }
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool write_all(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        if (injected_failure(FileOp::write)) return false;
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::uint32_t process_number() { return static_cast<std::uint32_t>(::getpid()); }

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
        if (errno == ENOENT || errno == ENOTDIR) return r;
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
    // One byte past the limit tells whether the file goes on. Asking one byte more than the
    // size the file had: once that size is read, a short read is the end of the file.
    const std::size_t want = limit + 1;
    const std::size_t hint = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    r.bytes.resize(hint < want ? hint + 1 : want);
    std::size_t got = 0;
    for (;;) {
        if (got == r.bytes.size()) {
            if (got == want) break;
            r.bytes.resize(std::min(want, got * 2));
        }
        if (injected_failure(FileOp::read)) throw IoError("cannot read " + path);
        const ssize_t n = ::read(fd.get(), r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw IoError("cannot read " + path);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got < r.bytes.size() && got >= hint) break;
    }
    r.more = got > limit;
    r.bytes.resize(std::min(got, limit));
    return r;
}

void write_in_place(const std::string& path, std::string_view text) {
    const int raw = open_file(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (raw < 0) throw IoError("cannot create " + path);
    Fd fd(raw);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw IoError("not a regular file: " + path);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    bool ok = write_all(fd.get(), bytes, text.size());
    // Cutting an existing file to its new length costs far less than truncating it on open;
    // a file no longer than the new text needs no cut at all.
    const auto size = static_cast<off_t>(text.size());
    ok = ok && !injected_failure(FileOp::write) &&
         (st.st_size <= size || ::ftruncate(fd.get(), size) == 0);
    ok = fd.close() && ok;
    if (!ok) throw IoError("cannot write " + path);
}

void replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                  Target target) {
    struct stat st {};
    if (target == Target::unknown && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISLNK(st.st_mode))
        throw IoError("not a regular file: " + path);
    // The temporary sits beside the target so that the rename stays within one file system;
    // an exclusive creation never opens a file that is already there, link or not.
    std::string tmp;
    int raw = -1;
    for (unsigned attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        tmp = temporary_name(path, attempt);
        raw = open_file(tmp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) throw IoError("cannot create a temporary file for " + path);
    Fd fd(raw);
    bool ok = write_all(fd.get(), bytes, size);
    ok = fd.close() && ok;
    if (!ok || !rename_replace(tmp, path)) {
        ::unlink(tmp.c_str());
        throw IoError("cannot write " + path);
    }
}

bool rename_replace(const std::string& from, const std::string& to) {
    if (injected_failure(FileOp::rename)) return false;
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
