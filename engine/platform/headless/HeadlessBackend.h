#pragma once

// The backend of tests, bots and benchmarks: no window and no sound device, a
// fixed time step, input scripted by the caller, and a record of every sound,
// dialog and address the game asked for. Frames are only counted, except the
// ones asked for with requestRaster(), which SDL's software renderer draws into
// a surface of the window size (slow, so only for screenshots).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/sdl/SdlDrawingBackend.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

/// One effect the game played.
struct PlayedSound {
    std::string name;     // file name without folders
    std::uint64_t frame;  // beginFrame calls made before it played
    bool loop = false;
    float volume = 1;  // as last set for its channel
};

struct ShownMessageBox {
    std::string title;
    std::string message;
};

/// Records instead of playing. Effects are "loaded" when their file exists.
class HeadlessAudio : public AudioDevice {
  public:
    /// frameCounter is read at every play to stamp the record.
    explicit HeadlessAudio(const std::uint64_t& frameCounter);

    /// False when the file cannot be opened.
    bool preload(const std::string& fullPath) override;
    /// Records the play (loading the file first if needed); returns the play's
    /// index.
    int play(const std::string& fullPath, bool loop) override;
    void stopAll() override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    bool playMusic(const std::string& fullPath) override;
    void stopMusic() override { music_.clear(); }
    void setEffectsVolume(float volume) override { effectsVolume_ = volume; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }

    const std::vector<PlayedSound>& played() const { return played_; }
    /// Full paths loaded so far, in load order.
    const std::vector<std::string>& preloaded() const { return preloaded_; }
    int stopAllCount() const { return stopAllCount_; }
    /// The looping effects playing now, in the order they began.
    std::vector<PlayedSound> loopsPlaying() const;
    /// File name of the background music playing now; "" for none.
    const std::string& music() const { return music_; }
    float effectsVolume() const { return effectsVolume_; }
    float musicVolume() const { return musicVolume_; }
    /// Forgets the plays (not the loads), e.g. between parts of a test.
    void clearPlayed() { played_.clear(); }

  private:
    const std::uint64_t& frame_;
    std::vector<PlayedSound> played_;
    std::vector<std::string> preloaded_;
    std::vector<int> loops_;  // indices into played_ of loops not stopped
    std::string music_;
    int stopAllCount_ = 0;
    float effectsVolume_ = 1;
    float musicVolume_ = 1;
};

class HeadlessBackend : public SdlDrawingBackend {
  public:
    HeadlessBackend();
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    /// Needs no display and no SDL subsystem; always succeeds.
    bool init(const BackendConfig& config) override;
    void shutdown() override;
    bool isInteractive() const override { return false; }

    /// Returns frameInterval unchanged, so every run is repeatable, or the
    /// next of the frame times set, round and round.
    float beginFrame(float frameInterval) override;
    /// Frames take these seconds in turn, as a display of another rate or a
    /// stalling machine would; empty: the frame interval.
    void setFrameTimes(std::vector<float> seconds);
    void pollEvents(std::vector<InputEvent>& out) override;
    void render(const RenderQueue& queue) override;
    void endFrame(float) override {}

    void requestRaster() override { rasterRequested_ = true; }

    Size windowSize() const override;
    /// Only recorded: there is no window.
    bool setFullscreen(bool on) override {
        config_.fullscreen = on;
        return true;
    }
    bool isFullscreen() const override { return config_.fullscreen; }
    /// Rasterises at the new size from the next screenshot on.
    bool setWindowSize(int width, int height) override;
    std::vector<DisplayArea> displays() const override { return displays_; }
    /// The displays a window would see (none unless set).
    void setDisplays(std::vector<DisplayArea> displays) { displays_ = std::move(displays); }
    /// Only recorded.
    bool setVsync(bool on) override {
        config_.vsync = on;
        return true;
    }
    bool vsyncAsked() const { return config_.vsync; }
    /// Only recorded: the scripted input types what a test queues.
    void setTextInput(bool on) override { textInput_ = on; }
    bool textInputOn() const { return textInput_; }
    /// The place it was configured with: there is no window to move.
    WindowPlace windowPlace() const override {
        return {config_.windowX, config_.windowY, config_.windowWidth, config_.windowHeight,
                config_.fullscreen};
    }

    AudioDevice& audio() override { return audio_; }
    void showMessageBox(const std::string& title, const std::string& message) override;
    bool openUrl(const std::string& url) override;

    // --- scripted input, handed out by the next pollEvents ------------------
    /// A touch of the given kind at a design point.
    void queueTouch(InputEvent::Type type, int id, Vec2 designPoint);
    void queueKey(Key key, bool down);
    /// A button of controller 0.
    void queuePad(PadButton button, bool down);
    void queueEvent(const InputEvent& event);

    // --- what happened ------------------------------------------------------
    /// beginFrame calls so far.
    std::uint64_t frameCount() const { return frames_; }
    std::uint64_t renderedFrames() const { return rendered_; }
    std::uint64_t rasterisedFrames() const { return rasterised_; }
    int lastDrawCalls() const { return lastDrawCalls_; }
    /// Pixels of the last rasterised frame (RGBA, top row first); empty before one.
    std::size_t textureCount() const { return textures_.textureCount(); }
    HeadlessAudio& recordedAudio() { return audio_; }
    const std::vector<PlayedSound>& playedSounds() const { return audio_.played(); }
    const std::vector<ShownMessageBox>& messageBoxes() const { return messageBoxes_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  private:
    bool ensureRasterTarget();
    void releaseRasterTarget();

    BackendConfig config_;
    std::vector<float> frameTimes_;
    std::vector<DisplayArea> displays_;
    std::size_t nextFrameTime_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t rendered_ = 0;
    std::uint64_t rasterised_ = 0;
    int lastDrawCalls_ = 0;
    bool rasterRequested_ = false;
    std::vector<InputEvent> pending_;
    HeadlessAudio audio_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* software_ = nullptr;
    std::vector<ShownMessageBox> messageBoxes_;
    std::vector<std::string> openedUrls_;
    bool textInput_ = false;
};

}  // namespace engine
