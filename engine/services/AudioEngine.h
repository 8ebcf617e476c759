#pragma once

// Sound effects by file name. Names are resolved through FileUtils and played
// on the backend's sound device; with no device (before start-up, or in a
// program without sound) every call is a quiet no-op. A name found once is
// remembered with its path, so playing it again in a frame allocates nothing
// and touches no file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class AudioDevice;

class AudioEngine {
  public:
    static AudioEngine* getInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// The device to play on (not owned); nullptr silences. The current
    /// volumes are handed to a new device.
    void setDevice(AudioDevice* device);
    AudioDevice* getDevice() const { return device_; }

    /// Loads an effect so its first play is immediate. A missing file is
    /// logged (once, by the lookup) and otherwise ignored.
    void preloadEffect(std::string_view name);
    /// Plays an effect once, or looping until stopAllEffects; returns the
    /// channel, or -1 when nothing plays.
    int playEffect(std::string_view name, bool loop = false);
    /// Stops the effect on a channel playEffect returned; -1 does nothing.
    void stopEffect(int channel);
    /// Sets one playing effect's own volume (0..1, under the effects volume).
    void setEffectVolume(int channel, float volume);
    void stopAllEffects();

    /// Loops a sound file as the background music; the music already playing
    /// goes on undisturbed when it is the same one.
    void playBackgroundMusic(std::string_view name);
    void stopBackgroundMusic();
    /// The music asked for last; "" after stopBackgroundMusic.
    const std::string& getBackgroundMusic() const { return music_; }

    /// Volumes run from 0 to 1; values outside are clamped, NaN counts as 0.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

  private:
    AudioEngine() = default;

    /// The full path for name, or "" when it is missing or there is no device.
    const std::string& resolve(std::string_view name);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    AudioDevice* device_ = nullptr;
    // Names found, with their paths, under FileUtils' lookup generation.
    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> paths_;
    std::uint64_t pathsGeneration_ = 0;
    std::string music_;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

/// While it lives nothing is heard: the device is set aside and handed back
/// after (steps run where no one should hear them).
class AudioSilence {
  public:
    AudioSilence() : device_(AudioEngine::getInstance()->getDevice()) {
        AudioEngine::getInstance()->setDevice(nullptr);
    }
    ~AudioSilence() { AudioEngine::getInstance()->setDevice(device_); }
    AudioSilence(const AudioSilence&) = delete;
    AudioSilence& operator=(const AudioSilence&) = delete;

  private:
    AudioDevice* device_;
};

}  // namespace engine
