#pragma once

// A context of its own for a scene built and stepped beside the one shown (a
// run kept at a point of a replay, a ghost driven ahead of the race). What is
// made under it schedules, runs actions and registers input on it alone: it
// steps only when its owner steps it and takes no input. Once the director
// shows its scene, the director steps it with the frame (Director::step) and
// hands its input handlers to the frame's dispatchers.

#include "engine/actions/ActionManager.h"
#include "engine/base/EngineContext.h"
#include "engine/runtime/KeyDispatcher.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TouchDispatcher.h"

namespace engine {

class StandbyContext {
  public:
    /// One that no node lives on, everything else as the director's, its
    /// steps unseen. From a pool that is never freed, since nodes made under
    /// it may outlive whoever asked for it: make a node under it at once.
    static StandbyContext& acquire();

    EngineContext& context() { return context_; }
    /// One step as the director runs it, this context current: the updates
    /// by priority, then the actions.
    void step();
    /// Its scene is done with: whatever is still scheduled, acting or taking
    /// input on it stops, so its nodes go once nothing else holds them.
    void stop();

    StandbyContext(const StandbyContext&) = delete;
    StandbyContext& operator=(const StandbyContext&) = delete;

  private:
    StandbyContext() = default;
    /// stop(), and everything but the subsystems as the director's again.
    void reset();

    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    KeyDispatcher keys_;
    EngineContext context_;
};

}  // namespace engine
