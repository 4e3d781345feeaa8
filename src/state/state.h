// Process-wide values that the entry points keep between calls: the settings, the lunar block
// and the simulation flag. All zero or empty when the library is loaded. Only the export layer
// reads and writes them; the calculation below it takes what it needs as arguments.
#pragma once

#include "records/lunar_block.h"
#include "state/settings.h"

namespace velda {

struct ProcessState {
    Settings settings;
    BlocLunaire bloc_lunaire;
    bool simulation = false;
};

// The one instance. Tests may reset it to the load-time values.
ProcessState& state();
void reset_process_state();

}  // namespace velda
