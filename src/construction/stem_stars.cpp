#include "construction/houses.h"
#include "construction/star_tables.h"
#include "construction/steps.h"

namespace velda {

void PlacerEtoilesTronc(BD_Chin& r) {
    const int s = get(r, chart::natal.stem());
    const int polarity = get(r, chart::natal.polarity());
    const std::int32_t sex = get(r, chart::Sexe);
    // Only a stem whose polarity matches its parity has a row; anything else is a chart whose
    // year was not computed, and it gets none of these stars.
    if (s < 1 || s > 10) return;
    if (polarity != (s % 2 == 1 ? 2 : 1)) return;
    if (sex != 0 && sex != 1) return;
    for (const auto& row : kStemOrders) {
        if (row.stem != s || row.sex != sex) continue;
        for (const auto& p : row.order) PlacerEtoile(r, p.house, p.star, 0);
        return;
    }
}

}  // namespace velda
