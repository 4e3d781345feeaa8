// veldachart serve over HTTP: a server started by each test on a free loopback port, its
// documents against the command line's and the golden files, every refusal with its status and
// field, the limits, a client that sends nothing, and a clean stop that leaves its folder empty.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The command line's own answer, for the documents the server must give alike.
std::string cli_output(const fs::path& dir, const std::vector<std::string>& args) {
    std::string cmd = "cd " + quote(dir.string()) + " && " + quote(VELDACHART);
    for (const auto& a : args) cmd += " " + quote(a);
    cmd += " </dev/null 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n = 0;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

fs::path golden(const std::string& name) { return fs::path(VELDA_TEST_DATA) / name; }

class Serve : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(VELDA_CLI_SCRATCH) / (std::string("Serve.") + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "work");
        fs::create_directories(root_ / "cli");
        start();
    }
    void TearDown() override {
        if (pid_ > 0) {
            // Ctrl-C stops it cleanly, and it wrote nothing in its folder.
            kill(pid_, SIGINT);
            int status = 0;
            waitpid(pid_, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            std::string rest;
            char buf[256];
            ssize_t n = 0;
            while ((n = read(out_, buf, sizeof buf)) > 0) rest.append(buf, static_cast<std::size_t>(n));
            EXPECT_NE(rest.find("stopped"), std::string::npos) << rest;
            close(out_);
            EXPECT_TRUE(fs::is_empty(root_ / "work"));
        }
    }
    void start() {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipefd[1], 1);
            close(pipefd[0]);
            close(pipefd[1]);
            if (chdir((root_ / "work").c_str()) != 0) _exit(127);
            execl(VELDACHART, VELDACHART, "serve", "--port", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipefd[1]);
        out_ = pipefd[0];
        std::string line;
        char c = 0;
        while (read(out_, &c, 1) == 1 && c != '\n') line += c;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, std::regex("http://127\\.0\\.0\\.1:([0-9]+)/"))) << line;
        port_ = std::stoi(m[1]);
    }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(20, 0);
        return c;
    }
    httplib::Result get(const std::string& path) const { return client().Get(path.c_str()); }

    fs::path root_;
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
};

const std::string kWang =
    "date=1990-09-05&time=14:35&sex=f&offset=%2B8:00&lon=116E23&lat=39N54&name=WANG&first-name=LI&person=905";

TEST_F(Serve, TheHandCheckedBirthGivesTheGoldenDocumentDrawingAndChartFile) {
    const auto doc = get("/api/natal?" + kWang);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->status, 200) << doc->body;
    EXPECT_EQ(doc->get_header_value("Content-Type"), "application/json");
    const json d = json::parse(doc->body);
    // Worked out by hand for this birth: the Buffalo's house is the life house, the Cat's the
    // body's, the bureau is fire 6, on the 17th day of the 7th lunar month.
    EXPECT_EQ(d["life_house"], 2);
    EXPECT_EQ(d["body_house"], 4);
    EXPECT_EQ(d["bureau"], json({{"number", 6}, {"element", "fire"}}));
    EXPECT_EQ(d["lunar_date"]["month"], 7);
    EXPECT_EQ(d["lunar_date"]["day"], 17);
    EXPECT_EQ(d["birth"]["utc_offset_source"], "given");
    // The same fields as a JSON body.
    const json body = {{"date", "1990-09-05"}, {"time", "14:35"}, {"sex", "f"}, {"offset", "+8:00"},
                       {"lon", "116E23"}, {"lat", "39N54"}, {"name", "WANG"}, {"first-name", "LI"}, {"person", "905"}};
    const auto posted = client().Post("/api/natal", body.dump(), "application/json");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    EXPECT_EQ(posted->body, doc->body);
    const auto svg = get("/api/natal?" + kWang + "&format=svg");
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->get_header_value("Content-Type"), "image/svg+xml");
    EXPECT_EQ(svg->body, slurp(golden("cli/natal-wang.svg")));
    // The library's golden chart was computed with the Rat from 0:00.
    const auto lys = get("/api/natal?" + kWang + "&format=lys&rat=0");
    ASSERT_TRUE(lys);
    EXPECT_EQ(lys->get_header_value("Content-Disposition"), "attachment; filename=\"905.LYS\"");
    EXPECT_EQ(lys->body, slurp(golden("golden-natal-beijing-1990-09-05.LYS")));
}

// lang=fr gives the notes in French, in the document, the page's document and its drawing.
TEST_F(Serve, AFrenchRequestsNotesAreFrenchInEveryAnswer) {
    const std::string birth = "date=1990-05-17&time=10:30&sex=m&tz=Europe/Paris&choose-offset=%2B1:00";
    const auto natal = get("/api/natal?" + birth + "&lang=fr");
    ASSERT_TRUE(natal);
    ASSERT_EQ(natal->status, 200) << natal->body;
    const json notes = json::parse(natal->body)["notes"];
    ASSERT_EQ(notes.size(), 4u) << notes;
    EXPECT_EQ(notes[0].get<std::string>().rfind("Europe/Paris CEST UTC+02:00 le 1990-05-17 à 10:30 (base de données tz", 0), 0u);
    EXPECT_EQ(notes[1], "--choose-offset +01:00 n'a pas servi: les horloges n'ont ni sauté ni répété 1990-05-17 10:30, "
                        "dont le décalage est UTC+02:00");
    EXPECT_EQ(notes[2], "lieu: 2E20 48N52, le lieu principal de Europe/Paris dans zone1970.tab");
    EXPECT_EQ(notes[3], "l'heure du Rat commence à 23:00 (--rat 23)");

    const auto page = get("/api/forecast?" + birth + "&lang=fr&forecast-date=2025-01-10&forecast-tz=Asia/Tokyo&format=page");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200) << page->body;
    const json both = json::parse(page->body);
    const json forecast_notes = both["document"]["notes"];
    const std::string clock = "horloge de la prévision: Asia/Tokyo JST UTC+09:00";
    EXPECT_NE(std::find(forecast_notes.begin(), forecast_notes.end(), clock), forecast_notes.end()) << forecast_notes;
    EXPECT_NE(both["svg"].get<std::string>().find(">" + clock + "</text>"), std::string::npos);

    // The English answer keeps its words.
    const auto english = get("/api/natal?" + birth);
    ASSERT_TRUE(english);
    EXPECT_EQ(json::parse(english->body)["notes"][1],
              "--choose-offset +01:00 was not used: the clocks neither skipped nor repeated 1990-05-17 10:30, whose offset "
              "is UTC+02:00");
}

// Births and forecasts of every kind of clock and setting: the server's document is the one
// the command line prints for the same options.
TEST_F(Serve, EveryKindOfBirthGivesTheDocumentOfTheCommandLine) {
    struct Case {
        std::string query;
        std::vector<std::string> natal;
        std::vector<std::string> forecast;  // empty: natal only
        std::string forecast_query;
    };
    const std::vector<Case> cases = {
        {"date=1984-06-15&time=10:30&sex=m&tz=Asia/Shanghai",
         {"--date", "1984-06-15", "--time", "10:30", "--sex", "m", "--tz", "Asia/Shanghai"}, {}, ""},
        {"date=2031-01-10&time=23:30&sex=f&tz=Europe/Paris&lang=fr&rat=23&method=3&system=HANOI&longevity=2",
         {"--date", "2031-01-10", "--time", "23:30", "--sex", "f", "--tz", "Europe/Paris", "--lang", "fr", "--rat", "23",
          "--method", "3", "--system", "HANOI", "--longevity", "2"},
         {}, ""},
        {"date=1900-09-05&time=10:00&sex=f&zone-code=1&lon=7E45&lat=48N35&answer=1%3Dno",
         {"--date", "1900-09-05", "--time", "10:00", "--sex", "f", "--zone-code", "1", "--lon", "7E45", "--lat", "48N35",
          "--answer", "1=no"},
         {}, ""},
        {kWang,
         {"--date", "1990-09-05", "--time", "14:35", "--sex", "f", "--offset", "+8:00", "--lon", "116E23", "--lat", "39N54",
          "--name", "WANG", "--first-name", "LI", "--person", "905"},
         {"--person", "905", "--date", "2027-02-03", "--time", "08:15", "--offset", "+8:00"},
         "&forecast-date=2027-02-03&forecast-time=08:15"},
        {"date=1984-06-15&time=10:30&sex=m&tz=Asia/Shanghai",
         {"--date", "1984-06-15", "--time", "10:30", "--sex", "m", "--tz", "Asia/Shanghai"},
         {"--date", "2026-12-25", "--tz", "Asia/Shanghai", "--person", "1"}, "&forecast-date=2026-12-25"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.query + c.forecast_query);
        const fs::path dir = root_ / "cli" / std::to_string(i);
        fs::create_directories(dir);
        json expected = json::parse(cli_output(dir, [&] {
            auto a = c.natal;
            a.insert(a.begin(), "natal");
            a.push_back("--json");
            return a;
        }()));
        std::string path = "/api/natal?" + c.query;
        if (!c.forecast.empty()) {
            auto a = c.forecast;
            a.insert(a.begin(), "forecast");
            a.push_back("--json");
            const json natal_notes = expected["notes"];
            expected = json::parse(cli_output(dir, a));
            // The server's forecast says what its natal chart needed first (the Rat's rule, which
            // both documents end with, once).
            json notes = json::array();
            for (const auto& n : natal_notes)
                if (n.get<std::string>().rfind("the hour of the Rat", 0) != 0) notes.push_back(n);
            for (const auto& n : expected["notes"]) notes.push_back(n);
            expected["notes"] = notes;
            path = "/api/forecast?" + c.query + c.forecast_query;
        }
        const auto res = get(path);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(json::parse(res->body), expected);
        // The server's documents follow the document's schema too.
        const fs::path doc = dir / "served.json", log = dir / "validation.log";
        std::ofstream(doc, std::ios::binary) << res->body;
        const std::string cmd = std::string(VELDA_SYSTEM_PYTHON) + " '" + VELDA_JSON_VALIDATOR + "' '" + VELDA_SCHEMA + "' '" +
                                doc.string() + "' >'" + log.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << slurp(log);
    }
}

// Every refusal: its status, the field it concerns and the command line's words.
TEST_F(Serve, EveryRefusalNamesItsFieldInTheCommandLinesWords) {
    const std::string birth = "time=14:35&sex=f&offset=%2B8:00&lon=116E23&lat=39N54";
    struct Case {
        std::string path;
        int status;
        std::string field, message;  // the message's beginning
        int exit;
    };
    const std::vector<Case> cases = {
        {"/api/natal?date=1990-02-30&" + birth, 400, "date", "--date: \"1990-02-30\" is not accepted; expected a calendar date", 2},
        {"/api/natal?" + birth, 400, "date", "--date: \"\" is not accepted", 2},
        {"/api/natal?date=1990-09-05&time=24:10&sex=f&offset=%2B8:00&lon=116E23&lat=39N54", 400, "time", "--time: \"24:10\"", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=x&offset=%2B8:00&lon=116E23&lat=39N54", 400, "sex", "--sex: \"x\" is not accepted; expected m or f", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&tz=Mars/Olympus", 400, "tz", "--tz: unknown time zone \"Mars/Olympus\"", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&tz=../../etc/passwd", 400, "tz", "--tz: unknown time zone", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&tz=Asia/Shanghai&offset=%2B8:00", 400, "tz", "--tz, --offset, --zone-code: give only one", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f", 400, "tz", "--tz, --offset, --zone-code: one is needed", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&offset=%2B8:00&lon=190E00&lat=39N54", 400, "lon", "--lon: \"190E00\"", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&offset=%2B8:00&lon=116E23&lat=95N00", 400, "lat", "--lat: \"95N00\"", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&offset=%2B8:00", 400, "lon", "--lon, --lat: an offset needs the place's longitude and latitude", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&zone-code=77&lon=116E23&lat=39N54", 400, "zone-code", "--zone-code: \"77\"", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&tz=Europe/Paris&choose-offset=soon", 400, "choose-offset", "--choose-offset: \"soon\"", 2},
        {"/api/natal?date=1990-03-25&time=02:30&sex=f&tz=Europe/Paris", 400, "time", "--time: 1990-03-25 02:30 in Europe/Paris was skipped by the clocks", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&method=4", 400, "method", "--method: \"4\" is not accepted; expected 1, 2 or 3", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&rat=12", 400, "rat", "--rat: \"12\"", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&system=TOKYO", 400, "system", "--system: \"TOKYO\"", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&longevity=3", 400, "longevity", "--longevity: \"3\"", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&lang=de", 400, "lang", "--lang: \"de\" is not accepted; expected en or fr", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&answer=1%3Dperhaps", 400, "answer", "--answer: \"1=perhaps\"", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&person=x", 400, "person", "--person: \"x\" is not accepted; expected a person number", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&name=%E4%B8%AD", 400, "name", "--name: \"\xE4\xB8\xAD\" (U+4E2D) cannot be stored", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&format=pdf", 400, "format", "--format: \"pdf\" is not accepted; expected json, svg or lys", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&colour=red", 400, "colour", "colour: not a field of this request", 2},
        {"/api/natal?date=1990-09-05&date=1991-09-05&" + birth, 400, "date", "--date: give it once", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&forecast-date=2026-01-01", 400, "forecast-date", "forecast-date: not a field", 2},
        {"/api/natal?date=1590-09-05&" + birth, 400, "date", "--date: the year 1590 is outside the lunar calendar data", 4},
        {"/api/natal?date=1900-09-05&time=10:00&sex=f&zone-code=1&lon=7E45&lat=48N35", 409, "answer", "question 1: Between 1870", 3},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=2026-13-01", 400, "forecast-date", "--forecast-date: \"2026-13-01\"", 2},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=2026-01-01&forecast-time=7pm", 400, "forecast-time", "--forecast-time: \"7pm\"", 2},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-time=12:00", 400, "forecast-date", "--forecast-date: a forecast time needs its date", 2},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=2026-01-01&forecast-tz=Nowhere", 400, "forecast-tz", "--forecast-tz: unknown time zone \"Nowhere\"", 2},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=2026-01-01&forecast-offset=east", 400, "forecast-offset", "--forecast-offset: \"east\"", 2},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=2026-01-01&forecast-tz=UTC&forecast-offset=%2B1:00", 400, "forecast-tz", "--forecast-tz, --forecast-offset: give only one", 2},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=2101-01-01", 400, "forecast-date", "--forecast-date: the year 2101", 4},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=1990-09-04&forecast-time=23:59", 400, "forecast-date",
         "--forecast-date: \"1990-09-04 23:59\" is not accepted; expected a moment from the birth on (1990-09-05 06:35 universal time;", 2},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=1980-01-01", 400, "forecast-date",
         "--forecast-date: \"1980-01-01 12:00\" is not accepted; expected a moment from the birth on (1990-09-05 06:35 universal time; "
         "this one is 1980-01-01 04:00): a forecast before the birth has no age", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&offset=%2B8:5&lon=116E23&lat=39N54", 400, "offset", "--offset: \"+8:5\"", 2},
        {"/api/natal?date=1990-09-05&time=14:35&sex=f&offset=%2B18:00&lon=116E23&lat=39N54", 400, "offset",
         "--offset: \"+18:00\" is not accepted; expected the clock's offset from UTC, +H:MM or -H:MM (or whole hours, +H), from -15:00 to +15:00", 2},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=2021-10-31&forecast-time=02:30&forecast-tz=Europe/Paris", 400,
         "forecast-time", "--forecast-time: 2021-10-31 02:30 in Europe/Paris happened twice", 2},
        {"/api/places", 400, "q", "q: give one to 64 characters", 2},
        {"/api/places?q=pa%00ris", 400, "q", "q: the value holds a control character", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&colour=r%00d", 400, "colour", "colour: the value holds a control character", 2},
        {"/api/natal?date=1990-09-05&" + birth + "&name=W%00", 400, "name", "--name: the value holds a control character", 2},
        {"/api/natal?date=1990-09-30&time=02:30&sex=f&tz=Europe/Paris&choose-offset=%2B3:00", 400, "choose-offset",
         "--choose-offset: +03:00 is not one of the two offsets of 1990-09-30 02:30 in Europe/Paris, which happened twice", 2},
        {"/api/forecast?date=1990-09-05&" + birth + "&forecast-date=2021-10-31&forecast-time=02:30&forecast-tz=Europe/Paris"
         "&forecast-choose-offset=%2B3:00", 400, "forecast-choose-offset",
         "--forecast-choose-offset: +03:00 is not one of the two offsets of 2021-10-31 02:30 in Europe/Paris", 2},
        {"/api/places?q=paris&near=1", 400, "near", "near: not a field", 2},
        {"/api/zones?all=1", 400, "all", "all: not a field", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto res = get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body;
        const json j = json::parse(res->body);
        EXPECT_EQ(j["error"]["field"], c.field);
        EXPECT_EQ(j["error"]["message"].get<std::string>().rfind(c.message, 0), 0u) << j["error"]["message"];
        EXPECT_EQ(j["error"]["exit"], c.exit);
        // A forecast's refusal never names the birth's options for the forecast's fields.
        static const std::regex birth_option("(^|[^a-z-])--(date|time|tz|offset|choose-offset|today)\\b");
        if (c.field.rfind("forecast-", 0) == 0) {
            EXPECT_FALSE(std::regex_search(j["error"]["message"].get<std::string>(), birth_option)) << j["error"]["message"];
        }
    }
}

TEST_F(Serve, AQuestionComesWithItsPlainWordsAndBothAnswersGiveCharts) {
    const std::string q = "/api/natal?date=1900-09-05&time=10:00&sex=f&zone-code=1&lon=7E45&lat=48N35";
    const auto asked = get(q);
    ASSERT_TRUE(asked);
    ASSERT_EQ(asked->status, 409);
    const json j = json::parse(asked->body);
    EXPECT_EQ(j["question"]["number"], 1);
    EXPECT_NE(j["question"]["ask"].get<std::string>().find("German time"), std::string::npos);
    EXPECT_EQ(j["question"]["yes"].get<std::string>().rfind("German time", 0), 0u);
    EXPECT_EQ(j["question"]["no"].get<std::string>().rfind("French time", 0), 0u);
    // In 1900 German time was an hour ahead of Greenwich; Paris time nine minutes.
    const auto yes = get(q + "&answer=1%3Dyes"), no = get(q + "&answer=1%3Dno");
    ASSERT_TRUE(yes && no);
    ASSERT_EQ(yes->status, 200);
    ASSERT_EQ(no->status, 200);
    EXPECT_EQ(json::parse(yes->body)["birth"]["utc_offset_minutes"], 60);
    EXPECT_EQ(json::parse(no->body)["birth"]["utc_offset_minutes"], 9);
}

// An address written by hand: its + reads as a space and a second = is lost, so "offset=+8:00"
// and "answer=1=yes" arrive as " 8:00" and "yes". The offset keeps its sign; the answer, whose
// number is gone, is refused with how to write it.
TEST_F(Serve, AnAddressWrittenByHandKeepsItsOffsetsAndSaysHowToWriteAnAnswer) {
    // As curl sends it: the address as written, nothing escaped.
    auto by_hand = [&](const std::string& path) {
        auto c = client();
        c.set_url_encode(false);
        return c.Get(path.c_str());
    };
    const std::string birth = "date=1990-09-05&time=14:35&sex=f&lon=116E23&lat=39N54&offset=";
    const struct {
        std::string by_hand, encoded;
    } alike[] = {
        {"/api/natal?" + birth + "+8:00", "/api/natal?" + birth + "%2B8:00"},
        {"/api/natal?date=2021-10-31&time=02:30&sex=m&tz=Europe/Paris&choose-offset=+1:00",
         "/api/natal?date=2021-10-31&time=02:30&sex=m&tz=Europe/Paris&choose-offset=%2B1:00"},
        {"/api/forecast?" + birth + "%2B8:00&forecast-date=2026-01-01&forecast-offset=+1:00",
         "/api/forecast?" + birth + "%2B8:00&forecast-date=2026-01-01&forecast-offset=%2B1:00"},
        {"/api/forecast?date=1990-09-05&time=14:35&sex=f&tz=Europe/Paris&forecast-date=2021-10-31&forecast-time=02:30"
         "&forecast-tz=Europe/Paris&forecast-choose-offset=+2:00",
         "/api/forecast?date=1990-09-05&time=14:35&sex=f&tz=Europe/Paris&forecast-date=2021-10-31&forecast-time=02:30"
         "&forecast-tz=Europe/Paris&forecast-choose-offset=%2B2:00"},
    };
    for (const auto& c : alike) {
        SCOPED_TRACE(c.by_hand);
        const auto hand = by_hand(c.by_hand), encoded = get(c.encoded);
        ASSERT_TRUE(hand && encoded);
        ASSERT_EQ(encoded->status, 200) << encoded->body;
        EXPECT_EQ(hand->status, 200) << hand->body;
        EXPECT_EQ(hand->body, encoded->body);
    }
    // A west offset and a space elsewhere are what they were.
    const auto west = by_hand("/api/natal?date=1990-09-05&time=14:35&sex=f&lon=58W22&lat=34S36&offset=-3:00");
    ASSERT_TRUE(west);
    EXPECT_EQ(west->status, 200);
    EXPECT_EQ(json::parse(west->body)["birth"]["utc_offset_minutes"], -180);
    const auto spaced = by_hand("/api/natal?" + birth + "8:00+");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced->status, 400);
    const std::string q = "/api/natal?date=1900-09-05&time=10:00&sex=f&zone-code=1&lon=7E45&lat=48N35";
    for (const char* answer : {"&answer=1=yes", "&answer=yes"}) {
        const auto res = by_hand(q + answer);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << answer;
        const json j = json::parse(res->body);
        EXPECT_EQ(j["error"]["field"], "answer");
        EXPECT_NE(j["error"]["message"].get<std::string>().find("answer=1%3Dyes"), std::string::npos) << j["error"]["message"];
    }
}

// A second server on a port already served is refused, rather than sharing the port and taking
// some of the first one's requests.
TEST_F(Serve, APortAlreadyServedIsRefused) {
    const std::string cmd = "timeout 10 " + std::string(VELDACHART) + " serve --port " + std::to_string(port_) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string said;
    char buf[256];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) said.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 6) << said;
    EXPECT_NE(said.find("cannot listen on 127.0.0.1 port " + std::to_string(port_)), std::string::npos) << said;
    EXPECT_EQ(said.find("open http"), std::string::npos) << said;
    const auto res = get("/api/zones");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(Serve, BadBodiesMethodsAndPathsAreRefusedAsHttpSays) {
    auto c = client();
    struct Body {
        std::string body;
        std::string field;
        std::string says = "";
    };
    const std::string birth = R"("time": "14:35", "sex": "f", "offset": "+8:00", "lon": "116E23", "lat": "39N54")";
    for (const Body& b : std::vector<Body>{
             {"{not json", ""}, {"[1,2]", ""}, {R"({"date": 19900905})", "date"},
             {R"({"answer": [1]})", "answer"}, {R"({"sex": null})", "sex"},
             // A field given twice, as the address refuses it, whichever comes first.
             {R"({"date": "1990-09-05", "date": "1991-01-01", )" + birth + "}", "date", "--date: give it once"},
             {"{" + birth + R"(, "sex": "m"})", "sex", "--sex: give it once"},
             {R"({"date": "1990-09-05", )" + birth + R"(, "answer": ["1=yes"], "answer": ["2=no"]})", "answer",
              "--answer: give it once"}}) {
        SCOPED_TRACE(b.body);
        const auto res = c.Post("/api/natal", b.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        const json error = json::parse(res->body)["error"];
        EXPECT_EQ(error["field"], b.field);
        if (!b.says.empty()) {
            EXPECT_EQ(error["message"], b.says);
        }
    }
    struct Method {
        std::string method, path, allow;
    };
    for (const Method& m : std::vector<Method>{{"DELETE", "/api/natal", "GET, HEAD, POST"},
                                               {"PUT", "/api/forecast", "GET, HEAD, POST"},
                                               {"POST", "/api/zones", "GET, HEAD"},
                                               {"PATCH", "/api/places", "GET, HEAD"},
                                               {"POST", "/", "GET, HEAD"}}) {
        SCOPED_TRACE(m.method + " " + m.path);
        httplib::Request req;
        req.method = m.method;
        req.path = m.path;
        req.body = "{}";
        httplib::Response res;
        httplib::Error err;
        ASSERT_TRUE(c.send(req, res, err));
        EXPECT_EQ(res.status, 405);
        EXPECT_EQ(res.get_header_value("Allow"), m.allow);
    }
    for (const std::string p : {"/api/chart", "/api/", "/index.html", "/../etc/passwd", "/app.js/x"}) {
        SCOPED_TRACE(p);
        const auto res = get(p);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
    }
}

TEST_F(Serve, ARequestOverTheLimitIsRefusedUnread) {
    const std::string big = R"({"name": ")" + std::string(20000, 'A') + R"("})";
    const auto res = client().Post("/api/natal", big, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
    // Just under the limit is read, and judged on its fields.
    const std::string fits = R"({"name": ")" + std::string(16000, 'A') + R"("})";
    const auto ok = client().Post("/api/natal", fits, "application/json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 400);
    // An address beyond the server's limit.
    const auto long_uri = get("/api/natal?name=" + std::string(9000, 'A'));
    ASSERT_TRUE(long_uri);
    EXPECT_EQ(long_uri->status, 414);
}

TEST_F(Serve, ThePageAndEveryAnswerCarryTheSecurityHeaders) {
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"/", "text/html; charset=utf-8"},          {"/app.js", "text/javascript; charset=utf-8"},
        {"/style.css", "text/css; charset=utf-8"},  {"/api/zones", "application/json"},
        {"/api/natal?date=x", "application/json"},  {"/api/none", "application/json"},
        {"/none", "text/plain"}};
    for (const auto& [p, type] : paths) {
        SCOPED_TRACE(p);
        const auto res = get(p);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->get_header_value("Content-Type"), type);
        EXPECT_EQ(res->get_header_value("X-Content-Type-Options"), "nosniff");
        const std::string csp = res->get_header_value("Content-Security-Policy");
        EXPECT_NE(csp.find("default-src 'none'"), std::string::npos) << csp;
        EXPECT_NE(csp.find("script-src 'self'"), std::string::npos) << csp;
        EXPECT_EQ(csp.find("unsafe"), std::string::npos) << csp;
    }
    // The page holds no script of its own, no handler attribute and nothing from elsewhere.
    const std::string page = get("/")->body;
    EXPECT_TRUE(std::regex_search(page, std::regex("<script src=\"/app.js\"")));
    EXPECT_FALSE(std::regex_search(page, std::regex("<script>|<script [^>]*>[^<]")));
    EXPECT_FALSE(std::regex_search(page, std::regex("\\son[a-z]+=")));
    EXPECT_FALSE(std::regex_search(page, std::regex("https?://")));
    // (The drawing's namespace name is no address the page loads.)
    EXPECT_FALSE(std::regex_search(get("/app.js")->body, std::regex("https?://(?!www\\.w3\\.org/2000/svg')")));
}

TEST_F(Serve, PlacesAndZoneCodesComeFromTheZoneTablesAndTheLibrary) {
    const auto res = get("/api/places?q=shanghai");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json places = json::parse(res->body);
    ASSERT_FALSE(places.empty());
    // zone1970.tab: Asia/Shanghai at +3114+12128.
    EXPECT_EQ(places[0], json({{"zone", "Asia/Shanghai"}, {"comment", "Beijing Time"}, {"lon", "121E28"}, {"lat", "31N14"}}));
    const json york = json::parse(get("/api/places?q=new%20york")->body);
    ASSERT_FALSE(york.empty());
    EXPECT_EQ(york[0]["zone"], "America/New_York");
    EXPECT_EQ(york[0]["lon"], "74W00");
    EXPECT_TRUE(json::parse(get("/api/places?q=atlantis")->body).empty());

    const json zones = json::parse(get("/api/zones")->body);
    auto status = [&](int code) {
        for (const auto& z : zones)
            if (z["first"].get<int>() <= code && code <= z["last"].get<int>()) return z["status"].get<std::string>();
        return std::string("absent");
    };
    EXPECT_EQ(status(1), "rules");
    EXPECT_EQ(status(14), "keeps");
    EXPECT_EQ(status(1200), "rules");
    EXPECT_EQ(status(17), "absent");
}

// Clients that open a connection and send nothing, or half a request, hold no one else up;
// the server lets them go after its read timeout.
TEST_F(Serve, ClientsThatSendNothingDoNotHoldOthersUp) {
    std::vector<int> idle;
    for (int i = 0; i < 12; ++i) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        if (i % 2) {
            const char half[] = "GET /api/natal?date=1990-09-05 HTTP/1.1\r\nHost: x\r\n";
            ASSERT_GT(send(s, half, sizeof half - 1, 0), 0);
        }
        idle.push_back(s);
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::future<int>> others;
    for (int i = 0; i < 8; ++i)
        others.push_back(std::async(std::launch::async, [this] {
            const auto r = get("/api/natal?" + kWang);
            return r ? r->status : -1;
        }));
    for (auto& f : others) EXPECT_EQ(f.get(), 200);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    for (const int s : idle) {
        timeval tv{10, 0};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[512];
        ssize_t n = 0;
        while ((n = recv(s, buf, sizeof buf, 0)) > 0) {
        }
        EXPECT_EQ(n, 0) << "the server keeps an idle connection open";
        close(s);
    }
}

}  // namespace

namespace {

int connect_to(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return -1;
    }
    return s;
}

struct RawAnswer {
    int status = 0;
    std::string head, body;
};

// One request as bytes; the answer read to its length (or the connection's end), waiting at
// most `wait` seconds for each part of it.
RawAnswer over_socket(int port, const std::string& request, bool half_close = false, int wait = 5) {
    RawAnswer r;
    const int s = connect_to(port);
    if (s < 0) return r;
    timeval tv{wait, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    for (std::size_t at = 0; at < request.size();) {
        const ssize_t n = send(s, request.data() + at, request.size() - at, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may answer and close before the rest is sent
        at += static_cast<std::size_t>(n);
    }
    if (half_close) shutdown(s, SHUT_WR);
    std::string got;
    char buf[65536];
    std::size_t need = std::string::npos;
    for (ssize_t n; got.size() < need && (n = recv(s, buf, sizeof buf, 0)) > 0;) {
        got.append(buf, static_cast<std::size_t>(n));
        const std::size_t end = got.find("\r\n\r\n");
        if (end != std::string::npos && need == std::string::npos) {
            std::smatch m;
            const std::string head = got.substr(0, end);
            if (std::regex_search(head, m, std::regex("\r\nContent-Length: ([0-9]+)", std::regex::icase)))
                need = end + 4 + std::stoul(m[1]);
        }
    }
    close(s);
    const std::size_t end = got.find("\r\n\r\n");
    if (got.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return r;
    r.status = std::stoi(got.substr(9, 3));
    r.head = got.substr(0, end);
    r.body = got.substr(end + 4);
    return r;
}

const std::string kNatalFields[] = {"date", "time", "sex", "tz", "offset", "zone-code", "lon", "lat", "name",
                                    "first-name", "person", "answer", "choose-offset", "method", "rat", "system",
                                    "longevity", "lang", "format"};
const std::string kForecastOnly[] = {"forecast-date", "forecast-time", "forecast-tz", "forecast-offset",
                                     "forecast-choose-offset"};

}  // namespace

// A byte that is not UTF-8, or a control byte, in any name or value, from the address or the
// body, is refused as a 400 naming the field: never a 500, never an internal text, never echoed.
TEST_F(Serve, EveryFieldRefusesBytesThatAreNotPrintableText) {
    const std::string birth = "date=1990-09-05&time=14:35&sex=f&offset=%2B8:00&lon=116E23&lat=39N54";
    std::vector<std::pair<std::string, std::string>> cases;  // path, the field named
    for (const std::string bad : {"%FE", "%00", "Europe%2FParis%00", "%1B%5B31m", "%C0%AF", "%ED%A0%80", "%C2%85"}) {
        for (const std::string& f : kNatalFields) cases.emplace_back("/api/natal?" + birth + "&" + f + "=" + bad, f);
        for (const std::string& f : kForecastOnly)
            cases.emplace_back("/api/forecast?" + birth + "&forecast-date=2026-01-01&" + f + "=" + bad, f);
        cases.emplace_back("/api/places?q=" + bad, "q");
    }
    cases.emplace_back("/api/natal?%FE=1&" + birth, "%FE");
    cases.emplace_back("/api/natal?" + birth + "&t%00z=UTC", "t%00z");
    cases.emplace_back("/api/zones?%FF", "%FF");
    for (const auto& [path, field] : cases) {
        SCOPED_TRACE(path);
        const RawAnswer a = over_socket(port_, "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        ASSERT_EQ(a.status, 400) << a.head << a.body;
        const json j = json::parse(a.body);
        EXPECT_EQ(j["error"]["field"], field);
        EXPECT_EQ(a.head.find("EXCEPTION"), std::string::npos) << a.head;
        EXPECT_EQ(j["error"]["message"].get<std::string>().find("exception"), std::string::npos);
    }
    // The same bytes in a JSON body, as escapes.
    for (const std::string body : {R"({"tz": "Europe/Paris\u0000"})", R"({"name": "A\u001bB"})", R"({"answer": ["1=yes\u0007"]})"}) {
        SCOPED_TRACE(body);
        const auto res = client().Post("/api/natal", body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        const std::string field = json::parse(body).begin().key();
        EXPECT_EQ(json::parse(res->body)["error"]["field"], field);
    }
    // Printable text beyond ASCII still reaches the fields that judge it.
    const auto accented = get("/api/natal?" + birth + "&name=%C3%89LO%C3%8FSE");
    ASSERT_TRUE(accented);
    EXPECT_EQ(accented->status, 200) << accented->body;
}

// The refusals of the HTTP layer: each a 400-family answer in JSON, and the server still serves.
TEST_F(Serve, HostileRequestsGetTheirRefusalAndTheServerGoesOn) {
    const std::string natal = "/api/natal?" + kWang;
    std::string many_ranges = "bytes=0-0";
    for (int i = 1; i < 1300; ++i) many_ranges += "," + std::to_string(i * 2) + "-" + std::to_string(i * 2);
    const RawAnswer whole = over_socket(port_, "GET " + natal + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(whole.status, 200);
    // A Range is not honoured: the whole answer, once.
    const RawAnswer ranged = over_socket(port_, "GET " + natal + " HTTP/1.1\r\nHost: x\r\nRange: " + many_ranges + "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(ranged.status, 200);
    EXPECT_EQ(ranged.head.find("Content-Range"), std::string::npos);
    EXPECT_EQ(ranged.body, whole.body);

    auto chunked = [](std::size_t total) {
        std::string r = "POST /api/natal HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
        const std::string body = R"({"name": ")" + std::string(total, 'A') + R"("})";
        for (std::size_t at = 0; at < body.size(); at += 1000) {
            const std::string part = body.substr(at, 1000);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", part.size());
            r += size + part + "\r\n";
        }
        return r + "0\r\n\r\n";
    };
    std::string headers_100k = "GET /api/zones HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 100000; ++i) headers_100k += "X-" + std::to_string(i) + ": y\r\n";
    std::string headers_200 = "GET /api/zones HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 200; ++i) headers_200 += "X-" + std::to_string(i) + ": y\r\n";
    struct Case {
        std::string name, request;
        int status;
        bool json_body;
    };
    const std::vector<Case> cases = {
        {"a chunked body over the limit", chunked(20000), 413, true},
        {"a chunked body within it is read", chunked(2000), 400, true},
        {"200 headers", headers_200 + "\r\n", 431, true},
        {"100,000 headers", headers_100k + "\r\n", 431, false},
        {"a header of 20 KB", "GET /api/zones HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'b') + "\r\n\r\n", 431, true},
        // Over the HTTP library's former 32 KiB buffer: still the server's own answer.
        {"headers of 40 KB", "GET /api/zones HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(40000, 'b') + "\r\n\r\n", 431, true},
        {"an address of 40 KB", "GET /api/zones?q=" + std::string(40000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414, true},
        {"an address and headers at their limits", "GET /api/zones?q=" + std::string(8100, 'a') + " HTTP/1.1\r\nHost: x\r\n" +
             [] { std::string h; for (int i = 0; i < 98; ++i) h += "X-" + std::to_string(100 + i) + ": " + std::string(150, 'h') + "\r\n"; return h; }() +
             "\r\n", 400, true},
        // Answered without waiting for the body announced.
        {"PUT without its body", "PUT /api/natal HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n", 405, true},
        {"PATCH without its body", "PATCH /api/forecast HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n", 405, true},
        {"a length over the limit", "POST /api/natal HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n", 413, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RawAnswer a = over_socket(port_, c.request, false, 3);
        EXPECT_EQ(a.status, c.status) << a.head;
        if (c.json_body && a.status == c.status) {
            EXPECT_NE(a.head.find("Content-Type: application/json"), std::string::npos) << a.head;
            EXPECT_TRUE(json::parse(a.body)["error"].is_object()) << a.body;
        }
    }
    // A client that half-closes after its request still gets its answer.
    const RawAnswer half = over_socket(port_, "GET " + natal + " HTTP/1.1\r\nHost: x\r\n\r\n", true, 3);
    EXPECT_EQ(half.status, 200);
    EXPECT_EQ(half.body, whole.body);
    const auto after = get(natal);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

// 200 clients each sending a byte of a request a second for ten seconds hold a connection each;
// a normal client asking twice a second is served each time in its usual time.
TEST_F(Serve, SlowClientsHoldNoOneUp) {
    std::vector<int> slow;
    for (int i = 0; i < 200; ++i) {
        const int s = connect_to(port_);
        ASSERT_GE(s, 0);
        slow.push_back(s);
    }
    const std::string dribble = "GET /api/natal?date=1990-09-05&time=14:35&sex=f HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (std::size_t i = 0; !done; ++i) {
            for (const int s : slow) send(s, &dribble[std::min(i, dribble.size() - 1)], 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    auto c = client();
    std::vector<double> ms;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        const auto t = std::chrono::steady_clock::now();
        const auto res = c.Get(("/api/natal?" + kWang).c_str());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    done = true;
    sender.join();
    EXPECT_GE(ms.size(), 15u);
    for (std::size_t i = 0; i < ms.size(); ++i) EXPECT_LT(ms[i], 100.0) << "request " << i;
    for (const int s : slow) close(s);
}

// An empty address is refused; one other machines can reach is named in a warning.
TEST(ServeHost, AnEmptyHostIsRefusedAndAnOpenOneIsNamed) {
    const std::string empty = std::string(VELDACHART) + " serve --host '' --port 0 2>&1";
    FILE* p = popen(empty.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string said;
    char buf[512];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) said.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << said;
    EXPECT_NE(said.find("--host: give an address"), std::string::npos) << said;

    int err[2], out[2];
    ASSERT_EQ(pipe(err), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], 2);
        dup2(out[1], 1);
        for (const int fd : {err[0], err[1], out[0], out[1]}) close(fd);
        execl(VELDACHART, VELDACHART, "serve", "--host", "0", "--port", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    close(out[1]);
    // The warning comes before the server starts; a server that gives none must not hang the test.
    auto line_of = [](int fd) {
        std::string line;
        char c = 0;
        pollfd pf{fd, POLLIN, 0};
        while (poll(&pf, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n') line += c;
        return line;
    };
    const std::string line = line_of(err[0]);
    // The address to open is one a browser reaches, not the "any address" listened on.
    const std::string open_line = line_of(out[0]);
    kill(pid, SIGINT);
    int st = 0;
    waitpid(pid, &st, 0);
    close(err[0]);
    close(out[0]);
    EXPECT_TRUE(std::regex_search(open_line, std::regex("^veldachart: open http://127\\.0\\.0\\.1:[1-9][0-9]*/ "))) << open_line;
    EXPECT_NE(line.find("warning: listening on 0.0.0.0 (--host 0)"), std::string::npos) << line;
}
