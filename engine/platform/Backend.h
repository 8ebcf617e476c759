#pragma once

// What the engine needs from a platform: a clock, input, a render device, a
// sound device and a few native services. The SDL backend drives a real window;
// the headless backend runs with a fixed step and records what it is asked to do.

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextureDevice.h"

namespace engine {

/// A window position the platform picks: centred on the main display.
inline constexpr int kWindowCentred = INT_MIN;

/// Where a window stands on the desktop, in screen coordinates: the windowed
/// place (its frame's top-left, the window manager's decorations included)
/// and the size of its drawing area, kept while it is fullscreen.
struct WindowPlace {
    int x = kWindowCentred;
    int y = kWindowCentred;
    int width = 960;
    int height = 640;
    bool fullscreen = false;
};

struct BackendConfig {
    std::string title = "Velkaro";
    int windowWidth = 960;  // pixels
    int windowHeight = 640;
    /// The frame's top-left. A place off every display is taken as centred;
    /// a size larger than the display's usable area is shrunk to fit (see
    /// WindowPlacement.h).
    int windowX = kWindowCentred;
    int windowY = kWindowCentred;
    bool fullscreen = false;
    bool mute = false;
    bool vsync = true;           // the present waits for the display where it can
    bool paced = true;           // endFrame waits out the frame interval
    std::string drawRecordPath;  // SDL: every frame's drawing calls are written here
    Size designSize{480, 320};
    /// Pixels per design point at which the art is drawn pixel for pixel.
    float artScale = 2;
    /// SDL: where the GPU's device nodes are looked for (see RendererChoice.h).
    std::string gpuDeviceFolder = "/dev/dri";
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    /// Loads a sound file so that playing it later is immediate. False when unreadable.
    virtual bool preload(const std::string& fullPath) = 0;
    /// Plays an effect once (or looping), loading it first if needed; returns
    /// a channel id, or -1 when nothing plays.
    virtual int play(const std::string& fullPath, bool loop) = 0;
    /// Stops every playing effect.
    virtual void stopAll() = 0;
    /// Stops the effect playing on a channel play() returned; nothing for -1
    /// or a channel already done.
    virtual void stop(int channel) = 0;
    /// The volume (0..1, under the effects volume) of the effect on a channel.
    virtual void setVolume(int channel, float volume) = 0;
    /// Plays a sound file as the background music, looping, in place of any
    /// other; false when it cannot be played.
    virtual bool playMusic(const std::string& fullPath) = 0;
    virtual void stopMusic() = 0;
    /// 0..1
    virtual void setEffectsVolume(float volume) = 0;
    virtual void setMusicVolume(float volume) = 0;
};

class Backend : public TextureDevice {
  public:
    virtual ~Backend() = default;

    /// False (with a log line) when the platform cannot start, e.g. no display.
    virtual bool init(const BackendConfig& config) = 0;
    /// Frees every texture and device; safe to call twice.
    virtual void shutdown() = 0;
    /// True for the real-window backend.
    virtual bool isInteractive() const = 0;

    /// Seconds since the previous call, a stall capped to one frame interval
    /// (SDL), or exactly frameInterval (headless).
    virtual float beginFrame(float frameInterval) = 0;
    /// Appends pending input events (locations in design points) to out, in the
    /// order they happened.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    /// Draws the queue with the show-all mapping and shows it.
    virtual void render(const RenderQueue& queue) = 0;
    /// How long the last render() waited in showing the frame (a present that
    /// waits for the display or for the rasteriser); the frame figures keep it
    /// apart from the frame's own work.
    virtual double lastPresentSeconds() const { return 0; }
    /// Waits out the rest of the frame interval (SDL); nothing headless.
    virtual void endFrame(float frameInterval) = 0;

    /// Writes the last frame kept by requestRaster() as an RGB PNG. False (and
    /// a log line) when no frame was kept or the file cannot be written.
    virtual bool saveScreenshot(const std::string& path) = 0;
    /// The next render() keeps its pixels for saveScreenshot(). Headless
    /// rasterises only such frames; every other frame is only counted.
    virtual void requestRaster() = 0;

    // Textures are made and freed through TextureDevice.

    /// Drawable size in pixels (the show-all mapping is computed from it).
    virtual Size windowSize() const = 0;
    /// Switches the window to desktop fullscreen or back. False when the
    /// platform has no window to switch.
    virtual bool setFullscreen(bool /*on*/) { return false; }
    virtual bool isFullscreen() const { return false; }
    /// Gives the window's drawing area this size, kept on its display and
    /// shrunk to fit it (see WindowPlacement.h). False without a window and
    /// while fullscreen.
    virtual bool setWindowSize(int /*width*/, int /*height*/) { return false; }
    /// The displays a window can stand on; empty where there is none.
    virtual std::vector<DisplayArea> displays() const { return {}; }
    /// Whether the present waits for the display from now on. False where the
    /// platform cannot switch it.
    virtual bool setVsync(bool /*on*/) { return false; }
    /// Typed text comes as TextInput events while on (an input method may
    /// show its window); off from the start, so keys stay keys in a run.
    virtual void setTextInput(bool /*on*/) {}
    /// The window's place now, to open the next one where this one was.
    virtual WindowPlace windowPlace() const = 0;

    /// Always usable; without a sound device it plays nothing.
    virtual AudioDevice& audio() = 0;
    /// Shows a native dialog (desktop) or records it (headless); may block until
    /// the player closes it.
    virtual void showMessageBox(const std::string& title, const std::string& message) = 0;
    /// Opens an already checked http, https or mailto address without waiting
    /// for the browser. False when it could not be started.
    virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace engine
