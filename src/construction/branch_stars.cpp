#include "construction/houses.h"
#include "construction/star_tables.h"
#include "construction/steps.h"

namespace velda {

void PlacerEtoilesBranche(BD_Chin& r) {
    const int b = get(r, chart::natal.branch());
    for (const auto& row : kBranchOrders) {
        if (row.branch != b) continue;
        for (const auto& p : row.order) PlacerEtoile(r, p.house, p.star, 0);
        return;
    }
}

}  // namespace velda
