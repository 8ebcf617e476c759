/*
 * Plays effects and music by name on a device that it borrows and that may be absent. Playing and
 * preloading go through resolve, which returns an empty path both for a missing file and for no
 * device, so a non-empty path also proves that device_ is set. Volumes are kept here and handed to
 * each new device.
 */
#include "engine/services/AudioEngine.h"

#include <algorithm>

#include "engine/platform/Backend.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {
float clampVolume(float volume) {
    // NaN fails the comparison and so ends as 0; 1.7 becomes 1.
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f;
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

void AudioEngine::setDevice(AudioDevice* device) {
    device_ = device;
    // A new device plays no music yet.
    music_.clear();
    if (!device_)
        return;
    device_->setEffectsVolume(effectsVolume_);
    device_->setMusicVolume(musicVolume_);
}

// The reference points into paths_ or at kNone. It survives later insertions but not the clear
// below, so use it before resolving again.
const std::string& AudioEngine::resolve(std::string_view name) {
    static const std::string kNone;
    if (!device_ || name.empty())
        return kNone;
    const FileUtils& files = FileUtils::getInstance();
    // A changed generation means that names may now lead to other files, so all remembered paths
    // go.
    if (files.lookupGeneration() != pathsGeneration_) {
        paths_.clear();
        pathsGeneration_ = files.lookupGeneration();
    }
    if (const auto it = paths_.find(name); it != paths_.end())
        return it->second;
    // A missing file is looked for again next time (and logged once by FileUtils).
    std::string path = files.fullPathForFilename(std::string(name));
    if (path.empty())
        return kNone;
    return paths_.emplace(std::string(name), std::move(path)).first->second;
}

void AudioEngine::preloadEffect(std::string_view name) {
    const std::string& path = resolve(name);
    if (!path.empty())
        device_->preload(path);
}

int AudioEngine::playEffect(std::string_view name, bool loop) {
    const std::string& path = resolve(name);
    return path.empty() ? -1 : device_->play(path, loop);
}

void AudioEngine::stopEffect(int channel) {
    if (device_ && channel >= 0)
        device_->stop(channel);
}

void AudioEngine::setEffectVolume(int channel, float volume) {
    if (device_ && channel >= 0)
        device_->setVolume(channel, clampVolume(volume));
}

void AudioEngine::playBackgroundMusic(std::string_view name) {
    if (name == music_)
        return;
    const std::string& path = resolve(name);
    // music_ is set only once the device has accepted the file. After a failure the old name
    // stays, and asking for the new one again makes another attempt.
    if (path.empty() || !device_->playMusic(path))
        return;
    music_ = name;
}

void AudioEngine::stopBackgroundMusic() {
    // Cleared even without a device, so the same name can be started again later.
    music_.clear();
    if (device_)
        device_->stopMusic();
}

void AudioEngine::stopAllEffects() {
    if (device_)
        device_->stopAll();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (device_)
        device_->setEffectsVolume(effectsVolume_);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (device_)
        device_->setMusicVolume(musicVolume_);
}

}  // namespace engine
