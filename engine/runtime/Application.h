#pragma once

// The program's lifecycle: start, background, foreground, and the frame loop
// that drives the director with a backend.

#include <cstdint>
#include <functional>

#include "engine/platform/InputEvent.h"
#include "engine/runtime/FrameStats.h"

namespace engine {

class Backend;

class Application {
  public:
    /// The one application object, once constructed.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Start-up; false stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background (window minimised): stops the frame loop.
    virtual void applicationDidEnterBackground();
    /// The app came back: starts the frame loop again.
    virtual void applicationWillEnterForeground();
    /// The window lost the input focus.
    virtual void applicationDidLoseFocus() {}
    /// Whether the frame just run belongs to a run being played; the frame
    /// figures are taken over such frames when there are any.
    virtual bool isPlayingFrame() const { return false; }

    struct RunOptions {
        std::uint64_t maxFrames = 0;  // 0: no limit
        /// Real seconds from the first frame, paused and result screens
        /// included (they run no game time); 0: no limit.
        double maxWallSeconds = 0;
        /// Called after every frame with the frame's number (from 1).
        std::function<void(std::uint64_t)> afterFrame;
        /// Every frame runs exactly one step, whatever time it took: a
        /// recording played as fast as the machine can (benchmarks).
        bool stepEveryFrame = false;
        /// Asked after every frame: true ends the frames there with the game
        /// still running, so that runFrames can carry on with it.
        std::function<bool()> until;
    };
    /// Starts up and runs frames until the director ends, a limit is reached
    /// or a stop signal came (ProcessSignals.h). Returns the process exit code.
    int run(Backend& backend, const RunOptions& options);
    /// More frames of an application run() has started, without starting it
    /// again (a verifier that drives run after run in one game); the same
    /// limits and the same exit code.
    int runFrames(Backend& backend, const RunOptions& options);
    /// Hands the backend to the engine (attachBackend) and routes lifecycle
    /// events (minimise, restore, focus, device reset) to this application;
    /// run() does it first.
    void attach(Backend& backend);

    /// Ends the game (stopEngine). The application and the backend are
    /// destroyed after it.
    void shutDown(Backend& backend);

    const FrameStats& stats() const { return stats_; }

  private:
    void handleLifecycle(const InputEvent& event);

    FrameStats stats_;
};

}  // namespace engine
