// What a reader of these charts expects beside the library's own results, by rules every school
// of the tradition shares: each house's heavenly stem, the life and body masters, and the star
// each transformation of the year's stem sits with.
#pragma once

namespace velda::chart {

// The stem (1..10) of house h (1..12, 1 = Rat, also its branch) in a year of stem year_stem;
// 0 outside those ranges.
int house_stem(int year_stem, int house);
// The life master (命主) by the life house's branch and the body master (身主) by the year's
// branch, as star codes; 0 for a branch outside 1..12.
int life_master(int branch);
int body_master(int branch);
// The star transformation 58, 59, 60 or 54 is attached to in a year of that stem; 0 when none.
int transformed_star(int year_stem, int transformation);
bool is_transformation(int code);

}  // namespace velda::chart
