/*
 * Works out each frame's deadline, then sleeps and spins until the clock reaches it.
 */
#include "engine/platform/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine {

FramePacer::FramePacer()
    : FramePacer(
          [] {
              return std::chrono::duration<double>(
                         std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](double seconds) {
              std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
          }) {}

void FramePacer::waitForFrameEnd(double frameStart, double interval, bool vsync) {
    double deadline = frameStart + interval - (vsync ? kVsyncSlackSeconds : 0);
    const bool onTheBeat =
        lastDeadline_ > 0 && frameStart - lastDeadline_ < kMostIntervalsMadeUp * interval;
    if (!vsync && onTheBeat)
        deadline = lastDeadline_ + interval;
    // Zero makes the beat start afresh once vsync is off.
    lastDeadline_ = vsync ? 0 : deadline;
    for (double left = deadline - now_(); left > 0; left = deadline - now_()) {
        if (left > kSpinSeconds)
            sleep_(left - kSpinSeconds);
    }
}

}  // namespace engine
