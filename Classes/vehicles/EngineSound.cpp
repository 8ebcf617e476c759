/*
 * Mixes looping sounds by wheel speed: update turns the speed into a level with levelFor, and
 * volumeAt turns that level into a volume for each loop.
 */
#include "vehicles/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "app/GameSounds.h"
#include "engine/services/AudioEngine.h"

// At 30 rad/s, in either direction, the level is 30 / 12 = 2.5; from 36 rad/s upwards it stays at
// 3.
float EngineSound::levelFor(float wheelSpeed) {
    return std::clamp(std::fabs(wheelSpeed) / kSpeedPerStep, 0.0f, float(kSteps - 1));
}

// At level 2.5 loops 2 and 3 play at 0.5 each and the others at 0.
float EngineSound::volumeAt(float level, int step) {
    return std::max(0.0f, 1.0f - std::fabs(level - static_cast<float>(step)));
}

void EngineSound::update(bool driving, float wheelSpeed) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (!driving || audio->getEffectsVolume() <= 0) {
        stop();
        return;
    }
    if (!playing_) {
        playing_ = true;
        for (int i = 0; i < kSteps; ++i)
            channels_[static_cast<std::size_t>(i)] =
                audio->playEffect(sounds::kEngineLoops[static_cast<std::size_t>(i)], true);
    }
    const float level = levelFor(wheelSpeed);
    for (int i = 0; i < kSteps; ++i)
        audio->setEffectVolume(channels_[static_cast<std::size_t>(i)], volumeAt(level, i));
}

// Repeated calls return early, so update can call this on every silent frame.
void EngineSound::stop() {
    if (!playing_)
        return;
    for (int& channel : channels_) {
        engine::AudioEngine::getInstance()->stopEffect(channel);
        channel = -1;
    }
    playing_ = false;
}
