// Interruptions (SIGINT, SIGTERM, SIGHUP) become an exception at the next safe point, so that
// the scratch folder goes and no half-written file is left; the process then dies of the signal.
#pragma once

#include <string>

namespace veldachart {

struct Interrupted {
    int signal;
};

// Installs the handlers; a signal only sets a flag (system calls are not restarted).
void catch_interruptions();
// Throws Interrupted when a signal came.
void check_interrupted();
// The signal that came, or 0.
int interruption();
// One line of standard input without buffering, so that a signal ends the wait; false at the
// end of the input. Throws Interrupted.
bool read_line(std::string& line);
// Ends the process as the signal would have.
[[noreturn]] void die_of(int signal);

}  // namespace veldachart
