// Shared by the fuzz targets: a working folder of each process's own, entered only around a
// run, and undefined behaviour that stops the run like any other finding.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// A finding of the undefined-behaviour checks ends the process, so libFuzzer keeps the input.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

// A run ends inside the working folder when it fails, and libFuzzer writes the failing input
// relative to the current directory: unless told otherwise it goes to the folder the fuzzer
// was started in.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0) return 0;
    static std::vector<char*> args;
    static std::string prefix = "-artifact_prefix=" + std::filesystem::current_path().string() + "/";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, prefix.data());
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

namespace velda::fuzz {

// The library works in the current directory. Each process (each -jobs / -fork worker) gets a
// folder of its own, on tmpfs when there is one (VELDA_FUZZ_DIR chooses another base); the
// process enters it only for the run, so relative corpus and artifact paths keep working.
class WorkFolder {
public:
    explicit WorkFolder(const char* target) {
        namespace fs = std::filesystem;
        const char* env = std::getenv("VELDA_FUZZ_DIR");
        fs::path base = env ? fs::path(env) : fs::exists("/dev/shm") ? fs::path("/dev/shm")
                                                                     : fs::temp_directory_path();
        const std::string stem = std::string("velda_fuzz_") + target + "_";
        path_ = base / (stem + std::to_string(::getpid()));
        std::error_code ec;
        // Folders of processes that ended without removing theirs.
        for (const auto& e : fs::directory_iterator(base, ec)) {
            const std::string name = e.path().filename().string();
            if (name.compare(0, stem.size(), stem) != 0) continue;
            const long pid = std::strtol(name.c_str() + stem.size(), nullptr, 10);
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
        }
        fs::remove_all(path_, ec);
        fs::create_directories(path_, ec);
        folder_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        home_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_ < 0 || home_ < 0) {
            std::fprintf(stderr, "cannot make the working folder %s\n", path_.c_str());
            std::abort();
        }
    }
    ~WorkFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    void enter() const {
        if (::fchdir(folder_) != 0) std::abort();
    }
    void leave() const {
        if (::fchdir(home_) != 0) std::abort();
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int folder_ = -1, home_ = -1;
};

// Inside the folder for one scope.
class Inside {
public:
    explicit Inside(const WorkFolder& f) : f_(f) { f_.enter(); }
    ~Inside() { f_.leave(); }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

private:
    const WorkFolder& f_;
};

// Reads the input front to back; what lies past its end reads as zero.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void copy(void* out, std::size_t n) {
        auto* o = static_cast<std::uint8_t*>(out);
        for (std::size_t i = 0; i < n; ++i) o[i] = at_ + i < size_ ? data_[at_ + i] : 0;
        at_ += n;
    }
    std::uint8_t byte() {
        std::uint8_t b;
        copy(&b, 1);
        return b;
    }
    std::uint16_t u16() {
        std::uint8_t b[2];
        copy(b, 2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::int32_t i32() {
        std::uint8_t b[4];
        copy(b, 4);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
    }
    void table(std::int16_t* words, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) words[i] = static_cast<std::int16_t>(u16());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

}  // namespace velda::fuzz
