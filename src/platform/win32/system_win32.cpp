// The Win32 backend: the real Windows functions for the profile files, the current directory,
// the files and the local clock.
#define _CRT_RAND_S  // rand_s, the system's random source
#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/profile_text.h"

namespace velda::platform {

namespace {

std::optional<LocalDateTime> g_fixed_clock;

// The profile functions look for a bare file name in the Windows folder; a name relative to
// the current folder needs a folder part.
std::string profile_path(const std::string& path) {
    if (path.find_first_of("\\/:") != std::string::npos) return path;
    return ".\\" + path;
}

// The system's profile functions take a name whose full path is shorter than MAX_PATH (a longer
// one is cut, and the cut name read or written): a longer one is read and written by the
// same rules here.
bool fits_profile_functions(const std::string& path) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(profile_path(path).c_str(), MAX_PATH, full, nullptr);
    return n > 0 && n < MAX_PATH;
}

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    void reset(HANDLE h) {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = h;
    }
    bool close(const std::string& path) {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        if (injected_failure(FileOp::close, path)) {
            CloseHandle(h);
            return false;
        }
        return CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

HANDLE open_file(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                 DWORD flags) {
    if (injected_failure(FileOp::open, path)) {
        SetLastError(ERROR_WRITE_FAULT);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// A file on disk, not a folder, pipe or device.
bool regular(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool write_all(HANDLE h, const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        if (injected_failure(FileOp::write, path)) return false;
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD n = 0;
        if (!WriteFile(h, bytes, chunk, &n, nullptr) || n == 0) return false;
        bytes += n;
        size -= n;
    }
    return true;
}

bool flush_data(HANDLE h, const std::string& path) {
    return !injected_failure(FileOp::flush, path) && FlushFileBuffers(h) != 0;
}

std::string folder_part(const std::string& path) {
    const std::size_t sep = path.find_last_of("\\/:");
    return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

long long age_seconds(const FILETIME& written) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                      t.dwLowDateTime);
    };
    return (ticks(now) - ticks(written)) / 10000000;
}

// Removes the stale temporaries among the names of `folder` that match `pattern`.
void remove_stale_matching(const std::string& folder, const char* pattern) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::string_view target;
        std::uint32_t process = 0;
        std::size_t digits = 0;
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            !parse_temporary(found.cFileName, target, process, digits) ||
            held_temporary(found.cFileName) ||
            !stale_temporary(process, age_seconds(found.ftLastWriteTime)))
            continue;
        // The names of earlier versions say less: only beside the file they stand for.
        if (digits < 16 &&
            GetFileAttributesA((folder + std::string(target)).c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        (void)DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

// Removes the temporaries that killed writers left in the folder of `path`, when it is due
// (see kStaleTemporarySeconds). A live writer holds its temporary open without sharing it, so
// that it cannot be removed.
void remove_stale_temporaries(const std::string& path, bool blocked) {
    const std::string folder = folder_part(path);
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(folder.empty() ? "." : folder.c_str(), MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH || !leftover_search_due(std::string(full, n), blocked)) return;
    // The names of this version, then those of earlier ones.
    for (const char* pattern : {"*.velda-tmp", "*.tmp"}) remove_stale_matching(folder, pattern);
}

bool disk_full(DWORD e) { return e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL; }

// A temporary of its own beside `path`, created exclusively and shared with nobody, so that no
// other program can open it, lock it or remove it while it is written. Returns false when the
// disk is full.
bool create_temporary(const std::string& path, std::string& tmp, Handle& h) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        tmp = temporary_name(path, draw_temporary(attempt));
        h.reset(open_file(tmp, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
        if (h.get() != INVALID_HANDLE_VALUE) {
            try {
                hold_temporary(tmp);
            } catch (...) {
                h.reset(INVALID_HANDLE_VALUE);
                DeleteFileA(tmp.c_str());
                throw;
            }
            temporary_stage(TemporaryStage::created, tmp);
            return true;
        }
        const DWORD e = GetLastError();
        if (disk_full(e)) return false;
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) break;
    }
    throw IoError("cannot create a temporary file for " + path);
}

// Another process may hold the target open for an instant (a reader, or a writer renaming its
// own over it): the rename is tried again for a while before it counts as failed.
bool move_over(const std::string& from, const std::string& to, bool durable) {
    if (injected_failure(FileOp::rename, to)) return false;
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    DWORD pause = 1;
    for (int attempt = 0;; ++attempt) {
        if (MoveFileExA(from.c_str(), to.c_str(), flags)) return true;
        const DWORD e = GetLastError();
        if ((e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION &&
             e != ERROR_LOCK_VIOLATION) ||
            attempt == 40)
            return false;
        Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 50);
    }
}

// One attempt at the write: true when done; false when the disk is full, so that it may be
// tried again; any other failure throws.
bool try_replace(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                 bool durable) {
    std::string tmp;
    Handle h;
    if (!create_temporary(path, tmp, h)) return false;
    SetLastError(ERROR_SUCCESS);
    bool ok = write_all(h.get(), tmp, bytes, size) && (!durable || flush_data(h.get(), tmp));
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    ok = h.close(tmp) && ok;
    if (!ok || !move_over(tmp, path, durable)) {
        DeleteFileA(tmp.c_str());
        release_temporary(tmp);
        if (disk_full(error)) return false;
        throw IoError("cannot write " + path);
    }
    release_temporary(tmp);
    return true;
}

void replace(const std::string& path, const std::uint8_t* bytes, std::size_t size, Target target,
             bool durable, bool refuse_link) {
    if (target == Target::unknown) {
        const DWORD attr = GetFileAttributesA(path.c_str());
        if (attr != INVALID_FILE_ATTRIBUTES) {
            if (attr & FILE_ATTRIBUTE_DIRECTORY) throw IoError("not a regular file: " + path);
            if ((attr & FILE_ATTRIBUTE_REPARSE_POINT) && refuse_link)
                throw IoError("a link: " + path);
        }
    }
    remove_stale_temporaries(path, /*blocked=*/false);
    if (!try_replace(path, bytes, size, durable)) {
        // A full disk: a killed writer's leftover may hold the room; once more without it.
        remove_stale_temporaries(path, /*blocked=*/true);
        if (!try_replace(path, bytes, size, durable)) throw IoError("the disk is full: " + path);
    }
}

}  // namespace

std::uint32_t process_number() { return GetCurrentProcessId(); }

bool process_alive(std::uint32_t process) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (!h) return GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool alive = !GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
    CloseHandle(h);
    return alive;
}

std::uint64_t random_number() {
    unsigned int a = 0, b = 0;
    if (rand_s(&a) == 0 && rand_s(&b) == 0) return (static_cast<std::uint64_t>(a) << 32) | b;
    // No source at all: the clock, the process and a count still differ between runs.
    static std::uint64_t count = 0;
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (static_cast<std::uint64_t>(t.QuadPart) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^ ++count;
}

std::string current_directory() {
    DWORD n = GetCurrentDirectoryA(0, nullptr);
    if (n == 0) throw IoError("cannot read the current directory");
    std::string buf(n, '\0');
    n = GetCurrentDirectoryA(static_cast<DWORD>(buf.size()), buf.data());
    if (n == 0 || n >= buf.size()) throw IoError("cannot read the current directory");
    buf.resize(n);
    return buf;
}

bool file_exists(const std::string& path) {
    const DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

ReadResult read_file(const std::string& path, std::size_t limit) {
    ReadResult r;
    // Backup semantics let a folder be opened, so that it is told apart from a locked file.
    Handle h(open_file(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS));
    const DWORD attr = GetFileAttributesA(path.c_str());
    const bool reparse = attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT);
    if (h.get() == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
            r.linked = reparse;
            return r;
        }
        throw IoError("cannot open " + path);
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!regular(h.get(), info)) {
        r.kind = FileKind::other;
        return r;
    }
    r.kind = FileKind::regular;
    r.linked = reparse || info.nNumberOfLinks > 1;
    const unsigned long long size =
        (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    read_up_to(r, path, limit, size > limit ? limit + 1 : static_cast<std::size_t>(size),
               [&](std::uint8_t* at, std::size_t room) -> std::ptrdiff_t {
                   DWORD n = 0;
                   if (!ReadFile(h.get(), at, room > (1u << 30) ? (1u << 30) : static_cast<DWORD>(room),
                                 &n, nullptr))
                       return -1;
                   return static_cast<std::ptrdiff_t>(n);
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
    return move_over(from, to, /*durable=*/false);
}

// ---- profile files: the system's own functions ----
// The writes go to a temporary holding the file as it was read, through the system's
// functions, and the temporary then replaces the file whole, as every written file here is
// replaced: a reader or a second writer never meets it half written.

struct Profile::Impl {
    std::string path;  // as given
    FileKind kind = FileKind::missing;
    std::vector<std::uint8_t> bytes;  // the file as read
    struct Write {
        std::string section, key, value;
    };
    std::vector<Write> writes;
    std::string tmp;  // the prepared temporary, until it replaces the file
    bool prepared = false;

    ~Impl() { drop(); }
    // The prepared temporary, removed.
    void drop() {
        if (tmp.empty()) return;
        DeleteFileA(tmp.c_str());
        release_temporary(tmp);
        tmp.clear();
    }
};

Profile::Profile(std::string path)
    : Profile(path, path.empty() ? ReadResult{} : read_file(path, kProfileMaxBytes)) {}

Profile::Profile(std::string path, ReadResult r) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    if (impl_->path.empty()) return;
    if (r.more) throw IoError("profile file too large: " + impl_->path);
    impl_->kind = r.kind;
    if (r.kind == FileKind::regular) impl_->bytes = std::move(r.bytes);
}

Profile::~Profile() = default;
Profile::Profile(Profile&&) noexcept = default;
Profile& Profile::operator=(Profile&&) noexcept = default;

FileKind Profile::kind() const { return impl_->kind; }

std::string Profile::read(std::string_view section, std::string_view key,
                          std::string_view fallback, std::size_t buffer_size) const {
    if (!fits_profile_functions(impl_->path)) {
        const ProfileText text(std::string(impl_->bytes.begin(), impl_->bytes.end()));
        return text.read(section, key, fallback, buffer_size ? buffer_size : 1);
    }
    std::vector<char> buf(buffer_size ? buffer_size : 1, '\0');
    const std::string s(section), k(key), d(fallback);
    const DWORD n = GetPrivateProfileStringA(s.c_str(), k.c_str(), d.c_str(), buf.data(),
                                             static_cast<DWORD>(buf.size()),
                                             profile_path(impl_->path).c_str());
    return std::string(buf.data(), n);
}

void Profile::write(std::string_view section, std::string_view key, std::string_view value) {
    impl_->writes.push_back({std::string(section), std::string(key), std::string(value)});
    impl_->prepared = false;
}

namespace {

// The file as read, with the writes, in the temporary `tmp` open in `h`: through the system's
// functions where they can name it, else by the same rules here (a temporary's name is longer
// than its target's, which may fit where the temporary does not).
template <class Writes>
bool write_profile_temporary(const std::string& tmp, const std::vector<std::uint8_t>& bytes,
                             const Writes& writes, Handle& h) {
    if (!fits_profile_functions(tmp)) {
        ProfileText text(std::string(bytes.begin(), bytes.end()));
        for (const auto& w : writes) text.write(w.section, w.key, w.value);
        const std::string out = text.content();
        return write_all(h.get(), tmp, reinterpret_cast<const std::uint8_t*>(out.data()), out.size()) &&
               h.close(tmp);
    }
    bool ok = write_all(h.get(), tmp, bytes.data(), bytes.size()) && h.close(tmp);
    const std::string tmp_profile = profile_path(tmp);
    for (const auto& w : writes)
        ok = ok && WritePrivateProfileStringA(w.section.c_str(), w.key.c_str(), w.value.c_str(),
                                              tmp_profile.c_str()) != 0;
    // Whatever the system keeps back of the file goes to it now.
    return ok && (WritePrivateProfileStringA(nullptr, nullptr, nullptr, tmp_profile.c_str()), true);
}

}  // namespace

// The temporary is written here, before the caller stores anything else, so that a failure
// refuses the call with nothing written.
void Profile::prepare() {
    Impl& im = *impl_;
    if (im.prepared || im.writes.empty() || im.kind == FileKind::other) return;
    im.drop();
    Handle h;
    remove_stale_temporaries(im.path, /*blocked=*/false);
    if (!create_temporary(im.path, im.tmp, h)) throw IoError("the disk is full: " + im.path);
    bool ok = write_profile_temporary(im.tmp, im.bytes, im.writes, h);
    h.reset(ok ? open_file(im.tmp, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL)
               : INVALID_HANDLE_VALUE);
    LARGE_INTEGER size{};
    ok = ok && h.get() != INVALID_HANDLE_VALUE && GetFileSizeEx(h.get(), &size) &&
         flush_data(h.get(), im.tmp);
    ok = h.get() != INVALID_HANDLE_VALUE && h.close(im.tmp) && ok;
    if (!ok) {
        im.drop();
        throw IoError("cannot write " + im.path);
    }
    // What is written here must stay readable here.
    if (static_cast<unsigned long long>(size.QuadPart) > kProfileMaxBytes) {
        im.drop();
        throw IoError("profile file would be too large: " + im.path);
    }
    im.prepared = true;
}

bool Profile::commit() noexcept {
    Impl& im = *impl_;
    if (im.writes.empty()) return true;
    if (im.kind == FileKind::other) return false;
    try {
        prepare();
    } catch (...) {
        return false;
    }
    if (im.tmp.empty()) return false;
    const bool ok = move_over(im.tmp, im.path, /*durable=*/true);
    if (ok) {
        release_temporary(im.tmp);
        im.tmp.clear();
    }
    im.drop();
    im.writes.clear();
    im.prepared = false;
    return ok;
}

LocalDateTime local_now() {
    if (g_fixed_clock) return *g_fixed_clock;
    SYSTEMTIME st;
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute};
}

void set_clock_for_testing(std::optional<LocalDateTime> t) { g_fixed_clock = t; }

}  // namespace velda::platform
