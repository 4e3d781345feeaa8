// veldachart run as a user runs it, for the end-to-end tests: the binary in a folder of the
// test's own, its exit code and both output streams, and the folder's files with their bytes.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace velda::cli_test {

namespace fs = std::filesystem;

struct Result {
    int exit;
    std::string out, err;
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VELDA_CLI_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    // Runs veldachart with `args` in the test's folder, without a terminal on standard input;
    // `shell` runs before it in the same shell (a limit, say).
    Result run(const std::vector<std::string>& args, const std::string& shell = "") {
        std::string cmd = "cd " + quote(root_.string()) + " && " + shell + (shell.empty() ? "" : "; ") + quote(VELDACHART);
        for (const auto& a : args) cmd += " " + quote(a);
        const fs::path out = root_ / ".stdout", err = root_ / ".stderr";
        cmd += " </dev/null >" + quote(out.string()) + " 2>" + quote(err.string());
        const int status = std::system(("(" + cmd + ")").c_str());
        Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
        fs::remove(out);
        fs::remove(err);
        return r;
    }
    fs::path root_;
};

// A little-endian 32-bit field of a chart file's bytes.
inline std::int32_t i32(const std::string& b, int off) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(off + i)]);
    return static_cast<std::int32_t>(v);
}

// Every file of a folder with its bytes.
inline std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        files[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? slurp(e.path()) : "<dir>";
    return files;
}

}  // namespace velda::cli_test
