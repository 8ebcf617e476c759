#include "vehicles/EngineSound.h"

#include <cmath>

#include "app/GameSounds.h"
#include "engine/services/AudioEngine.h"

std::size_t EngineSound::stepFor(float wheelSpeed) {
    const float speed = std::fabs(wheelSpeed);
    std::size_t step = 0;
    for (const float threshold : kStepSpeeds)
        step += speed >= threshold;
    return step;
}

void EngineSound::update(bool driving, float wheelSpeed) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (!driving || audio->getEffectsVolume() <= 0) {
        stop();
        return;
    }
    std::size_t step = stepFor(wheelSpeed);
    // A step down waits for the speed to fall clearly below its threshold, so
    // a wheel hovering at one does not restart the note every frame.
    if (playing_ && step + 1 == step_ &&
        std::fabs(wheelSpeed) > kStepSpeeds[step] - kStepHysteresis)
        step = step_;
    if (playing_ && step == step_)
        return;
    stop();
    step_ = step;
    playing_ = true;
    channel_ = audio->playEffect(sounds::kEngineLoops[step], true);
}

void EngineSound::stop() {
    if (!playing_)
        return;
    engine::AudioEngine::getInstance()->stopEffect(channel_);
    channel_ = -1;
    playing_ = false;
}
