#include "construction/steps.h"

namespace velda {

// Placeholders until the bureau, main stars and attributes land.
void PlacerBureauEtEtoilesPrincipales(BD_Chin&) {}
void QualifierEtoiles(BD_Chin&) {}

}  // namespace velda
