#include "engine/runtime/ProcessSignals.h"

#include <csignal>

#include "engine/base/AtomicFile.h"

namespace engine {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int signal) {
    gStopSignal = signal;
}

}  // namespace

void takeProcessSignals() {
    ignoreFileSizeSignal();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction stop {};
        stop.sa_handler = onStopSignal;
        sigemptyset(&stop.sa_mask);
        stop.sa_flags = SA_RESETHAND | SA_RESTART;
        sigaction(signal, &stop, nullptr);
    }
}

int stopSignal() {
    return gStopSignal;
}

}  // namespace engine
