#include "interface/pipeline.h"

#include "civiltime/heure_bas.h"

namespace velda {

// Placeholder until the chart-time and lunar computations land.
std::int16_t CalculChinois(BD_Ind& bi, BD_Chin&, std::int32_t, bool, bool&, const std::int16_t*) {
    return CalculHeureBas(bi);
}

}  // namespace velda
