#include "report/report.h"

namespace velda {

// Placeholder until the report lands.
void EcrirePrevisions(const BD_Chin&, const std::string&) {}

}  // namespace velda
