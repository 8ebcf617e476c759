#pragma once

// The backend of a host that owns the surface and the frame loop, as an
// Android activity does: the host makes a GLES 2 context current, calls
// surfaceCreated(), hands over its touches (surface pixels) and keys, and runs
// one frame per refresh with the time of that refresh. The backend draws into
// the current context and never presents: the host swaps the buffers.
//
// There is no sound path on such a host yet: effects are silent, said once in
// the log. Message boxes and addresses are logged.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/ShowAll.h"
#include "engine/platform/gles/GlesRenderer.h"

namespace engine {

/// Plays nothing; the first effect asked for logs that the game is silent.
class SilentAudio : public AudioDevice {
  public:
    bool preload(const std::string&) override { return true; }
    int play(const std::string& fullPath, bool loop) override;
    void stopAll() override {}
    void stop(int) override {}
    void setVolume(int, float) override {}
    bool playMusic(const std::string& fullPath) override;
    void stopMusic() override {}
    void setEffectsVolume(float) override {}
    void setMusicVolume(float) override {}

  private:
    void tellOnce(const std::string& fullPath);

    bool told_ = false;
};

class GlesBackend : public Backend {
  public:
    /// A frame that took longer than this many frame intervals (the app in the
    /// background, a stall) counts as one interval.
    static constexpr float kStallFrames = 4;

    GlesBackend();
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    /// Takes the surface size from the config's window size and sets up the
    /// renderer in the current context. False (logged) without a usable
    /// context; the game still runs, undrawn, until a later surfaceCreated().
    bool init(const BackendConfig& config) override;
    void shutdown() override {}
    bool isInteractive() const override { return true; }

    /// The seconds between the last two frame times the host gave, or one
    /// frame interval for the first frame, a stall or a clock that went back.
    float beginFrame(float frameInterval) override;
    void pollEvents(std::vector<InputEvent>& out) override;
    void render(const RenderQueue& queue) override;
    void endFrame(float) override {}

    bool saveScreenshot(const std::string& path) override;
    void requestRaster() override { captureRequested_ = true; }

    /// Uploads and frees the picture. A lost context loses it: after
    /// surfaceCreated() the engine uploads its pictures again
    /// (TextureCache::reloadAllTextures) under new handles.
    TextureHandle createTexture(PixelBuffer pixels, const std::string& sourcePath) override;
    void destroyTexture(TextureHandle handle) override;
    Size windowSize() const override { return surface_; }
    /// The surface fills the device: there is no window to place.
    WindowPlace windowPlace() const override {
        return {kWindowCentred, kWindowCentred, static_cast<int>(surface_.width),
                static_cast<int>(surface_.height), true};
    }

    AudioDevice& audio() override { return audio_; }
    void showMessageBox(const std::string& title, const std::string& message) override;
    bool openUrl(const std::string& url) override;

    // --- what the host hands over -------------------------------------------
    /// A new context is current (the first, or one after the old was lost).
    bool surfaceCreated(int width, int height);
    /// The surface has a new size in pixels; refused (logged) when not positive.
    void surfaceChanged(int width, int height);
    /// The time of the frame about to run, in nanoseconds of a monotonic clock.
    void setFrameTime(std::int64_t nanoseconds) { frameTime_ = nanoseconds; }
    /// A touch at a surface pixel (origin top left), mapped to design points
    /// through the show-all viewport.
    void queueTouch(InputEvent::Type type, int id, Vec2 surfacePixel);
    void queueKey(Key key, bool down);

    const ShowAllViewport& viewport() const { return viewport_; }
    const GlesRenderer& renderer() const { return renderer_; }
    /// Pixels kept by the last requestRaster() frame, RGBA rows top to bottom.
    const PixelBuffer& lastFrame() const { return lastFrame_; }

  private:
    BackendConfig config_;
    Size surface_;
    ShowAllViewport viewport_;
    std::int64_t frameTime_ = 0;
    std::optional<std::int64_t> lastFrameTime_;  // none before the first frame
    bool captureRequested_ = false;
    std::vector<InputEvent> pending_;
    GlesRenderer renderer_;
    SilentAudio audio_;
    PixelBuffer lastFrame_;
};

}  // namespace engine
