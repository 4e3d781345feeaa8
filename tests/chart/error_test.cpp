// The library's own errors carry the request field they concern, whoever reads them (the C
// surface, the web server), so that no host has to read it back out of the message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart.h"

namespace velda::chart {
namespace {

Error thrown_by_place(const PlaceRequest& p) {
    Notes notes;
    Birth b;
    b.year = 1990, b.month = 5, b.day = 17, b.hour = 14, b.minute = 30;
    try {
        resolve_place(b, p, notes);
    } catch (const Error& e) {
        return e;
    }
    return Error{kOk, ""};
}

TEST(ChartErrors, NameTheirFieldsInTheRequestsSpelling) {
    PlaceRequest half;
    half.offset_minutes_east = 60;
    half.lng = Angle{2, 20, 'E'};
    PlaceRequest none;
    PlaceRequest unknown;
    unknown.tz = "Europe/Atlantis";
    const struct {
        const char* what;
        Error e;
        const char* field;
    } cases[] = {
        {"two fields", thrown_by_place(half), "lon, lat"},
        {"three fields", thrown_by_place(none), "tz, offset, zone_code"},
        {"one field", thrown_by_place(unknown), "tz"},
        {"a dashed option", refuse("--first-name", "x", "a name"), "first_name"},
        {"a question", Error{kQuestion, question_refusal(2), 2}, ""},
        {"no option at all", core_failure(-1, "1.LYS"), ""},
    };
    for (const auto& c : cases) {
        EXPECT_NE(c.e.code, kOk) << c.what;
        EXPECT_EQ(c.e.field, c.field) << c.what << ": " << c.e.message;
    }
}

}  // namespace
}  // namespace velda::chart
