// veldachart batch as a user runs it: one JSON line per row in the input's order whatever the
// number of jobs, each bad row its own line, and an output that never lands on a file it
// must not touch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_support.h"
#include "veldalibd_chart.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace cli_test;

class Batch : public Cli {
protected:
    // The output's lines, each held against the batch line's schema.
    std::vector<json> lines(const std::string& file = "out.jsonl") {
        const std::string text = slurp(root_ / file);
        expect_valid(text, VELDA_BATCH_SCHEMA, ".lines.jsonl");
        std::istringstream in(text);
        std::vector<json> out;
        for (std::string l; std::getline(in, l);) out.push_back(json::parse(l));
        return out;
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
};

const std::string kHeader = "date,time,sex,offset,lon,lat,name,first-name,person\n";
const std::string kWangRow = "1990-09-05,14:35,f,+8:00,116E23,39N54,WANG,LI,905\n";
const std::string kZhangRow = "1984-06-15,10:30,m,+8:00,116E23,39N54,ZHANG,WEI,42\n";

// The library's golden chart has the Rat from 0:00: the batches here are run with --rat 0.
std::string golden_lys() { return slurp(fs::path(VELDA_TEST_DATA) / "golden-natal-beijing-1990-09-05.LYS"); }

std::string lys(const json& line) {
    const std::string h = line["lys"].get<std::string>();
    std::string b;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) b += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return b;
}

TEST_F(Batch, ARowsChartIsTheDocumentAndTheFileNatalGivesForTheSameOptions) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> row;  // column and value, natal's option "--column"
        std::vector<std::string> settings;
        const char* note;  // a note the line must hold, or ""
    };
    const Case cases[] = {
        {"the golden birth",
         {{"date", "1990-09-05"}, {"time", "14:35"}, {"sex", "f"}, {"offset", "+8:00"}, {"lon", "116E23"}, {"lat", "39N54"},
          {"name", "WANG"}, {"first-name", "LI"}, {"person", "905"}},
         {"--rat", "0"}, "0:00"},
        {"a time zone and its place",
         {{"date", "1984-06-15"}, {"time", "10:30"}, {"sex", "m"}, {"tz", "Asia/Shanghai"}, {"name", "ZHANG"}, {"person", "42"}},
         {}, "Asia/Shanghai"},
        {"a zone code and its question answered",
         {{"date", "1900-07-01"}, {"time", "12:00"}, {"sex", "m"}, {"zone-code", "1"}, {"lon", "2E20"}, {"lat", "48N52"},
          {"answer", "1=no"}, {"person", "3"}},
         {"--method", "3"}, "question 1 answered no"},
        {"a January birth, French names and settings",
         {{"date", "1985-01-20"}, {"time", "06:10"}, {"sex", "f"}, {"offset", "-5:00"}, {"lon", "73W59"}, {"lat", "40N45"},
          {"name", "LEF\xC3\x88VRE"}, {"first-name", "\xC3\x89LODIE"}, {"person", "7"}},
         {"--lang", "fr", "--method", "2", "--longevity", "2", "--system", "HANOI"}, "avant le nouvel an lunaire de 1985"},
    };
    for (const Case& c : cases) {
        std::string header, row;
        std::vector<std::string> natal = {"natal", "--dir", "n", "--json"};
        for (const auto& [column, value] : c.row) {
            header += (header.empty() ? "" : ",") + column;
            row += (row.empty() ? "" : ",") + value;
            natal.insert(natal.end(), {"--" + column, value});
        }
        natal.insert(natal.end(), c.settings.begin(), c.settings.end());
        write("in.csv", header + "\n" + row + "\n");
        std::vector<std::string> batch = {"batch", "in.csv", "--out", "out.jsonl", "--jobs", "2"};
        batch.insert(batch.end(), c.settings.begin(), c.settings.end());
        const Result b = run(batch);
        ASSERT_EQ(b.exit, 0) << c.what << "\n" << b.err;
        const Result n = run(natal);
        ASSERT_EQ(n.exit, 0) << c.what << "\n" << n.err;
        const auto got = lines();
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0]["chart"], json::parse(n.out)) << c.what << "\nbatch: " << got[0]["chart"].dump().substr(0, 600);
        EXPECT_EQ(got[0]["notes"], got[0]["chart"]["notes"]) << c.what;
        EXPECT_NE(got[0]["notes"].dump().find(c.note), std::string::npos) << c.what << ": " << got[0]["notes"];
        const std::string person = std::find_if(c.row.begin(), c.row.end(), [](const auto& p) { return p.first == "person"; })->second;
        EXPECT_TRUE(lys(got[0]) == slurp(root_ / "n" / (person + ".LYS"))) << c.what;
        fs::remove_all(root_ / "n");
    }
}

TEST_F(Batch, AnOutputThatIsTheInputIsRefused) {
    write("in.csv", kHeader + kWangRow);
    fs::create_symlink("in.csv", root_ / "soft.csv");
    fs::create_hard_link(root_ / "in.csv", root_ / "hard.csv");
    fs::create_directory(root_ / "sub");
    const auto before = snapshot(root_);
    struct Case {
        const char* input;
        const char* out;
    };
    const Case cases[] = {{"in.csv", "in.csv"}, {"in.csv", "./in.csv"}, {"in.csv", "sub/../in.csv"},
                          {"in.csv", "soft.csv"}, {"in.csv", "hard.csv"}, {"soft.csv", "in.csv"}};
    for (const Case& c : cases) {
        const Result r = run({"batch", c.input, "--out", c.out});
        EXPECT_EQ(r.exit, 2) << c.input << " -> " << c.out << "\n" << r.err;
        EXPECT_NE(r.err.find("--out"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("input"), std::string::npos) << r.err;
        EXPECT_EQ(snapshot(root_), before) << c.input << " -> " << c.out;
    }
}

TEST_F(Batch, AnInputThatCannotBeReadSaysWhy) {
    fs::create_directory(root_ / "locked");
    write("locked/in.csv", kHeader + kWangRow);
    fs::permissions(root_ / "locked", fs::perms::none);
    struct Case {
        const char* input;
        const char* why;
    };
    const Case cases[] = {{"nosuch.csv", "No such file or directory"},
                          {"locked/in.csv", geteuid() == 0 ? nullptr : "Permission denied"}};
    for (const Case& c : cases) {
        if (!c.why) continue;  // root reads through any permission
        const Result r = run({"batch", c.input, "--out", "out.jsonl"});
        EXPECT_EQ(r.exit, 2) << c.input << "\n" << r.err;
        EXPECT_NE(r.err.find(std::string(c.input) + ": " + c.why), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(root_ / "out.jsonl"));
    }
    fs::permissions(root_ / "locked", fs::perms::owner_all);
}

TEST_F(Batch, AFilePlantedWhereATemporaryMightGoIsLeftAlone) {
    write("in.csv", kHeader + kWangRow);
    write("victim.txt", "not yours\n");
    // The names a temporary of the output took or might take.
    fs::create_symlink("victim.txt", root_ / "out.jsonl.veldachart-tmp");
    fs::create_symlink("victim.txt", root_ / ".out.jsonl.veldachart-tmp");
    auto expected = snapshot(root_);
    const Result r = run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(slurp(root_ / "victim.txt"), "not yours\n");
    EXPECT_TRUE(fs::is_symlink(root_ / "out.jsonl.veldachart-tmp"));
    const auto got = lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(lys(got[0]), golden_lys());
    // Nothing else is left: the output, and the folder as it was.
    expected["out.jsonl"] = slurp(root_ / "out.jsonl");
    EXPECT_EQ(snapshot(root_), expected);
}

TEST_F(Batch, ARowThatIsNotUtf8GivesItsOwnLine) {
    write("in.csv", kHeader + kWangRow + "1984-06-15,10:30,m,+8:00,116E23,39N54,CAF\xE9,WEI,42\n" +
                        "1984-06-15,10:30,m,+8:00,116E23,39N54,ZHANG,W\xC3,43\n" +
                        "1984-06-15,10:30,m,+8:00,116E23,39N54,\xED\xA0\x80,WEI,44\n" + kZhangRow);
    const Result r = run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0", "--jobs", "2"});
    EXPECT_EQ(r.exit, 7) << r.err;
    const auto got = lines();
    ASSERT_EQ(got.size(), 5u);
    for (int i : {0, 4}) EXPECT_EQ(got[static_cast<std::size_t>(i)]["ok"], true) << i;
    for (int i : {1, 2, 3}) {
        const json& l = got[static_cast<std::size_t>(i)];
        EXPECT_EQ(l["line"], i + 2);
        EXPECT_EQ(l["ok"], false);
        EXPECT_EQ(l["exit"], 2);
        EXPECT_NE(l["error"].get<std::string>().find("UTF-8"), std::string::npos) << l.dump();
        EXPECT_NE(r.err.find("in.csv:" + std::to_string(i + 2) + ":"), std::string::npos) << r.err;
    }
    EXPECT_EQ(lys(got[0]), golden_lys());
    // UTF-8 letters the chart can store are taken.
    write("in.csv", kHeader + "1984-06-15,10:30,m,+8:00,116E23,39N54,CAF\xC3\xA9,WEI,42\n");
    ASSERT_EQ(run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0"}).exit, 0);
    EXPECT_EQ(lys(lines()[0]).substr(VELDA_LYS_NOM + 1, 4), "CAF\xE9");
}

TEST_F(Batch, AByteOrderMarkAndTabSeparatedFilesAreRead) {
    auto tabs = [](std::string s) {
        std::replace(s.begin(), s.end(), ',', '\t');
        return s;
    };
    auto crlf = [](const std::string& s) {
        std::string o;
        for (char c : s) o += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return o;
    };
    const std::string bom = "\xEF\xBB\xBF";
    const std::string csv = kHeader + kWangRow;
    const std::string inputs[] = {csv, bom + csv, tabs(csv), bom + tabs(csv), crlf(bom + tabs(csv)),
                                  tabs("date,time,sex,offset,lon,lat,name,first-name,person\n") +
                                      "1990-09-05\t14:35\tf\t+8:00\t116E23\t39N54\tWANG\tLI\t905\n"};
    for (const std::string& input : inputs) {
        write("in.csv", input);
        const Result r = run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0"});
        ASSERT_EQ(r.exit, 0) << json(input).dump() << "\n" << r.err;
        const auto got = lines();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(lys(got[0]), golden_lys()) << json(input).dump();
    }
    // A comma inside a tab-separated field is the field's own.
    write("in.csv", tabs(kHeader) + "1990-09-05\t14:35\tf\t+8:00\t116E23\t39N54\tLI, JR\tLI\t905\n");
    ASSERT_EQ(run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0"}).exit, 0);
    EXPECT_EQ(lys(lines()[0]).substr(VELDA_LYS_NOM + 1, 6), "LI, JR");
}

TEST_F(Batch, ALineOverTheLimitIsThatRowsError) {
    const std::size_t limit = 64 * 1024;
    const std::string over(limit + 1, 'x'), at(limit, 'x');
    write("in.csv", kHeader + kWangRow + over + "\n" + kZhangRow + at + "\n" + over + "\r\n" + kWangRow);
    const Result r = run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0", "--jobs", "3"});
    EXPECT_EQ(r.exit, 7) << r.err;
    const auto got = lines();
    ASSERT_EQ(got.size(), 6u);
    const bool ok[] = {true, false, true, false, false, true};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]["line"], i + 2);
        EXPECT_EQ(got[i]["ok"], ok[i]) << i;
    }
    for (std::size_t i : {1u, 4u}) {
        EXPECT_EQ(got[i]["exit"], 2);
        EXPECT_NE(got[i]["error"].get<std::string>().find("65536 bytes"), std::string::npos) << got[i]["error"];
    }
    // A line of just the limit is read as a row, and refused as one.
    EXPECT_EQ(got[3]["error"].get<std::string>().find("65536 bytes"), std::string::npos) << got[3]["error"];
    EXPECT_EQ(lys(got[5]), golden_lys());
    EXPECT_LT(r.err.size(), 1000u);
}

TEST_F(Batch, AQuotedFieldOverALineBreakIsOneRefusedRow) {
    struct Case {
        const char* what;
        std::string rows;  // after the header and Wang's row (line 2)
        std::vector<int> refused_lines;  // of the output, the rest are charts
        std::vector<int> chart_lines;
        const char* said;
    };
    const Case cases[] = {
        {"closed on the next line", "1984-06-15,10:30,m,+8:00,116E23,39N54,\"ZH\nANG\",WEI,42\n" + kZhangRow, {3}, {2, 5},
         "closes on line 4"},
        {"closed two lines on", "1984-06-15,10:30,m,+8:00,116E23,39N54,\"ZH\n\nANG\",WEI,42\n" + kZhangRow, {3}, {2, 6},
         "closes on line 5"},
        {"never closed", "1984-06-15,10:30,m,+8:00,116E23,39N54,\"ZHANG,WEI,42\n" + kZhangRow, {3}, {2},
         "is not closed by line 4"},
        {"a doubled quote stays inside its field", "1984-06-15,10:30,m,+8:00,\"116E23\",39N54,\"ZH\"\"\",WEI,42\n" + kZhangRow,
         {}, {2, 3, 4}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("in.csv", kHeader + kWangRow + c.rows);
        const Result r = run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0"});
        EXPECT_EQ(r.exit, c.refused_lines.empty() ? 0 : 7) << r.err;
        const auto got = lines();
        ASSERT_EQ(got.size(), c.refused_lines.size() + c.chart_lines.size());
        for (const json& l : got) {
            const int line = l["line"];
            const bool refused = std::count(c.refused_lines.begin(), c.refused_lines.end(), line) == 1;
            EXPECT_EQ(l["ok"], !refused) << line;
            if (refused) {
                EXPECT_NE(l["error"].get<std::string>().find(c.said), std::string::npos) << l["error"];
            } else {
                EXPECT_EQ(std::count(c.chart_lines.begin(), c.chart_lines.end(), line), 1) << line;
            }
        }
        if (c.refused_lines.empty()) {
            EXPECT_EQ(got[1]["chart"]["person"]["name"], "ZH\"");
        }
        // One message for the row, none of a field count, and the summary.
        EXPECT_EQ(r.err.find("fields"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1 + static_cast<long>(c.refused_lines.size())) << r.err;
    }
}

TEST_F(Batch, AnEndlessHeaderStopsAtTheLimit) {
    // With a bounded address space, a program that keeps the line grows into its limit. Under
    // a sanitizer the bound cannot be set; the refusal at 64 KiB is still required.
    Surroundings limited;
#ifndef VELDA_SANITIZED_BUILD
    limited.shell = "ulimit -v 4000000";
#endif
    const Result r = run({"batch", "/dev/zero", "--out", "out.jsonl", "--rat", "0"}, limited);
    EXPECT_EQ(r.exit, 2) << r.err;
    EXPECT_NE(r.err.find("65536 bytes"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(root_ / "out.jsonl"));
}

TEST_F(Batch, BadValuesAreEchoedCut) {
    const std::string huge(20000, 'x');
    struct Case {
        const char* column;
        const char* option;
    };
    const Case cases[] = {{"date", "--date"}, {"time", "--time"}, {"sex", "--sex"},       {"offset", "--offset"},
                          {"lon", "--lon"},   {"lat", "--lat"},   {"person", "--person"}, {"tz", "--tz"}};
    for (const Case& c : cases) {
        std::vector<std::string> names = {"date", "time", "sex", "offset", "lon", "lat", "person"};
        std::vector<std::string> values = {"1990-09-05", "14:35", "f", "+8:00", "116E23", "39N54", "905"};
        const auto at = std::find(names.begin(), names.end(), c.column);
        if (at == names.end()) {
            names[3] = c.column;
            values[3] = huge;
        } else {
            values[static_cast<std::size_t>(at - names.begin())] = huge;
        }
        std::string header, row;
        for (std::size_t i = 0; i < names.size(); ++i) {
            header += (i ? "," : "") + names[i];
            row += (i ? "," : "") + values[i];
        }
        write("in.csv", header + "\n" + row + "\n");
        const Result r = run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0"});
        EXPECT_EQ(r.exit, 7) << c.column;
        const auto got = lines();
        ASSERT_EQ(got.size(), 1u) << c.column;
        const std::string error = got[0]["error"];
        EXPECT_NE(error.find(c.option), std::string::npos) << error.substr(0, 200);
        EXPECT_NE(error.find("xxxxxxxxxxxxxxxx"), std::string::npos) << error.substr(0, 200);
        EXPECT_NE(error.find("20000 bytes"), std::string::npos) << error.substr(0, 200);
        EXPECT_LT(error.size(), 400u) << c.column;
        EXPECT_LT(r.err.size(), 500u) << c.column;
    }
    // A header's unknown column is echoed cut as well.
    write("in.csv", "date," + huge + "\n");
    const Result r = run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find("unknown column"), std::string::npos) << r.err.substr(0, 200);
    EXPECT_LT(r.err.size(), 500u);
}

TEST_F(Batch, AnInterruptedBatchLeavesNoOutput) {
    // The rows come through a pipe whose writer holds it open: the batch waits on its input.
    // (SIGTERM: a shell starts its background commands with SIGINT ignored.)
    write("head.csv", kHeader + kWangRow);
    const std::string q = quote(root_.string());
    const std::string cmd = "cd " + q + " || exit 99; mkfifo rows.fifo || exit 99; (cat head.csv; sleep 20) > rows.fifo & writer=$!; " +
                            quote(VELDACHART) + " batch rows.fifo --out out.jsonl --jobs 3 2>err.txt & pid=$!; " +
                            "sleep 1; kill -TERM $pid; wait $pid; status=$?; kill $writer 2>/dev/null; exit $status";
    const int status = std::system(("bash -c " + quote(cmd)).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << slurp(root_ / "err.txt");
    for (const auto& e : fs::directory_iterator(root_))
        EXPECT_TRUE(e.path().filename() == "head.csv" || e.path().filename() == "rows.fifo" ||
                    e.path().filename() == "err.txt")
            << e.path();
}

TEST_F(Batch, AnyNumberOfJobsGivesTheSameLinesInTheInputsOrder) {
    std::string csv = "date,time,sex,offset,lon,lat,person\n";
    for (int i = 0; i < 300; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "%04d-%02d-%02d,%02d:%02d,%c,+8:00,116E23,39N54,%d\n", 1900 + i % 190,
                      i % 12 + 1, i % 28 + 1, i % 24, (i * 7) % 60, i % 2 ? 'f' : 'm', i + 1);
        csv += row;
        if (i % 50 == 7) csv += "1990-02-30,10:30,m,+8:00,116E23,39N54,1\n";
        if (i % 70 == 3) csv += "\n";
    }
    write("in.csv", csv);
    std::string first;
    for (const char* jobs : {"1", "3", "8"}) {
        const Result r = run({"batch", "in.csv", "--out", "out.jsonl", "--rat", "0", "--jobs", jobs});
        EXPECT_EQ(r.exit, 7) << jobs << " " << r.err;
        const std::string out = slurp(root_ / "out.jsonl");
        if (first.empty()) first = out;
        EXPECT_TRUE(out == first) << jobs;
        // The refused rows' messages come in the order of the rows.
        std::vector<std::size_t> at;
        for (std::size_t p = r.err.find("in.csv:"); p != std::string::npos; p = r.err.find("in.csv:", p + 1))
            at.push_back(std::stoul(r.err.substr(p + 7)));
        EXPECT_EQ(at.size(), 6u) << r.err;
        EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << r.err;
    }
    const auto got = lines();
    ASSERT_EQ(got.size(), 306u);
    for (std::size_t i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1]["line"], got[i]["line"]);
    EXPECT_EQ(i32(lys(got[0]), VELDA_LYS_ANNEE), 1900);
}

}  // namespace
