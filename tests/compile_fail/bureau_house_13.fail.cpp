// A bureau row for a house 13: there are twelve houses.
#include "construction/bureau.h"

namespace velda::bureau {
namespace {
constexpr BureauRow kTable[] = {
    row({1, 2}, {{{2, 4}, {6, 1}, {5, 3}, {3, 2}, {4, 5}}}),
    row({3, 4, 11, 12}, {{{6, 1}, {5, 3}, {3, 2}, {4, 5}, {2, 4}}}),
    row({5, 6}, {{{3, 2}, {4, 5}, {2, 4}, {6, 1}, {5, 3}}}),
    row({7, 8, 13}, {{{5, 3}, {3, 2}, {4, 5}, {2, 4}, {6, 1}}}),  // refused: house_outside_1_to_12
    row({9, 10}, {{{4, 5}, {2, 4}, {6, 1}, {5, 3}, {3, 2}}}),
};
static_assert(well_formed(kTable));
}  // namespace
}  // namespace velda::bureau
