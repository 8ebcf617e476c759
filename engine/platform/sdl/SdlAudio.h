#pragma once

// Sound effects through SDL_mixer. A machine without a sound device (or a
// muted run) keeps an unopened device: every call is then a quiet no-op.

#include <string>
#include <unordered_map>

#include "engine/platform/Backend.h"

struct Mix_Chunk;
// SDL_mixer's own name for the music type, declared as it does.
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier)

namespace engine {

class SdlAudio : public AudioDevice {
  public:
    /// Channels mixed at once; a play with none free is dropped.
    static constexpr int kChannels = 16;

    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the device (44.1 kHz stereo). False, after one log line, when
    /// there is none; the object is usable either way.
    bool open();
    void close();
    bool isOpen() const { return open_; }

    /// Loads a WAV into the cache, keyed by full path.
    bool preload(const std::string& fullPath) override;
    int play(const std::string& fullPath, bool loop) override;
    void stopAll() override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    bool playMusic(const std::string& fullPath) override;
    void stopMusic() override;
    void setEffectsVolume(float volume) override;
    void setMusicVolume(float volume) override;

  private:
    Mix_Chunk* chunkFor(const std::string& fullPath);

    bool open_ = false;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
};

}  // namespace engine
