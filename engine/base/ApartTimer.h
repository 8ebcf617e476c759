#pragma once

// Work that the frame figures report apart from the frame's own, such as the
// built-in driver: a scope's wall time is added to one counter, which the
// frame loop takes once a frame. Main thread only.

#include <chrono>

namespace engine {

class ApartTimer {
  public:
    ApartTimer() : start_(std::chrono::steady_clock::now()) {}
    ~ApartTimer();
    ApartTimer(const ApartTimer&) = delete;
    ApartTimer& operator=(const ApartTimer&) = delete;

    /// Seconds timed since the last call; the counter starts again from 0.
    static double take();

  private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
