#include "test_support.h"

#include <fstream>
#include <iterator>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace velda::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& name) {
    // One folder per test: ctest runs tests of one suite in parallel processes.
    std::string unique = name;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        unique += std::string("-") + info->test_suite_name() + "-" + info->name();
    for (char& c : unique)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    dir_ = fs::path(VELDA_TEST_SCRATCH) / unique;
    // A run of this test killed a moment ago (a timeout under load) may still be letting go of
    // its files: try again briefly before giving up on the folder.
    for (int attempt = 0;; ++attempt) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        if (!ec) break;
        if (attempt == 20) throw fs::filesystem_error("cannot clear the scratch folder", dir_, ec);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::current_path(previous_, ec);
}

FailingFileOperation::FailingFileOperation(platform::FileOp op, int nth) {
    platform::reset_file_operations();
    platform::fail_file_operation(op, nth);
}

FailingFileOperation::~FailingFileOperation() { platform::reset_file_operations(); }

std::vector<std::string> temporary_files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("."))
        if (const std::string n = e.path().filename().string();
            n.ends_with(".tmp") || n.ends_with(platform::kTemporarySuffix))
            names.push_back(n);
    return names;
}

std::vector<std::uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const fs::path& p) {
    auto b = read_bytes(p);
    return std::string(b.begin(), b.end());
}

void write_text(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const fs::path& p) { return fs::exists(p); }

fs::path data_file(const std::string& name) { return fs::path(VELDA_TEST_DATA) / name; }

}  // namespace velda::test
