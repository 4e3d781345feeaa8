// The star placements that PlacerMaisons runs after the houses, in its order.
#pragma once

#include <cstdint>

#include "records/chart_record.h"

namespace velda {

// Bureau, star 1 and the fourteen main stars with the empty-house markers.
void PlacerBureauEtEtoilesPrincipales(BD_Chin& r);
// Stars of the year's stem.
void PlacerEtoilesTronc(BD_Chin& r);
// Stars of the year's branch.
void PlacerEtoilesBranche(BD_Chin& r);
// Stars of the month and of the hour.
void PlacerEtoilesMois(BD_Chin& r);
void PlacerEtoilesHeure(BD_Chin& r);
// Stars derived from other stars and from the hour.
void PlacerEtoilesDerivees(BD_Chin& r);
// Longevity cycle (by the bureau when the longevity option lgv is 1, else by the stem), stars of
// the day and the ten-year periods.
void PlacerCycles(BD_Chin& r, std::int32_t lgv);
// Attributes and state values of every placed star.
void QualifierEtoiles(BD_Chin& r);

}  // namespace velda
