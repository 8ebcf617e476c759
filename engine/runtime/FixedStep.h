#pragma once

// Turns the real time of shown frames into whole simulation steps of a fixed
// length, so a run plays the same at any display rate and under load.

namespace engine {

class FixedStep {
  public:
    /// Seconds of one step: the world, the HUD's timers and every action
    /// advance by exactly this much per step.
    static constexpr float kStep = 1.0f / 60;
    /// Steps one frame may run; the rest of a longer stall is dropped, so a
    /// stall never snowballs into ever longer frames.
    static constexpr int kMaxStepsPerFrame = 4;
    /// A frame within this share of the step counts as exactly one step and
    /// leaves the remainder alone, so a 60 Hz display never alternates
    /// between 0 and 2 steps.
    static constexpr double kSnap = 0.10;

    /// Steps due after a frame of dt seconds.
    int advance(double dt);
    /// Forgets the time owed (pause, a new scene): the next frame starts afresh.
    void reset() { owed_ = 0; }
    /// Real time owed to the next step, 0 to one step.
    double owed() const { return owed_; }

  private:
    double owed_ = 0;
};

}  // namespace engine
