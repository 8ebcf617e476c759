#pragma once

// Sound effects through SDL_mixer. A machine without a sound device (or a
// muted run) keeps an unopened device: every call is then a quiet no-op.

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Backend.h"

struct Mix_Chunk;
struct SDL_Thread;
// SDL_mixer's own name for its music type.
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
    /// Opens the device on a worker thread, so the program need not wait for
    /// it. Effects preloaded or played meanwhile are kept, and loaded and
    /// played in order once it is open.
    void openInBackground();
    /// On the main thread, once a frame: takes over the device the worker opened.
    void poll();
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
    static bool openDevice();
    void startUsing();

    struct Asked {
        std::string path;
        bool play = false;
        bool loop = false;
    };

    bool open_ = false;
    // An SDL thread, so SDL frees what it keeps for the thread when it ends.
    SDL_Thread* opener_ = nullptr;
    std::atomic<int> opened_{0};  // set by the worker: 1 open, -1 no device
    std::vector<Asked> asked_;    // while the worker opens the device
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
};

}  // namespace engine
