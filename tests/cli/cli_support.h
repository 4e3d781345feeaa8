// veldachart's tests: the binary run in temporary folders, as a user runs it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veldalibd_chart.h"

namespace cli_test {

namespace fs = std::filesystem;
using nlohmann::json;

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

// What a run may change around the program: variables set for it ("TZ=UTC"), the file on its
// standard input, the file its standard output goes to (such as /dev/full).
struct Surroundings {
    std::string env;
    std::string in = "/dev/null";
    std::string out;
    std::string shell;  // run first in the same shell: a limit, say
    std::string wrap;   // a command that runs the program, given after it with its arguments
};
inline Surroundings with_env(const std::string& env) {
    Surroundings s;
    s.env = env;
    return s;
}
inline Surroundings input_from(const std::string& file) {
    Surroundings s;
    s.in = file;
    return s;
}
inline Surroundings output_to(const std::string& file) {
    Surroundings s;
    s.out = file;
    return s;
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VELDA_CLI_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    // Runs veldachart with `args` in the test's folder, without a terminal on standard input.
    Result run(const std::vector<std::string>& args) { return run(args, Surroundings()); }
    Result run(const std::vector<std::string>& args, const Surroundings& s) {
        std::string cmd = "cd " + quote(root_.string()) + " && " + (s.shell.empty() ? "" : s.shell + " && ") +
                          (s.wrap.empty() ? "" : s.wrap + " ") + (s.env.empty() ? "" : "env " + s.env + " ") + quote(VELDACHART);
        for (const auto& a : args) cmd += " " + quote(a);
        const fs::path out = root_ / ".stdout", err = root_ / ".stderr";
        cmd += " <" + quote(s.in) + " >" + quote(s.out.empty() ? out.string() : s.out) + " 2>" + quote(err.string());
        const int status = std::system(cmd.c_str());
        Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
        fs::remove(out);
        fs::remove(err);
        if (r.exit == 0 && s.out.empty() && prints_document(args)) expect_valid_document(r.out);
        return r;
    }
    // Every chart document a test prints is held against the installed schema.
    static bool prints_document(const std::vector<std::string>& args) {
        if (args.empty() || args[0] == "table") return false;
        return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--json" || a == "--json=document"; });
    }
    void expect_valid_document(const std::string& text) { expect_valid(text, VELDA_SCHEMA, ".document.json"); }
    // `text` held against `schema`; `name` ends in .jsonl for one value a line.
    void expect_valid(const std::string& text, const std::string& schema, const std::string& name) {
        const fs::path doc = root_ / name, log = root_ / ".validation";
        std::ofstream(doc, std::ios::binary) << text;
        const std::string cmd = quote(VELDA_SYSTEM_PYTHON) + " " + quote(VELDA_JSON_VALIDATOR) + " " + quote(schema) + " " +
                                quote(doc.string()) + " >" + quote(log.string()) + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "the output does not follow its schema " << schema << ":\n" << slurp(log);
        fs::remove(doc);
        fs::remove(log);
    }
    fs::path root_;
};

// Every file of a folder with its bytes.
inline std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    if (!fs::exists(dir)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        files[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? slurp(e.path()) : "<dir>";
    return files;
}

inline fs::path golden(const std::string& name) { return fs::path(VELDA_TEST_DATA) / "cli" / name; }

// Compares with a golden file; VELDA_UPDATE_GOLDEN=1 writes it instead.
inline void expect_golden(const std::string& name, const std::string& got) {
    if (std::getenv("VELDA_UPDATE_GOLDEN")) {
        std::ofstream(golden(name), std::ios::binary) << got;
        return;
    }
    EXPECT_EQ(got, slurp(golden(name))) << "output differs from " << golden(name);
}

// The hand-checked birth of the library's golden chart: a woman born in Beijing on 5 September
// 1990 at 14:35, clock eight hours ahead of universal time, person 905.
inline const std::vector<std::string> kWang = {"natal", "--date", "1990-09-05", "--time", "14:35", "--sex", "f",
                                        "--offset", "+8:00", "--lon", "116E23", "--lat", "39N54",
                                        "--name", "WANG", "--first-name", "LI", "--person", "905", "--dir", "wang"};

inline std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& more) {
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

inline std::int32_t i32(const std::string& b, int off) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(off + i)]);
    return static_cast<std::int32_t>(v);
}

}  // namespace cli_test
