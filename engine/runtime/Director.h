#pragma once

// The director owns the scene stack and runs one frame at a time:
//   deliver queued input and main-thread tasks; unless paused, run the steps
//   that have come due (FixedStep), each of them the scheduler (updates by
//   priority, then interval callbacks) and the actions; switch to a requested
//   scene; draw the running scene; drain the autorelease pool.
// Pausing skips the steps but still draws and takes input.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/EngineContext.h"
#include "engine/base/Geometry.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/RenderQueue.h"
#include "engine/runtime/FixedStep.h"
#include "engine/scene/SceneStack.h"

namespace engine {

class ActionManager;
class Backend;
class KeyDispatcher;
class Node;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class ResolutionPolicy { ShowAll };

class Director final : public SceneStack {
  public:
    /// Made on first use, and its context made current then.
    static Director* getInstance();

    /// The platform the director draws with and takes input from; not owned.
    void setBackend(Backend* backend);
    Backend* getBackend() const { return context_.backend; }
    /// What the layers under the director reach (see EngineContext).
    EngineContext& getContext() { return context_; }

    // --- scenes ------------------------------------------------------------
    void runWithScene(Scene* scene);
    /// The switch happens at the end of the current frame's update.
    void replaceScene(Scene* scene) override;
    void pushScene(Scene* scene);
    /// Replaces the running scene and drops the scenes beneath it, cleaned up
    /// now: scene is then the stack's only one (a run started from a screen
    /// pushed over others).
    void replaceStack(Scene* scene);
    void popScene();
    /// Ends the program after this frame.
    void end();
    bool hasEnded() const { return ended_; }
    Scene* getRunningScene() const override { return runningScene_.get(); }
    /// Scenes in the stack, the running one included.
    std::size_t sceneStackSize() const { return sceneStack_.size(); }
    bool isSendCleanupToScene() const override { return sendCleanupToScene_; }
    /// The scene stack, bottom first.
    const std::vector<RefPtr<Scene>>& getSceneStack() const { return sceneStack_; }

    // --- frame -------------------------------------------------------------
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// Stops and restarts the frame loop (the app in the background and back).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    /// While shown, the stats overlay is drawn over the running scene.
    void setDisplayStats(bool show) { displayStats_ = show; }
    /// Playback speed: a frame's real time counts scale times towards the
    /// steps due (a replay watched slower or faster), so a frame runs up to
    /// FixedStep::kMaxStepsPerFrame × max(1, scale) steps; 0 holds the steps
    /// while frames still take input and draw. Negative or not finite is 1.
    void setTimeScale(double scale);
    double getTimeScale() const { return timeScale_; }
    /// Runs steps more steps in this frame, after its own steps and its scene
    /// change, before it draws, unheard and all but the last unseen
    /// (EngineContext::stepsUnseen; a seek in a replay). They stop at a
    /// pause or a scene change; a scene change drops those still owed, so
    /// what was asked for one scene never runs in the next.
    void stepAhead(std::uint32_t steps) { stepsAhead_ += steps; }
    /// Steps asked for by stepAhead that have not run yet.
    std::uint64_t getStepsAhead() const { return stepsAhead_; }
    bool isDisplayStats() const { return displayStats_; }
    /// The node drawn over every scene while the stats are shown (a frame rate
    /// counter); it is only drawn, never entered or scheduled. Null for none.
    void setStatsOverlay(Node* overlay);
    /// Frames drawn per second of real time, over the last half second or
    /// more; 0 before the first half second.
    float getFramesPerSecond() const { return framesPerSecond_; }

    /// One frame that took dt seconds of real time: input, the steps due,
    /// draw, drain. Input events are taken from the backend and from
    /// queueEvent(). While the animation is stopped only input is taken (so
    /// the app can be restored). A frame that runs no step draws the last
    /// state again.
    void mainLoop(float dt);
    /// Adds an input event for the next frame (tests and bindings).
    void queueEvent(const InputEvent& event);
    /// Runs fn on the main thread at the start of the next frame; safe to call
    /// from any thread.
    void runOnMainThread(std::function<void()> fn);

    std::uint64_t getTotalFrames() const { return context_.framesDrawn; }
    /// Game time: one FixedStep::kStep for every step run.
    double getGameTime() const { return gameTime_; }
    /// Real time of the frames run, as the backend measured them (a fixed
    /// interval each headless): timers of what is shown, whatever the steps do.
    double getFrameTime() const { return frameTime_; }
    /// Steps run since the start (or the last reset).
    std::uint64_t getTotalSteps() const { return totalSteps_; }
    /// Steps the last frame ran, 0 to FixedStep::kMaxStepsPerFrame.
    int getStepsLastFrame() const { return stepsLastFrame_; }
    int getDrawCallsLastFrame() const { return drawCallsLastFrame_; }
    const RenderQueue& getRenderQueue() const { return queue_; }

    // --- geometry ----------------------------------------------------------
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size in points (480 x 320).
    Size getWinSize() const { return context_.winSize; }
    Size getVisibleSize() const { return context_.winSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    void setContentScaleFactor(float scale) { context_.contentScale = scale; }
    float getContentScaleFactor() const { return context_.contentScale; }

    // --- subsystems --------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeyDispatcher* getKeyDispatcher() const { return keyDispatcher_.get(); }

    /// Lifecycle events (focus, minimise, restore, quit) go here besides the
    /// director's own handling; the application installs it.
    void setLifecycleHandler(std::function<void(const InputEvent&)> handler) {
        lifecycleHandler_ = std::move(handler);
    }

    /// Drops every scene and all scheduled work, and forgets the backend;
    /// used at exit and between tests.
    void reset();

  private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    void setNextScene();
    void dispatchInput();
    void runSteps(float dt);
    void runStepsAhead();
    /// The context the running scene was made under (the director's, or one
    /// of its own: see StandbyContext).
    EngineContext& shownContext();
    /// One step: the scheduler's updates and interval callbacks, then the
    /// actions; then the same for the running scene's own context, if any.
    void step();
    void countFrameRate(float dt);
    void drawScene();

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::vector<RefPtr<Scene>> sceneStack_;
    bool sendCleanupToScene_ = false;
    bool ended_ = false;
    bool paused_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    std::uint64_t totalSteps_ = 0;
    int stepsLastFrame_ = 0;
    FixedStep fixedStep_;
    double gameTime_ = 0;
    double frameTime_ = 0;
    double timeScale_ = 1;
    std::uint64_t stepsAhead_ = 0;
    int drawCallsLastFrame_ = 0;
    RefPtr<Node> statsOverlay_;
    float framesPerSecond_ = 0;
    // Frames and real seconds counted towards the next frame rate.
    int rateFrames_ = 0;
    double rateSeconds_ = 0;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeyDispatcher> keyDispatcher_;
    RenderQueue queue_;
    std::vector<InputEvent> events_;
    std::vector<InputEvent> pendingEvents_;
    std::function<void(const InputEvent&)> lifecycleHandler_;
    MainThreadQueue tasks_;
    EngineContext context_;
};

}  // namespace engine
