#include "interface/forecast_update.h"

namespace velda {

// Placeholder until the forecast lands.
void PlacerEtoilesMobiles(BD_Chin&, bool& ok) { ok = true; }

}  // namespace velda
