#include "construction/steps.h"

namespace velda {

// Placeholders until the stem, branch, month, hour, derived and cycle stars land.
void PlacerEtoilesTronc(BD_Chin&) {}
void PlacerEtoilesBranche(BD_Chin&) {}
void PlacerEtoilesMois(BD_Chin&) {}
void PlacerEtoilesHeure(BD_Chin&) {}
void PlacerEtoilesDerivees(BD_Chin&) {}
void PlacerCycles(BD_Chin&) {}

}  // namespace velda
