// The parts of veldachart batch on their own: the result lines written directly read as the
// values they stand for, and the rows run on threads come out in their order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "batch.h"
#include "document.h"
#include "json_writer.h"

namespace {

using namespace veldachart;

// The line as a JSON value put together here: the document as --json prints it (indented, on
// its own) and the record's bytes in hexadecimal.
nlohmann::ordered_json expected_chart_line(int line, const ChartDocument& d, const Record& r) {
    // ordered_json keeps its members in the order they were put in and compares objects in that
    // order too, so these assignments also fix the order of the line's members: line, ok, notes,
    // chart, lys.
    nlohmann::ordered_json j;
    j["line"] = line;
    j["ok"] = true;
    j["notes"] = note_texts(d.notes, d.lang);
    // Parsing the printed document drops its indentation, so the comparison is of values and not
    // of layout.
    j["chart"] = nlohmann::ordered_json::parse(document_json(d));
    std::string hex;
    for (std::uint8_t b : r) {
        char two[3];
        // Two digits for each byte, a leading zero included: 10 gives "0a". The third char of the
        // buffer is for the terminating null.
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    j["lys"] = hex;
    return j;
}

// A missing file and one shorter than a Record both leave the stream failed, and the EXPECT
// reports either. It cannot be an ASSERT, which returns void; after a failure the caller goes on
// with a record that is zero where nothing was read.
Record golden_record() {
    std::ifstream in(std::string(VELDA_TEST_DATA) + "/golden-natal-beijing-1990-09-05.LYS", std::ios::binary);
    Record r{};
    in.read(reinterpret_cast<char*>(r.data()), static_cast<std::streamsize>(r.size()));
    EXPECT_TRUE(in) << "the golden chart";
    return r;
}

// Each record is turned into a document, written as a line, parsed back and held against the value
// from expected_chart_line, once without notes and once with two.
TEST(BatchLine, AChartLineReadsAsTheDocumentAndTheRecord) {
    const Record golden = golden_record();
    std::vector<Record> records = {golden, Record{}};
    // Texts with every kind of byte a chart's animal field may hold.
    Record odd = golden;
    const std::string texts[] = {"\"quote\\slash", "\x01\x08\x09\x0A\x0C\x0D\x1F\x7F", "\xE9t\xE9 \xFF\x80",
                                 std::string("nul\0inside", 10)};
    // The four texts go into houses 1 to 4. The field is a length byte followed by the characters:
    // for the text with a null inside, 10 goes at `at` and its bytes from at + 1 to at + 10. The
    // explicit length given to that std::string keeps the part after the null.
    for (int h = 1; h <= 4; ++h) {
        const std::string& t = texts[h - 1];
        const int at = VELDA_LYS_HOUSE(h) + VELDA_HS_ANIMAL;
        odd[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(t.size());
        for (std::size_t i = 0; i < t.size(); ++i) odd[static_cast<std::size_t>(at) + 1 + i] = static_cast<std::uint8_t>(t[i]);
    }
    records.push_back(odd);
    // Records of any bytes: star codes, house numbers and cycle values out of range.
    std::mt19937 random(20241225);
    // The seed is fixed, so every run makes the same records and the index in a failure message
    // leads back to the same one.
    for (int n = 0; n < 200; ++n) {
        Record r{};
        for (auto& b : r) b = static_cast<std::uint8_t>(random());
        // Now and then star counts within the lists, so that the stars are walked.
        if (n % 2)
            for (int h = 1; h <= 12; ++h) {
                const auto at = static_cast<std::size_t>(VELDA_LYS_HOUSE(h) + VELDA_HS_STAR_COUNT);
                // The remainder runs from 0 to VELDA_HS_STAR_CAPACITY + 1, so full lists and
                // counts one past the capacity both come up. With the next three bytes cleared, a
                // four-byte little-endian count is equal to this byte. Records of even n keep
                // their random counts.
                r[at] = static_cast<std::uint8_t>(random() % (VELDA_HS_STAR_CAPACITY + 2));
                r[at + 1] = r[at + 2] = r[at + 3] = 0;
            }
        records.push_back(r);
    }
    const std::vector<Notes> notes = {
        {}, {ZoneOffsetNote{"Asia/Shanghai", "CST", 480, {1990, 9, 5, 14, 35}, ""},
             PrincipalPlaceNote{{121, 28, 'E'}, {31, 14, 'N'}, "Asia/\"quoted\"", "zone1970.tab"}}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        for (const auto& n : notes) {
            ChartDocument d = make_document(records[i]);
            d.notes = n;
            std::string got;
            write_chart_line(got, static_cast<int>(i) + 2, d, records[i]);
            // One line, whatever the texts hold, that reads as the value.
            ASSERT_EQ(got.find('\n'), std::string::npos) << "record " << i;
            // Checked ahead of the parse, which throws on ill-formed UTF-8, so that such a line is
            // reported with its record's index.
            ASSERT_EQ(JsonWriter::first_invalid(got), std::string::npos) << "record " << i;
            ASSERT_EQ(nlohmann::ordered_json::parse(got), expected_chart_line(static_cast<int>(i) + 2, d, records[i]))
                << "record " << i;
        }
    }
}

TEST(BatchLine, ARefusalLineReadsAsTheDumpedValue) {
    const std::string messages[] = {"--date: \"1990-02-30\" is not accepted; expected a calendar date YYYY-MM-DD",
                                    "tab\there, newline\nthere, \x01 and \x7F", "caf\xC3\xA9 \xE5\x91\xBD \xF0\x9F\x90\x89",
                                    ""};
    for (const std::string& m : messages) {
        std::string got;
        write_refusal_line(got, 12345, 2, m);
        nlohmann::ordered_json j;
        j["line"] = 12345;
        j["ok"] = false;
        j["exit"] = 2;
        j["error"] = m;
        EXPECT_EQ(got, j.dump()) << m;
    }
    // Bytes that are not UTF-8 still give a line that reads, where a dump would fail.
    for (const std::string bad : {"\xE9t\xE9", "\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "ok\xFF"}) {
        std::string got;
        // The inputs cover different faults: a lead byte followed by a letter, a sequence cut
        // short, a surrogate, a code point above U+10FFFF, an overlong form and a byte UTF-8 never
        // uses. The parser refuses ill-formed text, so getting past this line already shows that
        // they were replaced.
        write_refusal_line(got, 3, 2, bad);
        const auto j = nlohmann::json::parse(got);
        // EF BF BD is U+FFFD, the replacement character. The next two checks use first_invalid
        // both ways: it must find the fault in the input and none in the line.
        EXPECT_NE(j["error"].get<std::string>().find("\xEF\xBF\xBD"), std::string::npos) << got;
        EXPECT_NE(JsonWriter::first_invalid(bad), std::string::npos) << got;
        EXPECT_EQ(JsonWriter::first_invalid(got), std::string::npos) << got;
    }
}

// Each random birth is computed twice, by natal_in_memory and by run_natal through a folder, and
// the records, passes and notes must agree.
TEST(BatchNatal, TheChartInMemoryIsTheChartTheEntryPointsWrite) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "veldachart_parts_natal";
    // An ASSERT that fails below returns before the last line's clean-up, so a folder from an
    // earlier run may still be here.
    std::filesystem::remove_all(dir);
    std::mt19937 random(19900905);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Birth n takes settings[n % 4], so each of the four sets serves 30 of the 120 births;
    // settings[0] keeps the defaults.
    std::vector<Settings> settings(4);
    settings[1].rat = 23;
    settings[1].method = 2;
    settings[1].longevity = 2;
    settings[1].system = "HANOI";
    settings[1].lang = 33;
    settings[2].method = 3;
    settings[2].rat = 0;
    settings[3].lang = 1;
    settings[3].longevity = 1;
    for (int n = 0; n < 120; ++n) {
        Birth b;
        // January and February births take the second pass; years past 2030 the wide level.
        b.year = n % 3 == 0 ? pick(2031, 2100) : pick(1600, 2030);
        b.month = n % 4 == 0 ? pick(1, 2) : pick(1, 12);
        // Stopping at 28 keeps the date valid in every month, February included.
        b.day = pick(1, 28);
        b.hour = pick(0, 23);
        b.minute = pick(0, 59);
        b.sex = pick(0, 1);
        // `east` is in minutes and offset_hours takes the opposite sign: a pick of 8 gives 480
        // here and -8 there.
        const int east = pick(-12, 12) * 60;
        b.offset_hours = -east / 60;
        b.lng_degrees = pick(0, 179);
        b.lng_minutes = pick(0, 59);
        b.lng_letter = pick(0, 1) ? 'E' : 'O';
        b.lat_degrees = pick(0, 89);
        b.lat_minutes = pick(0, 59);
        b.lat_letter = pick(0, 1) ? 'N' : 'S';
        // Some of the births by zone code, with the answers to the questions their history asks.
        if (n % 5 == 0) {
            // Births 0, 10, 20 and so on take code 1600; 5, 15, 25 and so on take code 1.
            b.zone_code = n % 10 ? 1 : 1600;
            b.answers = {{1, 1}, {2, 2}};
        }
        b.person = n + 1;
        b.name = "WANG";
        const Settings& s = settings[static_cast<std::size_t>(n) % settings.size()];
        const Outcome memory = natal_in_memory(b, s);
        std::filesystem::remove_all(dir);  // a folder's settings files would stand beside the options
        const Outcome files = run_natal(b, s, dir.string(), false);
        // A plain == inside ASSERT_TRUE keeps the bytes of two whole records out of the failure
        // message; the birth's number and date are enough to repeat it.
        ASSERT_TRUE(memory.record == files.record) << "birth " << n << ": " << b.year << "-" << b.month << "-" << b.day;
        EXPECT_EQ(memory.passe, files.passe) << n;
        EXPECT_EQ(memory.notes, files.notes) << n;
    }
    // A refusal is the same refusal.
    Birth early;
    early.year = 1500;
    for (const Birth& b : {early}) {
        // Each string stays empty unless its call throws a Failure, and then holds the code and
        // the message together, so one comparison covers both.
        std::string a, f;
        try {
            natal_in_memory(b, Settings{});
        } catch (const Failure& e) {
            a = std::to_string(e.code) + e.message;
        }
        try {
            run_natal(b, Settings{}, dir.string(), false);
        } catch (const Failure& e) {
            f = std::to_string(e.code) + e.message;
        }
        // Without this check, two calls that both accepted the year would leave two empty strings
        // and pass as equal.
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, f);
    }
    std::filesystem::remove_all(dir);
}

// The four callbacks count what passes through them, and the checks after the run read those
// counts: results in order, one finish for each item, items in flight within the window and work
// within the number of jobs.
TEST(BatchOrder, ResultsComeInTheItemsOrderWithBoundedItemsInFlight) {
    struct Case {
        int jobs;
        std::size_t window;
        int items;
    };
    // The cases include a window of one, windows equal to and far wider than the number of jobs,
    // and one of 3 for 8 jobs, where the window is what holds the work back.
    const Case cases[] = {{1, 1, 50}, {1, 8, 200}, {4, 4, 300}, {4, 80, 2000}, {8, 3, 500}, {16, 200, 3000}};
    for (const Case& c : cases) {
        int produced = 0;
        // `produced`, `most_in_flight` and `emitted` are plain variables, so the test relies on
        // calls to next not overlapping each other, and the same for emit. The counters touched by
        // work and finish are atomic because those run on several threads.
        std::vector<int> emitted;
        std::atomic<std::size_t> finished_count{0};
        std::size_t most_in_flight = 0;
        std::atomic<int> running{0}, most_running{0};
        std::function<bool(int&)> next = [&](int& item) {
            if (produced == c.items) return false;
            // The + 1 is the item about to be handed out: with 10 produced and 7 finished, 4 are
            // in flight. It comes after the end check, so the last call, which hands out nothing,
            // is not counted.
            most_in_flight = std::max(most_in_flight, static_cast<std::size_t>(produced) - finished_count + 1);
            item = produced++;
            return true;
        };
        std::function<int(int&)> work = [&](int& item) {
            const int now = ++running;
            // Raises the maximum without a lock. A failed exchange reloads `seen`: if this thread
            // has 3 and another has just stored 4, the loop sees 4 and stops.
            for (int seen = most_running; now > seen && !most_running.compare_exchange_weak(seen, now);) {
            }
            // Items that take uneven times, so that later ones finish first.
            if (item % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
            --running;
            // The result differs from the item, so the check on 3 * i shows that emit gets what
            // work returned and not the item itself.
            return item * 3;
        };
        std::function<void(int&)> emit = [&](int& r) { emitted.push_back(r); };
        // An item leaves the window once finished, on one of the threads.
        std::function<void(int&)> finish = [&](int&) { ++finished_count; };
        run_in_order<int, int>(c.jobs, c.window, next, work, emit, finish);
        ASSERT_EQ(emitted.size(), static_cast<std::size_t>(c.items)) << c.jobs;
        for (int i = 0; i < c.items; ++i) ASSERT_EQ(emitted[static_cast<std::size_t>(i)], 3 * i) << c.jobs << " " << i;
        EXPECT_EQ(finished_count, static_cast<std::size_t>(c.items)) << c.jobs;
        EXPECT_LE(most_in_flight, c.window) << c.jobs;
        EXPECT_LE(most_running.load(), c.jobs);
        // With a window of one, no two items are in flight together, so an overlap can be asked
        // for only when both numbers are above one.
        if (c.jobs > 1 && c.window > 1) {
            EXPECT_GT(most_running.load(), 1) << c.jobs << " jobs never ran together";
        }
    }
}

// One callback at a time throws at item 100, with one job and with four, and the exception must
// come out of run_in_order.
TEST(BatchOrder, AFailureEndsTheRunAndReachesTheCaller) {
    struct Case {
        const char* where;
        int jobs;
    };
    const Case cases[] = {{"next", 1}, {"work", 1}, {"emit", 1}, {"finish", 1},
                          {"next", 4}, {"work", 4}, {"emit", 4}, {"finish", 4}};
    for (const Case& c : cases) {
        const std::string where = c.where;
        int produced = 0;
        std::atomic<int> worked{0};
        std::vector<int> emitted;
        std::function<bool(int&)> next = [&](int& item) {
            if (where == "next" && produced == 100) throw std::runtime_error("next");
            item = produced++;
            // Ends the input after 100000 items, so a run that loses the exception still finishes
            // and reaches ADD_FAILURE.
            return produced <= 100000;
        };
        std::function<int(int&)> work = [&](int& item) {
            ++worked;
            if (where == "work" && item == 100) throw std::runtime_error("work");
            return item;
        };
        std::function<void(int&)> emit = [&](int& r) {
            if (where == "emit" && r == 100) throw std::runtime_error("emit");
            emitted.push_back(r);
        };
        std::function<void(int&)> finish = [&](int& r) {
            if (where == "finish" && r == 100) throw std::runtime_error("finish");
        };
        try {
            run_in_order<int, int>(c.jobs, 16, next, work, emit, finish);
            ADD_FAILURE() << where << ": no failure";
        } catch (const std::runtime_error& e) {
            // `where` is a std::string, so this compares text. Each callback throws its own name,
            // which shows that the caller gets that very failure.
            EXPECT_EQ(e.what(), where);
        }
        // The run stopped near the failure, and what came out is in order.
        EXPECT_LT(produced, 1000) << where;
        EXPECT_LT(emitted.size(), 200u) << where;
        // Checking the value at each index also rules out gaps: what came out is 0, 1, 2 and so on
        // up to where it stopped.
        for (std::size_t i = 0; i < emitted.size(); ++i) ASSERT_EQ(emitted[i], static_cast<int>(i)) << where;
    }
}

}  // namespace

namespace {

// The lines a reader gives for `bytes`: each one's kind and length.
std::vector<std::pair<LineReader::Got, std::size_t>> read_lines(const std::string& bytes) {
    std::FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // The reader works on the descriptor and not on the FILE, so the bytes must leave the stdio
    // buffer first. A dup shares the file offset, so the rewind is what makes the reader start at
    // byte 0.
    std::fflush(f);
    std::rewind(f);
    std::vector<std::pair<LineReader::Got, std::size_t>> out;
    {
        // The reader gets a duplicate, so that f keeps a descriptor of its own for fclose.
        LineReader reader(::dup(fileno(f)));
        std::string line;
        for (LineReader::Got g; (g = reader.next(line)) != LineReader::Got::kEnd;) out.emplace_back(g, line.size());
    }
    std::fclose(f);
    return out;
}

}  // namespace

TEST(BatchLines, TheLimitHoldsOnBothSidesWhateverTheLineEnd) {
    using G = LineReader::Got;
    constexpr std::size_t kLimit = 65536;
    struct Case {
        const char* what;
        std::string before;  // a line ahead, which moves the long line across the read blocks
        std::size_t length;
        const char* end;
        G got;
        // The length of the line as given back: 0 when it was too long, otherwise without its line
        // end. Of "\r\r\n" only the last CR belongs to the end, so 65535 letters and the lone CR
        // make exactly 65536.
        std::size_t kept;
    };
    const Case cases[] = {
        {"LF at the limit", "", kLimit, "\n", G::kLine, kLimit},
        {"LF one over", "", kLimit + 1, "\n", G::kTooLong, 0},
        {"CRLF at the limit", "", kLimit, "\r\n", G::kLine, kLimit},
        {"CRLF one over", "", kLimit + 1, "\r\n", G::kTooLong, 0},
        {"CRLF at the limit, shifted", "a,b\r\n", kLimit, "\r\n", G::kLine, kLimit},
        {"CRLF one over, shifted", "a,b\r\n", kLimit + 1, "\r\n", G::kTooLong, 0},
        {"a lone CR kept before the limit's CRLF", "", kLimit - 1, "\r\r\n", G::kLine, kLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = read_lines(c.before + std::string(c.length, 'x') + c.end + "z\n");
        // The long line comes first, or second when there is a line ahead of it; the "z" line
        // follows, which makes first + 2 lines in all.
        const std::size_t first = c.before.empty() ? 0 : 1;
        ASSERT_EQ(got.size(), first + 2);
        EXPECT_EQ(got[first].first, c.got);
        EXPECT_EQ(got[first].second, c.kept);
        // The next line is whole.
        EXPECT_EQ(got[first + 1], std::make_pair(G::kLine, std::size_t{1}));
    }
}
