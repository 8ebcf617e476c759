#pragma once

// The engine's running note while Forward drives: one looping effect whose
// pitch steps up with the driven wheel's speed. Silent with the sound off.

#include <cstddef>

class EngineSound {
  public:
    /// Wheel speed (rad/s) of each step up: the race car's motor runs at 15π.
    static constexpr float kStepSpeeds[] = {12, 24, 36};
    /// How far below its threshold a step's speed must fall to step down.
    static constexpr float kStepHysteresis = 2;

    EngineSound() = default;
    EngineSound(const EngineSound&) = delete;
    EngineSound& operator=(const EngineSound&) = delete;
    ~EngineSound() { stop(); }

    /// Plays the step for wheelSpeed while driving, else stops.
    void update(bool driving, float wheelSpeed);
    void stop();
    /// The step playing, 0 (lowest) up; -1 when silent.
    int step() const { return playing_ ? static_cast<int>(step_) : -1; }
    /// The step a wheel speed (rad/s, either way round) plays.
    static std::size_t stepFor(float wheelSpeed);

  private:
    int channel_ = -1;
    std::size_t step_ = 0;
    bool playing_ = false;
};
