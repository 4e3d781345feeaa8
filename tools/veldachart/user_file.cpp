#include "user_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "app.h"

namespace veldachart {

namespace fs = std::filesystem;

namespace {

constexpr char kTempEnd[] = ".veldachart-tmp";

// The descriptor a name of the process's own descriptors gives ("/dev/stdout", "/dev/fd/3",
// "/proc/self/fd/3"), or -1. Its link names what the descriptor was opened on, or nothing a path
// can reach (a pipe), so the descriptor itself is written.
int descriptor_named(const fs::path& p) {
    const std::string s = p.string();
    if (s == "/dev/stdin") return STDIN_FILENO;
    if (s == "/dev/stdout") return STDOUT_FILENO;
    if (s == "/dev/stderr") return STDERR_FILENO;
    for (const std::string& head : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                   "/proc/" + std::to_string(getpid()) + "/fd/"}) {
        if (s.size() <= head.size() || s.size() > head.size() + 9 || s.compare(0, head.size(), head) != 0) continue;
        int n = 0;
        for (std::size_t i = head.size(); i < s.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
            n = n * 10 + (s[i] - '0');
        }
        return n;
    }
    return -1;
}

// The file a name stands for: its symbolic links followed (a dangling one to the name it gives),
// up to a name of one of the process's own descriptors, which `fd` then gives.
fs::path followed(fs::path p, int& fd) {
    fd = -1;
    for (int depth = 0; depth < 40; ++depth) {
        p = p.lexically_normal();
        if ((fd = descriptor_named(p)) >= 0) return p;
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return p;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

// ".<name>.<16 hex>.veldachart-tmp": a temporary of `name`'s writer.
bool is_temp_of(const std::string& entry, const std::string& name) {
    const std::size_t head = name.size() + 2, end = sizeof kTempEnd - 1;
    if (entry.size() != head + 16 + end || entry[0] != '.' || entry.compare(1, name.size(), name) != 0 ||
        entry[head - 1] != '.' || entry.compare(head + 16, end, kTempEnd) != 0)
        return false;
    for (std::size_t i = head; i < head + 16; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(entry[i])) || std::isupper(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

// The temporaries of `target` that no living writer holds: a killed writer's.
void clear_leftovers(const fs::path& target) {
    std::error_code ec;
    const std::string name = target.filename().string();
    for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (!is_temp_of(p.filename().string(), name)) continue;
        const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lock_own(fd, p)) ::unlink(p.c_str());
        ::close(fd);
    }
}

}  // namespace

int own_descriptor(const std::string& name) {
    int fd = -1;
    std::error_code ec;
    followed(fs::absolute(name, ec), fd);
    return fd;
}

bool lock_own(int fd, const fs::path& path, bool owner) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && (!owner || errno == EWOULDBLOCK || errno == EINTR)) return false;
    struct stat mine {}, named {};
    return ::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
           mine.st_ino == named.st_ino;
}

std::string access_refusal(const std::filesystem::path& path, int mode) {
    if (access(path.c_str(), mode) == 0) return {};
    const int error = errno;
    if (error == EACCES || error == EPERM) return "no permission";
    if (error == EROFS) return "read-only file system";
    std::string why = std::strerror(error);
    if (!why.empty()) why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    return why;
}

void check_output_file(const std::string& name, const std::string& option, const fs::path& made_folder) {
    if (const int fd = own_descriptor(name); fd >= 0) {
        if (::fcntl(fd, F_GETFD) < 0) throw Failure{kExitFolder, option + ": cannot write " + name + ": " + std::strerror(EBADF)};
        return;
    }
    std::error_code ec;
    // Without a trailing separator, so that "dir/" and "dir" name the same thing.
    fs::path p = fs::absolute(name, ec).lexically_normal();
    if (!p.has_filename()) p = p.parent_path();
    const auto st = fs::status(p, ec);
    const fs::path parent = p.parent_path();
    auto refused = [&](const std::string& why) { return Failure{kExitUsage, option + ": cannot write " + name + " (" + why + ")"}; };
    if (!made_folder.empty() && parent == made_folder && !fs::exists(made_folder, ec)) return;
    if (fs::is_directory(st)) throw refused("it is a folder");
    // "x/" names a folder: as a file it cannot be made.
    if (!fs::exists(st) && !name.empty() && name.back() == '/') throw refused("a name ending in / is a folder, and " + p.string() + " is not there");
    if (!fs::exists(st) && !fs::is_directory(parent, ec)) {
        // The nearest of its folders that is there: a file there is no folder.
        fs::path there = parent;
        while (there.has_relative_path() && !fs::exists(fs::symlink_status(there, ec))) there = there.parent_path();
        if (fs::exists(there, ec) && !fs::is_directory(there, ec)) throw refused(there.string() + " is not a folder");
        throw refused("its folder " + parent.string() + " is not there");
    }
    std::string why = fs::exists(st) ? access_refusal(p, W_OK) : std::string();
    // A regular file or a new name is replaced through a temporary beside it.
    if (why.empty() && (fs::is_regular_file(fs::symlink_status(p, ec)) || !fs::exists(st)))
        if (const std::string folder_why = access_refusal(parent, W_OK | X_OK); !folder_why.empty())
            why = "its folder cannot be written: " + folder_why;
    if (!why.empty()) throw Failure{kExitFolder, option + ": cannot write " + name + " (" + why + ")"};
}

void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

UserFile::UserFile(const fs::path& path, const std::string& option, const std::string& shown)
    : option_(option), shown_(shown) {
    int own = -1;
    target_ = followed(fs::absolute(path), own);
    if (own >= 0) {
        // Written where the descriptor points, appending as it was opened to; what the process
        // printed before goes first.
        std::fflush(nullptr);
        fd_ = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) fail(errno == EINVAL ? EBADF : errno);
        return;
    }
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) fail(EISDIR);
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) fail(errno);
        return;
    }
    clear_leftovers(target_);
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed() ^ static_cast<std::uint64_t>(getpid()));
    for (int attempt = 0; attempt < 32 && fd_ < 0; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, ".%016llx%s", static_cast<unsigned long long>(random()), kTempEnd);
        temp_ = target_.parent_path() / ("." + target_.filename().string() + name);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0 && errno != EEXIST) break;
        if (fd_ >= 0 && !lock_own(fd_, temp_, true)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0) {
        const int error = errno;
        temp_.clear();
        fail(error);
    }
}

UserFile::~UserFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty() && !committed_) ::unlink(temp_.c_str());
}

void UserFile::write(const char* bytes, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
        const ssize_t n = ::write(fd_, bytes + at, size - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(n < 0 ? errno : ENOSPC);
        at += static_cast<std::size_t>(n);
    }
}

void UserFile::commit() {
    const int fd = fd_;
    fd_ = -1;
    if (temp_.empty()) {
        if (::close(fd) != 0) fail(errno);
        committed_ = true;
        return;
    }
    // The mode a new file gets; the temporary's own is private while it is written.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail(error);
    }
    // The lock goes with the close: the rename must come before it.
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::close(fd);
        fail(error);
    }
    committed_ = true;
    ::close(fd);
    sync_folder(target_.parent_path());
}

void UserFile::fail(int error) const { throw Failure{kExitFolder, option_ + ": cannot write " + shown_ + ": " + std::strerror(error)}; }

void write_user_file(const fs::path& path, const std::string& bytes, const std::string& option, const std::string& shown) {
    UserFile f(path, option, shown);
    f.write(bytes);
    f.commit();
}

}  // namespace veldachart
