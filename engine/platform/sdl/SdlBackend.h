#pragma once

// The desktop backend: an SDL2 window with an SDL_Renderer, real frame time
// with stalls capped, mouse, touch, keyboard and game controllers, SDL_mixer
// sound, native message boxes and the desktop's URL opener.
//
// On a render-device reset, and when it makes its renderer anew for another
// way of drawing (RendererChoice.h), the backend uploads every texture again
// (reading its picture again where it was freed), under the same handles, and
// reports RenderDeviceReset; the engine has nothing to reload. The window
// stays the one window of the whole run.

#include <cstdint>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/platform/sdl/DrawRecorder.h"
#include "engine/platform/sdl/MagnifiedWindow.h"
#include "engine/platform/sdl/RendererChoice.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlDrawingBackend.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/UrlLauncher.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlBackend : public SdlDrawingBackend {
  public:
    /// A frame that took longer than this many frame intervals (a stall, a
    /// dragged window, a debugger) counts as one interval.
    static constexpr float kStallFrames = 4;

    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// A wish for another way of drawing (see RendererChoice.h) must hold
    /// this many frames before the renderer is made anew: a window dragged
    /// through sizes does not switch at every one.
    static constexpr int kSettleFrames = 30;
    /// Frames in which the window manager's frame is looked for, to shrink a
    /// window that does not fit with it (see WindowPlacement.h).
    static constexpr int kFramePolls = 120;

    /// Opens the window and renderer and the controllers; the sound device
    /// opens after the first frame is shown (what is asked of it before plays
    /// then), and no sound device is not a failure. The renderer is the
    /// accelerated one where RendererChoice.h says so, else SDL's software
    /// one, drawing magnified in a scaled window; with SDL_RENDER_DRIVER set
    /// SDL picks it, and it draws at the window's size. False with a log line
    /// when there is no display.
    bool init(const BackendConfig& config) override;
    void shutdown() override;
    bool isInteractive() const override { return true; }

    float beginFrame(float frameInterval) override;
    void pollEvents(std::vector<InputEvent>& out) override;
    void render(const RenderQueue& queue) override;
    /// Sleeps out the rest of the interval (see FramePacer).
    void endFrame(float frameInterval) override;
    double lastPresentSeconds() const override { return presentSeconds_; }

    void requestRaster() override { captureRequested_ = true; }

    Size windowSize() const override;
    bool setFullscreen(bool on) override;
    bool isFullscreen() const override;
    bool setWindowSize(int width, int height) override;
    std::vector<DisplayArea> displays() const override;
    /// Switches the renderer's present; a software renderer never waits.
    bool setVsync(bool on) override;
    WindowPlace windowPlace() const override;
    void setTextInput(bool on) override;

    AudioDevice& audio() override { return audio_; }
    void showMessageBox(const std::string& title, const std::string& message) override;
    bool openUrl(const std::string& url) override;

    /// Textures currently on the render device (tests of the device reset).
    std::size_t uploadedTextureCount() const { return textures_.uploadedCount(); }
    /// Decoded pixels held in memory (pictures without a file to read again).
    std::size_t keptPixelBytes() const { return textures_.keptPixelBytes(); }
    std::size_t controllerCount() const { return input_.controllerCount(); }
    bool hasVsync() const { return vsync_; }
    bool drawsInSoftware() const { return drawing_ != Drawing::Accelerated; }
    /// Drawn at the art's scale and magnified onto the window.
    bool drawsMagnified() const { return drawing_ == Drawing::Magnified; }

  private:
    /// How the window would be drawn at its present size.
    Drawing wantedDrawing() const;
    bool createRenderer(Drawing drawing);
    /// The surface a magnified window is drawn into; false (logged) when the
    /// window's pixels are not 4 bytes.
    bool makeArtSurface();
    void destroyRenderer();
    /// Makes the renderer anew once the drawing scale has settled where
    /// another way of drawing is the better one; the textures are uploaded
    /// again.
    void followDrawingScale(std::vector<InputEvent>& out);
    /// The pixels drawn on: the renderer's, or the window's when magnified.
    void outputSize(int& width, int& height) const;
    void updateMapping();
    void presentMagnified();
    /// Keeps the frame just drawn in lastFrame_.
    void capture();
    /// Once the window manager has framed the window: shrinks and moves it
    /// when it does not fit the display with its frame.
    void fitToFrame();
    bool readFrame(int width, int height);

    BackendConfig config_;
    /// The windowed place, kept up to date while not fullscreen.
    WindowPlace windowed_;
    ScreenRect wantedPlace_;  // the place and size asked for
    ScreenRect openedPlace_;  // as placed without the frame
    int framePolls_ = 0;      // polls left to look for the frame
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool started_ = false;
    bool vsync_ = false;
    Drawing drawing_ = Drawing::Accelerated;
    bool gpu_ = true;
    bool chooseRenderer_ = false;  // false when SDL_RENDER_DRIVER names one
    bool acceleratedFailed_ = false;
    bool magnifyFailed_ = false;
    int wishFrames_ = 0;          // frames another way of drawing has been the better one
    SDL_Surface* art_ = nullptr;  // what a magnified window is drawn into
    MagnifiedWindow magnified_;
    bool captureRequested_ = false;
    bool shownFirstFrame_ = false;
    double frameStart_ = 0;  // seconds on the pacer's clock; 0 before the first frame
    double presentSeconds_ = 0;
    FramePacer pacer_;
    ShowAllViewport viewport_;
    SdlInput input_;
    SdlAudio audio_;
    UrlLauncher urls_;
    DrawRecorder recorder_;
};

}  // namespace engine
