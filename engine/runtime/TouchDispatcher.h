#pragma once

// Targeted touch handlers sorted by priority (lower first). A handler claims a
// touch by returning true from touchBegan and then receives its moved, ended
// and cancelled events; a swallowing handler's claim hides the touch from the
// handlers after it. Menus use kMenuPriority, which comes before all others.

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Ref;

struct Touch {
    int id = 0;
    Vec2 location;          // design points
    Vec2 previousLocation;  // design points
    Vec2 startLocation;     // design points
};

class TouchHandler {
  public:
    virtual ~TouchHandler() = default;
    virtual bool touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void touchCancelled(const Touch& touch) { touchEnded(touch); }
};

class TouchDispatcher {
  public:
    static constexpr int kMenuPriority = -128;
    static constexpr int kMaxTouches = 16;

    TouchDispatcher();

    /// owner (may be null) is retained while the handler is registered, so a
    /// handler embedded in a node is never called after the node is gone.
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallows, Ref* owner);
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    bool hasHandler(const TouchHandler* handler) const;
    /// Hands every handler over to to, in order; touches in progress here are
    /// dropped.
    void moveHandlersTo(TouchDispatcher& to);
    /// While disabled, no handler gets anything (transitions hold input).
    void setDispatchEvents(bool dispatch) { enabled_ = dispatch; }
    bool isDispatchEvents() const { return enabled_; }

    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    /// Cancels every touch in progress (a scene change or input hold).
    void cancelAll();
    std::size_t activeTouches() const;

  private:
    struct Entry {
        TouchHandler* handler;
        int priority;
        bool swallows;
        Ref* owner;
        bool removed;
        unsigned order;
    };
    struct Active {
        Touch touch;
        bool inUse = false;
        // Handlers that claimed this touch, in priority order.
        std::vector<TouchHandler*> claimedBy;
    };
    enum class Phase { Moved, Ended, Cancelled };

    Active* find(int id);
    void deliver(int id, Vec2 location, Phase phase);
    bool isLive(const TouchHandler* h) const;
    void purge();

    std::vector<Entry> entries_;
    Active active_[kMaxTouches];
    bool enabled_ = true;
    int dispatching_ = 0;
    bool needsPurge_ = false;
    unsigned nextOrder_ = 0;
};

}  // namespace engine
