// The Win32 backend: the real Windows functions for the profile files, the current directory,
// the files and the local clock.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

namespace velda::platform {

namespace {

std::optional<LocalDateTime> g_fixed_clock;

// The profile functions look for a bare file name in the Windows folder; a name relative to
// the current folder needs a folder part.
std::string profile_path(const std::string& path) {
    if (path.find_first_of("\\/:") != std::string::npos) return path;
    return ".\\" + path;
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool close() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        if (injected_failure(FileOp::close)) {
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
    if (injected_failure(FileOp::open)) {
        SetLastError(ERROR_WRITE_FAULT);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// A file on disk, not a folder, pipe or device.
bool regular(HANDLE h) {
    if (GetFileType(h) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool write_all(HANDLE h, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        if (injected_failure(FileOp::write)) return false;
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD n = 0;
        if (!WriteFile(h, bytes, chunk, &n, nullptr) || n == 0) return false;
        bytes += n;
        size -= n;
    }
    return true;
}

}  // namespace

std::uint32_t process_number() { return GetCurrentProcessId(); }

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
    if (h.get() == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return r;
        throw IoError("cannot open " + path);
    }
    if (!regular(h.get())) {
        r.kind = FileKind::other;
        return r;
    }
    r.kind = FileKind::regular;
    const std::size_t want = limit + 1;
    LARGE_INTEGER size;
    std::size_t hint = 1;
    if (GetFileSizeEx(h.get(), &size) && size.QuadPart > 0)
        hint = size.QuadPart >= static_cast<LONGLONG>(want) ? want
                                                           : static_cast<std::size_t>(size.QuadPart);
    r.bytes.resize(std::min(want, hint));
    std::size_t got = 0;
    for (;;) {
        if (got == r.bytes.size()) {
            if (got == want) break;
            r.bytes.resize(std::min(want, got * 2));
        }
        if (injected_failure(FileOp::read)) throw IoError("cannot read " + path);
        DWORD n = 0;
        const std::size_t room = r.bytes.size() - got;
        if (!ReadFile(h.get(), r.bytes.data() + got,
                      room > (1u << 30) ? (1u << 30) : static_cast<DWORD>(room), &n, nullptr))
            throw IoError("cannot read " + path);
        if (n == 0) break;
        got += n;
    }
    r.more = got > limit;
    r.bytes.resize(std::min(got, limit));
    return r;
}

void write_in_place(const std::string& path, std::string_view text) {
    Handle h(open_file(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    if (h.get() == INVALID_HANDLE_VALUE) throw IoError("cannot create " + path);
    if (!regular(h.get())) throw IoError("not a regular file: " + path);
    bool ok = write_all(h.get(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    ok = ok && !injected_failure(FileOp::write) && SetEndOfFile(h.get());
    ok = h.close() && ok;
    if (!ok) throw IoError("cannot write " + path);
}

void replace_file(const std::string& path, const std::uint8_t* bytes, std::size_t size,
                  Target target) {
    const DWORD attr = target == Target::unknown ? GetFileAttributesA(path.c_str())
                                                 : INVALID_FILE_ATTRIBUTES;
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY))
        throw IoError("not a regular file: " + path);
    std::string tmp;
    HANDLE raw = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
        tmp = temporary_name(path, attempt);
        raw = open_file(tmp, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
        if (raw == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (raw == INVALID_HANDLE_VALUE) throw IoError("cannot create a temporary file for " + path);
    Handle h(raw);
    bool ok = write_all(h.get(), bytes, size);
    ok = h.close() && ok;
    if (!ok || !rename_replace(tmp, path)) {
        DeleteFileA(tmp.c_str());
        throw IoError("cannot write " + path);
    }
}

bool rename_replace(const std::string& from, const std::string& to) {
    if (injected_failure(FileOp::rename)) return false;
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// ---- profile files: the system's own functions ----

struct Profile::Impl {
    std::string path;
    FileKind kind = FileKind::missing;
    struct Write {
        std::string section, key, value;
    };
    std::vector<Write> writes;
};

Profile::Profile(std::string path)
    : Profile(path, path.empty() ? ReadResult{} : read_file(path, kProfileMaxBytes)) {}

Profile::Profile(std::string path, ReadResult r) : impl_(std::make_unique<Impl>()) {
    impl_->path = profile_path(path);
    if (path.empty()) return;
    // Only looked at here: its size and kind decide, the system's functions read it.
    if (r.more) throw IoError("profile file too large: " + path);
    impl_->kind = r.kind;
}

Profile::~Profile() = default;
Profile::Profile(Profile&&) noexcept = default;
Profile& Profile::operator=(Profile&&) noexcept = default;

FileKind Profile::kind() const { return impl_->kind; }

std::string Profile::read(std::string_view section, std::string_view key,
                          std::string_view fallback, std::size_t buffer_size) const {
    std::vector<char> buf(buffer_size ? buffer_size : 1, '\0');
    const std::string s(section), k(key), d(fallback);
    const DWORD n = GetPrivateProfileStringA(s.c_str(), k.c_str(), d.c_str(), buf.data(),
                                             static_cast<DWORD>(buf.size()), impl_->path.c_str());
    return std::string(buf.data(), n);
}

void Profile::write(std::string_view section, std::string_view key, std::string_view value) {
    impl_->writes.push_back({std::string(section), std::string(key), std::string(value)});
}

void Profile::prepare() {}

bool Profile::commit() noexcept {
    if (impl_->kind == FileKind::other) return false;
    bool ok = true;
    for (const Impl::Write& w : impl_->writes)
        ok = WritePrivateProfileStringA(w.section.c_str(), w.key.c_str(), w.value.c_str(),
                                        impl_->path.c_str()) != 0 &&
             ok;
    impl_->writes.clear();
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
