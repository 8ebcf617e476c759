#include "frontend/GameOptions.h"

#include <algorithm>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"

using engine::Settings;

namespace game_options {

namespace {

engine::Backend* backend() {
    return engine::Director::getInstance()->getBackend();
}

void store(const char* key, int value) {
    Settings::getInstance().setIntegerForKey(key, value);
}

int percent(int value) {
    return std::clamp(value, 0, kFullVolume);
}

// The design size: what the window sizes offered are made of.
constexpr engine::PixelSize kDesignSize{480, 320};

}  // namespace

int readOption(const char* key, int fallback, int minimum, int maximum) {
    const int stored = Settings::getInstance().getIntegerForKey(key, fallback);
    const int valid = std::clamp(stored, minimum, maximum);
    if (valid != stored) {
        engine::log("settings: %s %d is out of range; %d is used", key, stored, valid);
        store(key, valid);
    }
    return valid;
}

bool readSwitch(const char* key, bool fallback) {
    return readOption(key, fallback ? 1 : 0, 0, 1) == 1;
}

int musicVolume() {
    return readOption(settings_keys::kMusicVolume, kFullVolume, 0, kFullVolume);
}

int effectsVolume() {
    return readOption(settings_keys::kEffectsVolume, kFullVolume, 0, kFullVolume);
}

bool muted() {
    return readSwitch(settings_keys::kMute, false);
}

void setMusicVolume(int value) {
    store(settings_keys::kMusicVolume, percent(value));
    applySound();
}

void setEffectsVolume(int value) {
    store(settings_keys::kEffectsVolume, percent(value));
    applySound();
}

void setMuted(bool on) {
    store(settings_keys::kMute, on ? 1 : 0);
    applySound();
}

void applySound() {
    const bool off = muted();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(off ? 0.0f : static_cast<float>(musicVolume()) / kFullVolume);
    audio->setEffectsVolume(off ? 0.0f : static_cast<float>(effectsVolume()) / kFullVolume);
}

bool vsync() {
    return readSwitch(settings_keys::kVsync, true);
}

void setVsync(bool on) {
    store(settings_keys::kVsync, on ? 1 : 0);
    if (engine::Backend* b = backend())
        b->setVsync(on);
}

bool showFps() {
    return readSwitch(settings_keys::kShowFps, false);
}

void setShowFps(bool on) {
    store(settings_keys::kShowFps, on ? 1 : 0);
    engine::Director::getInstance()->setDisplayStats(on);
}

void applyDisplay() {
    engine::Director::getInstance()->setDisplayStats(showFps());
}

bool cameraFollows() {
    return readSwitch(settings_keys::kCameraFollow, false);
}

void setCameraFollows(bool on) {
    store(settings_keys::kCameraFollow, on ? 1 : 0);
}

bool fullscreen() {
    if (engine::Backend* b = backend(); b && b->isInteractive())
        return b->isFullscreen();
    return readSwitch(settings_keys::kWindowFullscreen, false);
}

void setFullscreen(bool on) {
    store(settings_keys::kWindowFullscreen, on ? 1 : 0);
    if (engine::Backend* b = backend())
        b->setFullscreen(on);
}

engine::PixelSize windowSize() {
    if (engine::Backend* b = backend(); b && b->isInteractive()) {
        const engine::WindowPlace place = b->windowPlace();
        return {place.width, place.height};
    }
    return storedWindowSize({960, 640});
}

engine::PixelSize storedWindowSize(engine::PixelSize fallback) {
    return {
        readOption(settings_keys::kWindowWidth, fallback.width, kMinWindowWidth, kMaxWindowSide),
        readOption(settings_keys::kWindowHeight, fallback.height, kMinWindowHeight,
                   kMaxWindowSide)};
}

void setWindowSize(engine::PixelSize size) {
    engine::Backend* b = backend();
    if (!b || !b->setWindowSize(size.width, size.height))
        return;
    const engine::WindowPlace place = b->windowPlace();
    store(settings_keys::kWindowWidth, place.width);
    store(settings_keys::kWindowHeight, place.height);
}

std::vector<engine::PixelSize> windowSizes() {
    engine::Backend* b = backend();
    return engine::windowSizeChoices(kDesignSize,
                                     b ? b->displays() : std::vector<engine::DisplayArea>{}, {});
}

void save() {
    Settings::getInstance().flush();
}

}  // namespace game_options
