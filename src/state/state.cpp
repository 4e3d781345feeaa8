#include "state/state.h"

namespace velda {

namespace {
ProcessState g_state;
}

ProcessState& state() { return g_state; }

void reset_process_state() { g_state = ProcessState{}; }

}  // namespace velda
