#pragma once

// Between the game layer's step and the vehicle's, the tape either records the
// pad's buttons of the step or, when a recording is played, holds the buttons
// it recorded for that step. The vehicle reads the pad right after, so a played
// run sees exactly the buttons the recorded one saw.

#include <memory>

#include "engine/scene/Node.h"
#include "replay/RunRecording.h"

class JoystickCar;

class RunTape : public engine::Node {
  public:
    /// After the game layer (2), before the vehicle (10) reads the pad.
    static constexpr int kUpdatePriority = 9;
    /// Pad runs reserved ahead: a long run never grows the recording in a step.
    static constexpr std::size_t kReservedRuns = 8192;

    /// Records the buttons of pad in the run that header names (its vehicle,
    /// world, upgrades, seed and the digest of the level bytes it is laid
    /// from) on the level being played; autoreleased, null without a pad.
    static RunTape* recorder(JoystickCar* pad, RunRecording header);
    /// Plays recording into pad; autoreleased, null without a pad or a
    /// recording.
    static RunTape* player(JoystickCar* pad, std::shared_ptr<const RunRecording> recording);
    const char* className() const override { return "RunTape"; }

    void update(float dt) override;

    bool isPlaying() const { return playing != nullptr; }
    /// The recording played, or null for the recorder.
    const std::shared_ptr<const RunRecording>& played() const { return playing; }
    /// Steps recorded or played so far.
    std::uint32_t stepsDone() const { return done; }
    /// Every recorded step has been played.
    bool playedOut() const { return playing && done >= playing->steps; }
    /// The recording so far (the recorder's).
    const RunRecording& recording() const { return recorded; }
    /// The recording with the figures the run ended with.
    const RunRecording& finish(const RunFigures& figures);

  private:
    bool initFor(JoystickCar* gamePad, std::shared_ptr<const RunRecording> play);

    JoystickCar* pad = nullptr;
    RunRecording recorded;
    std::shared_ptr<const RunRecording> playing;
    std::size_t playRun = 0;
    std::uint32_t playedInRun = 0;
    std::uint32_t done = 0;
};
