// The files the command line writes into the user's folders.
#pragma once

#include <filesystem>
#include <string>

namespace veldachart {

// A file written whole or not at all. A regular file (or a new name) gets a temporary beside it,
// flushed, renamed over it, and its folder flushed; a device, a FIFO or a socket is written
// directly, since replacing it would destroy it; a symbolic link is followed, so that what it
// names is written. A name of one of the process's own descriptors ("/dev/stdout", "/dev/fd/N",
// "/proc/self/fd/N") writes that descriptor, as "-" writes the standard output. A temporary is
// locked while it lives: one that nobody holds is a killed writer's, and the next writer of the
// same file removes it.
class UserFile {
public:
    // A failure reads "<option>: cannot write <shown>: <the system's reason>".
    UserFile(const std::filesystem::path& path, const std::string& option, const std::string& shown);
    ~UserFile();
    UserFile(const UserFile&) = delete;
    UserFile& operator=(const UserFile&) = delete;
    void write(const char* bytes, std::size_t size);
    void write(const std::string& bytes) { write(bytes.data(), bytes.size()); }
    void commit();

private:
    [[noreturn]] void fail(int error) const;
    std::filesystem::path target_, temp_;
    std::string option_, shown_;
    int fd_ = -1;
    bool committed_ = false;
};

// The whole of `bytes` into `path` as UserFile writes it.
void write_user_file(const std::filesystem::path& path, const std::string& bytes, const std::string& option,
                     const std::string& shown);
// Refuses, before anything is computed, an output file the user named that cannot be written:
// a name that cannot be a file (a folder, or a file in a folder that is not there) is a refused
// value (exit 2); a file or folder the user may not write, a failed write (exit 6). `made_folder`
// is a folder the call itself makes (the chart's), into which the file may go.
void check_output_file(const std::string& name, const std::string& option, const std::filesystem::path& made_folder = {});

// The descriptor `name` (or a link it is) names among the process's own ("/dev/stderr" 2,
// "/proc/self/fd/5" 5), or -1.
int own_descriptor(const std::string& name);

// Why `path` cannot be opened with `mode` (access(2)'s R_OK, W_OK...): "no permission",
// "read-only file system" or the system's reason; nothing when it can.
std::string access_refusal(const std::filesystem::path& path, int mode);
// A folder's entries made durable (after a rename into it).
void sync_folder(const std::filesystem::path& folder);
// Whether `fd` was locked without waiting and still names `path` (a remover may have taken its
// name between the two). A writer takes its own file unlocked where the file system has no locks
// (`owner`); a remover never removes what it could not lock.
bool lock_own(int fd, const std::filesystem::path& path, bool owner = false);

}  // namespace veldachart
