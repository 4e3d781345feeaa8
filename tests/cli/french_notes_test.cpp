// A French chart's notes are French in every output of the command line, and an English chart's
// stay as they were.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "cli_support.h"

namespace cli_test {
namespace {

using nlohmann::json;

// Checks that a chart's notes are printed in the language chosen with --lang, wherever the program
// shows them. Both tests start from the birth in kParis, which names a zone but no --lon or --lat,
// so the program looks the place up and says so in a note. The first test reads the notes as drawn
// text in the square and the picture, and as values in both JSON views. The second stores a chart
// and reads the notes of a forecast made from it.
const std::vector<std::string> kParis = {"natal", "--date", "1990-05-17", "--time", "10:30", "--tz", "Europe/Paris",
                                         "--sex", "M", "--dir", "paris"};

TEST_F(Cli, AFrenchChartsNotesAreFrenchInTheSquareThePictureAndBothJsonViews) {
    const Result square = run(with(kParis, {"--lang", "fr"}));
    ASSERT_EQ(square.exit, 0) << square.err;
    // The notes wrap in the centre column: their first lines.
    EXPECT_NE(square.out.find(" Europe/Paris CEST UTC+02:00 le 1990-05-17 à 10:30 (base"), std::string::npos) << square.out;
    EXPECT_NE(square.out.find("│ lieu: 2E20 48N52, le lieu principal de Europe/Paris"), std::string::npos) << square.out;
    EXPECT_EQ(square.out.find("principal place"), std::string::npos);

    const Result svg = run(with(kParis, {"--lang", "fr", "--svg", "-"}));
    ASSERT_EQ(svg.exit, 0) << svg.err;
    EXPECT_NE(svg.out.find(">lieu: 2E20 48N52, le lieu principal de Europe/Paris dans zone1970.tab</text>"), std::string::npos);
    EXPECT_NE(svg.out.find(">Europe/Paris CEST UTC+02:00 le 1990-05-17 à 10:30 (base de données tz"), std::string::npos);

    for (const char* view : {"--json", "--json=record"}) {
        const Result r = run(with(kParis, {"--lang", "fr", view}));
        ASSERT_EQ(r.exit, 0) << r.err;
        const json notes = json::parse(r.out)["notes"];
        ASSERT_EQ(notes.size(), 3u) << view;
        // Compared by its beginning only, because the end of this note names the tz database,
        // which differs between machines.
        EXPECT_EQ(notes[0].get<std::string>().rfind("Europe/Paris CEST UTC+02:00 le 1990-05-17 à 10:30 (base de données tz", 0), 0u);
        EXPECT_EQ(notes[1], "lieu: 2E20 48N52, le lieu principal de Europe/Paris dans zone1970.tab") << view;
        EXPECT_EQ(notes[2], "l'heure du Rat commence à 23:00 (--rat 23)") << view;
    }
}

TEST_F(Cli, AForecastsNotesFollowItsChartsLanguage) {
    struct Case {
        const char* lang;
        std::vector<std::string> notes;
    };
    // 10 January 2025 falls before the lunar new year of 29 January 2025, so the forecast has to
    // use lunar year 2024 and say so.
    const Case cases[] = {
        {"en", {"forecast clock: Asia/Tokyo JST UTC+09:00",
                "before the lunar new year of 2025: the table of lunar year 2024 was used (Passe 2)",
                "the hour of the Rat from 23:00 (--rat 23)"}},
        {"fr", {"horloge de la prévision: Asia/Tokyo JST UTC+09:00",
                "avant le nouvel an lunaire de 2025: la table de l'année lunaire 2024 a servi (Passe 2)",
                "l'heure du Rat commence à 23:00 (--rat 23)"}},
    };
    for (const Case& c : cases) {
        // The second turn meets the first turn's chart in the same folder, hence --replace. The
        // forecast below is given no --lang.
        ASSERT_EQ(run(with(kParis, {"--lang", c.lang, "--replace", "--json"})).exit, 0);
        const Result f = run({"forecast", "--person", "1", "--dir", "paris", "--date", "2025-01-10", "--tz", "Asia/Tokyo", "--json"});
        ASSERT_EQ(f.exit, 0) << f.err;
        EXPECT_EQ(json::parse(f.out)["notes"], json(c.notes)) << c.lang;
    }
}

}  // namespace
}  // namespace cli_test
