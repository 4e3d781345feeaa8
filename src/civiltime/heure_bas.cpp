#include "civiltime/heure_bas.h"

namespace velda {

// Placeholder until the zone rules land: every zone is unserved.
std::int16_t CalculHeureBas(BD_Ind& bi) {
    bi.zone_code = -1;
    return 0;
}

}  // namespace velda
