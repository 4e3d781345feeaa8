// Helpers for tests: a fresh working folder per test, file bytes, and the calendar data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velda::test {

// Creates an empty folder for the test and makes it the current directory; restores the
// previous current directory when destroyed.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// Makes one file operation of the platform layer fail, as a failing disk would, while it
// lives; the counts start from zero.
class FailingFileOperation {
public:
    FailingFileOperation(platform::FileOp op, int nth);
    ~FailingFileOperation();
    FailingFileOperation(const FailingFileOperation&) = delete;
    FailingFileOperation& operator=(const FailingFileOperation&) = delete;
};

// The names in the current folder that end as a writer's temporaries do, now or earlier.
std::vector<std::string> temporary_files();

std::vector<std::uint8_t> read_bytes(const std::filesystem::path& p);
std::string read_text(const std::filesystem::path& p);
void write_text(const std::filesystem::path& p, const std::string& bytes);
bool exists(const std::filesystem::path& p);
// A file under tests/data.
std::filesystem::path data_file(const std::string& name);

}  // namespace velda::test
