// The one JSON writer against nlohmann/json's dump, the format the record view and the batch
// lines kept: numbers, escapes, nesting, and bytes that are not UTF-8.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "json_writer.h"

namespace {

using velda::chart::JsonWriter;

TEST(JsonWriter, NumbersReadAsTheDumpWritesThem) {
    // Edges of the double format: -0.0 must keep its sign, 5e-324 is the smallest subnormal and
    // 2.2250738585072014e-308 the smallest normal. 1e-5 and 0.0001 stand on either side of the
    // dump's change from exponent to plain digits.
    const double values[] = {0.0, -0.0, 1.0, -3.25, 0.1, 2448140.5, 1e15, 1e16, 123456789012345678.0, 1e-5, 0.0001,
                             0.00012345, 1.5e300, 5e-324, 2.2250738585072014e-308, 1.0 / 3, 100.0, 1e21,
                             std::numeric_limits<double>::max()};
    for (const double v : values) {
        std::string got;
        JsonWriter(got, false).number(v);
        EXPECT_EQ(got, nlohmann::json(v).dump()) << v;
    }
    // Where the dump's digits are not the shortest (its Grisu2 misses it, rarely), the writer's
    // are: fewer, and the same value.
    std::string shortest;
    JsonWriter(shortest, false).number(1e23);
    EXPECT_EQ(shortest, "1e+23");
    EXPECT_EQ(nlohmann::json::parse(shortest).get<double>(), 1e23);
    // Holds only while the dump's text for 1e23 is longer than the writer's five characters; a
    // JSON library that printed the shortest digits would fail here with the writer unchanged.
    EXPECT_LT(shortest.size(), nlohmann::json(1e23).dump().size());
    for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        std::string got;
        JsonWriter(got, false).number(v);
        EXPECT_EQ(got, "null");
    }
}

TEST(JsonWriter, NestedValuesAndEscapesReadAsTheDump) {
    // The explicit length keeps the bytes after the embedded NUL, where a plain C string would
    // stop. The literal has nine characters, so a length of 10 takes its terminator too and the
    // text ends in a second NUL.
    const std::string texts[] = {"plain", "quote \" and \\", "tab\t nl\n cr\r bs\b ff\f", std::string("nul\0one\x1F\x7F", 10),
                                 "caf\xC3\xA9 \xE5\x91\xBD \xF0\x9F\x90\x89", ""};
    for (const bool pretty : {false, true}) {
        std::string got;
        JsonWriter w(got, pretty);
        // Keeps the keys in insertion order, as the writer emits them; the plain json type would
        // sort them and put "big" first.
        nlohmann::ordered_json want;
        w.open('{').key("texts").open('[');
        for (const std::string& t : texts) w.value(t);
        w.close(']').key("empty").open('{').close('}').key("none").open('[').close(']');
        w.key("n").value(-7).key("big").value(static_cast<long long>(1) << 40).key("yes").value(true).key("nothing").null();
        w.close('}');
        want["texts"] = texts;
        want["empty"] = nlohmann::ordered_json::object();
        want["none"] = nlohmann::ordered_json::array();
        want["n"] = -7;
        want["big"] = static_cast<long long>(1) << 40;
        want["yes"] = true;
        want["nothing"] = nullptr;
        EXPECT_EQ(got, pretty ? want.dump(2) : want.dump());
    }
}

TEST(JsonWriter, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    // E9 opens a three-byte sequence, but the t after it is no continuation byte, so only E9 is
    // replaced and the t survives. The encoded surrogate ED A0 80 gives three replacements, one
    // per byte, and the overlong C0 AF gives two.
    const std::pair<std::string, std::string> cases[] = {
        {"\xE9t\xE9", "\xEF\xBF\xBDt\xEF\xBF\xBD"}, {"\xC3", "\xEF\xBF\xBD"},  {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},       {"ok\xFF", "ok\xEF\xBF\xBD"}};
    for (const auto& [bad, shown] : cases) {
        std::string got;
        JsonWriter(got, false).value(bad);
        EXPECT_EQ(got, "\"" + shown + "\"");
        EXPECT_NE(JsonWriter::first_invalid(bad), std::string::npos);
        EXPECT_EQ(JsonWriter::first_invalid(got), std::string::npos);
    }
}

}  // namespace
