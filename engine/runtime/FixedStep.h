#pragma once

// Turns the real time of shown frames into whole simulation steps of a fixed
// length, so a run plays the same at any display rate and under load.

#include <cstdint>

namespace engine {

class FixedStep {
  public:
    /// Seconds of one step: the world, the HUD's timers and every action
    /// advance by exactly this much per step.
    static constexpr float kStep = 1.0f / 60;
    /// Steps one frame may run; the rest of a longer stall is dropped, so a
    /// stall never snowballs into ever longer frames.
    static constexpr int kMaxStepsPerFrame = 4;
    /// A step runs once all but this share of it is owed: the game may be up
    /// to this much ahead of the clock, so a 60 Hz display whose frames come
    /// a little early or late runs one step every frame, never 0 then 2. What
    /// a frame ran too much or too little stays owed, so game time keeps to
    /// real time at every display rate.
    static constexpr double kSnap = 0.10;
    /// The whole steps nearest to seconds (0 or more) of game time.
    static std::uint32_t stepsIn(double seconds);

    /// Steps due after a frame of dt seconds, at most maxSteps (a replay
    /// played faster runs more steps a frame).
    int advance(double dt, int maxSteps = kMaxStepsPerFrame);
    /// Forgets the time owed (pause, a new scene): the next frame starts afresh.
    void reset() { owed_ = 0; }
    /// Real time owed to the next step, −kSnap to 1 − kSnap steps (negative:
    /// the game is ahead of the clock).
    double owed() const { return owed_; }

  private:
    double owed_ = 0;
};

}  // namespace engine
