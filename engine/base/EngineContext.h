#pragma once

// What the engine's layers under the director reach: the subsystems that step
// and feed the nodes, the render device, the platform and the screen's
// geometry. The director fills one and makes it current; a node keeps the
// context current when it was made, so a run driven apart on a context of its
// own (a ghost driven ahead of the race) schedules and steps apart too.
// Textures, resources and services use the current one.
//
// A context outlives every node made under it; the director's is never
// destroyed.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class Backend;
class KeyDispatcher;
class MainThreadQueue;
class SceneStack;
class Scheduler;
class TextureDevice;
class TouchDispatcher;

struct EngineContext {
    Scheduler* scheduler = nullptr;
    ActionManager* actionManager = nullptr;
    TouchDispatcher* touchDispatcher = nullptr;
    KeyDispatcher* keyDispatcher = nullptr;
    /// The running scene and the switch to the next (transitions).
    SceneStack* scenes = nullptr;
    /// Tasks for the start of the next frame, posted from any thread.
    MainThreadQueue* mainThread = nullptr;
    /// The backend's render device, which textures are made on and freed
    /// from; null without a backend.
    TextureDevice* textures = nullptr;
    /// The platform itself, for dialogs and addresses; null without one.
    Backend* backend = nullptr;
    /// The design size in points.
    Size winSize{480, 320};
    /// Texture pixels per design point.
    float contentScale = 1;
    /// Frames drawn since the start (or the director's last reset).
    std::uint64_t framesDrawn = 0;
    /// The step running is one of many run at once that no frame shows (a
    /// seek, a ghost driven ahead): work that only shows (particles, gauges,
    /// labels) waits for a step or a frame that is seen. Nothing a run ends
    /// with may depend on it.
    bool stepsUnseen = false;
    /// Nodes made under this context that are still alive.
    std::uint32_t liveNodes = 0;

    /// The context made current last. Nothing is current before the director
    /// exists, and reaching for it then stops the program: the engine is
    /// started (startEngine) before anything is made.
    static EngineContext& current();
};

/// Makes a context current while it lives, and the one before it again after.
class CurrentContext {
  public:
    explicit CurrentContext(EngineContext& context);
    ~CurrentContext();
    CurrentContext(const CurrentContext&) = delete;
    CurrentContext& operator=(const CurrentContext&) = delete;

    /// Makes context current for good (the director's, once made).
    static void install(EngineContext& context);

  private:
    EngineContext* previous_;
};

}  // namespace engine
