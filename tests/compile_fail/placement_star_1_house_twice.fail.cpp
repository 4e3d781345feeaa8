// Two placement rows for star 1 in house 4, none for house 5: which order holds?
#include "construction/bureau.h"

namespace velda::bureau {
namespace {
constexpr PlacementRow kTable[] = {
    placement(1, {{{2, 2, 0}, {3, 3, 119}}}),
    placement(2, {{{3, 2, 0}, {4, 3, 119}}}),
    placement(3, {{{4, 2, 0}, {5, 3, 119}}}),
    placement(4, {{{5, 2, 0}, {6, 3, 119}}}),
    placement(4, {{{6, 2, 0}, {7, 3, 119}}}),  // refused: star_1_house_in_two_rows_or_none
    placement(6, {{{7, 2, 0}, {8, 3, 119}}}),
    placement(7, {{{8, 2, 0}, {9, 3, 119}}}),
    placement(8, {{{9, 2, 0}, {10, 3, 119}}}),
    placement(9, {{{10, 2, 0}, {11, 3, 119}}}),
    placement(10, {{{11, 2, 0}, {12, 3, 119}}}),
    placement(11, {{{12, 2, 0}, {1, 3, 119}}}),
    placement(12, {{{1, 2, 0}, {2, 3, 119}}}),
};
static_assert(well_formed(kTable));
}  // namespace
}  // namespace velda::bureau
