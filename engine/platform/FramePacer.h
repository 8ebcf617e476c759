#pragma once

// Waits out the rest of a frame interval by sleeping on a high-resolution
// timer, spinning only the last half millisecond, so a frame that is done
// early costs no processor time while it waits. Without vsync the frames keep
// a beat one interval apart: a frame that ran or woke late is made up by the
// next ones instead of being lost, so the rate holds on a busy machine. The
// clock and the sleep are given, so the waiting can be checked without waiting.

#include <functional>

namespace engine {

class FramePacer {
  public:
    /// Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    /// Sleeps about the given number of seconds (may wake early or late).
    using Sleep = std::function<void(double)>;

    /// The longest stretch spun instead of slept: a sleep can wake a little late.
    static constexpr double kSpinSeconds = 0.0005;
    /// With vsync the present waits for the display; ending the wait this much
    /// early keeps it from pushing a frame past the next refresh, while a driver
    /// that claims vsync without waiting is still held to the interval.
    static constexpr double kVsyncSlackSeconds = 0.0015;

    FramePacer(Clock now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}
    /// Steady clock and the thread's sleep.
    FramePacer();

    /// Without vsync a frame that starts this many intervals or more after the
    /// last deadline gives the lost time up: the beat starts afresh. Less is
    /// made up by the next frames, which then wait less or not at all: on two
    /// busy cores a run of slow presents can cost several intervals.
    static constexpr double kMostIntervalsMadeUp = 8;

    /// Returns once the frame's deadline has come. With vsync that is
    /// frameStart + interval less the slack. Without it the deadline is the
    /// last one + interval, or frameStart + interval when the beat starts afresh.
    void waitForFrameEnd(double frameStart, double interval, bool vsync);
    double now() const { return now_(); }

  private:
    Clock now_;
    Sleep sleep_;
    // The deadline of the frame waited for last without vsync; 0 before one.
    double lastDeadline_ = 0;
};

}  // namespace engine
