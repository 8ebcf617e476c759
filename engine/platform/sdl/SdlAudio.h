#pragma once

// Sound effects through SDL_mixer. A machine without a sound device (or a
// muted run) keeps an unopened device: every call is then a quiet no-op.

#include <array>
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
    /// The device will be opened (openInBackground), but not yet: from now
    /// until it is open what is asked of it is kept (preloads, the music, and
    /// each effect on the channel play() answered, with its volume), and done
    /// once it opens; if there turns out to be no device it is dropped, said
    /// in the one line that says so.
    void openLater();
    /// Opens the device on a worker thread, so the program need not wait for
    /// it; what is asked meanwhile is kept as with openLater.
    void openInBackground();
    /// On the main thread, once a frame: takes over the device the worker opened.
    void poll();
    /// Closes the device; from then on nothing is kept until openLater.
    void close();
    bool isOpen() const { return state_ == State::Open; }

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
    enum class State { Closed, Waiting, Opening, Open };

    /// An effect asked for before the device opened, on the channel it was
    /// promised.
    struct KeptEffect {
        std::string path;
        bool loop = false;
        float volume = 1;
        bool asked = false;
    };

    Mix_Chunk* chunkFor(const std::string& fullPath);
    static bool openDevice(std::string& why);
    /// The device opened, or not: what was kept is done, or dropped.
    void finishOpening(bool opened, const std::string& why);
    bool keeps() const { return state_ == State::Waiting || state_ == State::Opening; }
    void dropKept();

    State state_ = State::Closed;
    // An SDL thread, so SDL frees what it keeps for the thread when it ends.
    SDL_Thread* opener_ = nullptr;
    std::atomic<int> opened_{0};  // set by the worker: 1 open, -1 no device
    std::string openError_;       // the worker's, read once opened_ is set
    std::vector<std::string> keptPreloads_;
    std::array<KeptEffect, kChannels> keptEffects_;
    std::string keptMusic_;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
};

}  // namespace engine
