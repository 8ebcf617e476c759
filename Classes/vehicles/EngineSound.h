#pragma once

// The engine's running note while Forward drives: four loops of rising pitch
// play together and the wheel's speed fades between neighbouring ones, so the
// pitch follows it without a restart (and without an allocation) while it
// drives. Silent with the sound off.

#include <array>

class EngineSound {
  public:
    /// Wheel speed (rad/s) per step of pitch: the race car's motor runs at
    /// 15π, so it reaches the top loop.
    static constexpr float kSpeedPerStep = 12;
    static constexpr int kSteps = 4;

    EngineSound() = default;
    EngineSound(const EngineSound&) = delete;
    EngineSound& operator=(const EngineSound&) = delete;
    ~EngineSound() { stop(); }

    /// Plays the note for wheelSpeed (rad/s, either way round) while driving,
    /// else stops it.
    void update(bool driving, float wheelSpeed);
    void stop();
    bool isPlaying() const { return playing_; }
    /// Where a wheel speed sits between the loops: 0 the lowest, kSteps - 1
    /// the highest; in between, the two loops on either side are heard.
    static float levelFor(float wheelSpeed);
    /// The volume of loop step at a level.
    static float volumeAt(float level, int step);

  private:
    std::array<int, kSteps> channels_{};
    bool playing_ = false;
};
