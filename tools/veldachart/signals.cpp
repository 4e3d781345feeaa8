#include "signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace veldachart {

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void note_signal(int s) { g_signal = s; }

}  // namespace

void catch_interruptions() {
    struct sigaction sa {};
    sa.sa_handler = note_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a read waiting for an answer returns
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
}

void check_interrupted() {
    if (g_signal) throw Interrupted{g_signal};
}

int interruption() { return g_signal; }

bool read_line(std::string& line) {
    line.clear();
    for (;;) {
        check_interrupted();
        char c = 0;
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return !line.empty();
        if (c == '\n') return true;
        line += c;
    }
}

void die_of(int s) {
    std::signal(s, SIG_DFL);
    std::raise(s);
    _exit(128 + s);
}

}  // namespace veldachart
