#include "construction/placer_maisons.h"

namespace velda {

// Placeholder until the houses and stars land.
void PlacerMaisons(BD_Chin&) {}

}  // namespace velda
