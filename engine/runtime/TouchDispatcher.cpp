#include "engine/runtime/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/runtime/HandlerEntries.h"

namespace engine {

TouchDispatcher::TouchDispatcher() {
    entries_.reserve(64);
    for (Active& a : active_)
        a.claimedBy.reserve(8);
}

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallows,
                                         Ref* owner) {
    if (!handler || hasHandler(handler))
        return;
    // Comes after the duplicate check, so adding a handler twice does not take a second reference
    // on its owner.
    if (owner)
        owner->retain();
    Entry e{handler, priority, swallows, owner, false, nextOrder_++};
    // Same priority: the handler added first gets the touch first.
    auto at = std::find_if(entries_.begin(), entries_.end(),
                           [priority](const Entry& x) { return x.priority > priority; });
    if (dispatching_ > 0) {
        // Keep indexes stable during delivery; the new handler sees the next touch.
        entries_.push_back(e);
        // The appended entry may be out of priority order, so a purge is requested although
        // nothing was removed.
        needsPurge_ = true;
    } else {
        // With priorities -128, 0, 0, 5 a new 0 goes in just before the 5, behind both older
        // zeros.
        entries_.insert(at, e);
    }
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    if (markHandlerEntriesRemoved(entries_, handler))
        needsPurge_ = true;
    // Without this, a handler removed and then added again would be live once more and receive the
    // rest of a touch it claimed earlier.
    for (Active& a : active_)
        std::erase(a.claimedBy, handler);
    if (dispatching_ == 0)
        purge();
}

// Touches in progress end here without a touchCancelled call; later events for their ids find no
// slot and are ignored.
void TouchDispatcher::removeAllHandlers() {
    markAllHandlerEntriesRemoved(entries_);
    needsPurge_ = true;
    for (Active& a : active_) {
        a.claimedBy.clear();
        a.inUse = false;
    }
    if (dispatching_ == 0)
        purge();
}

void TouchDispatcher::moveHandlersTo(TouchDispatcher& to) {
    for (const Entry& e : entries_) {
        if (!e.removed)
            to.addTargetedHandler(e.handler, e.priority, e.swallows, e.owner);
    }
    removeAllHandlers();
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return isLive(handler);
}

bool TouchDispatcher::isLive(const TouchHandler* h) const {
    return hasLiveHandlerEntry(entries_, h);
}

void TouchDispatcher::purge() {
    purgeHandlerEntries(entries_, needsPurge_, [](const Entry& a, const Entry& b) {
        // Vector position cannot settle ties once entries have been appended during delivery, so
        // the running order number does.
        return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
    });
}

TouchDispatcher::Active* TouchDispatcher::find(int id) {
    for (Active& a : active_) {
        if (a.inUse && a.touch.id == id)
            return &a;
    }
    return nullptr;
}

std::size_t TouchDispatcher::activeTouches() const {
    return static_cast<std::size_t>(std::count_if(std::begin(active_), std::end(active_),
                                                  [](const Active& a) { return a.inUse; }));
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    if (!enabled_)
        return;
    // An id that begins again first cancels its old touch, so its handlers can finish and find
    // never has two slots to choose from.
    if (find(id))
        touchCancelled(id, location);
    Active* slot = nullptr;
    for (Active& a : active_) {
        if (!a.inUse) {
            slot = &a;
            break;
        }
    }
    if (!slot) {
        log("touch %d ignored: too many touches at once", id);
        return;
    }
    slot->inUse = true;
    slot->touch = Touch{id, location, location, location};
    slot->claimedBy.clear();
    ++dispatching_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Copied, because a handler may add another from inside touchBegan and the push_back could
        // move the entries.
        const Entry e = entries_[i];
        if (e.removed)
            continue;
        // A handler that removes itself during the call is not recorded, even if it returns true,
        // and does not swallow the touch.
        if (e.handler->touchBegan(slot->touch) && isLive(e.handler)) {
            slot->claimedBy.push_back(e.handler);
            if (e.swallows)
                break;
        }
    }
    --dispatching_;
    // Nobody claimed the touch, so its slot is freed at once and its later events are dropped in
    // deliver.
    if (slot->claimedBy.empty())
        slot->inUse = false;
    if (dispatching_ == 0)
        purge();
}

void TouchDispatcher::deliver(int id, Vec2 location, Phase phase) {
    if (!enabled_)
        return;
    Active* a = find(id);
    if (!a)
        return;
    a->touch.previousLocation = a->touch.location;
    a->touch.location = location;
    ++dispatching_;
    for (std::size_t i = 0; i < a->claimedBy.size(); ++i) {
        TouchHandler* h = a->claimedBy[i];
        if (!isLive(h))
            continue;
        switch (phase) {
            case Phase::Moved:
                h->touchMoved(a->touch);
                break;
            case Phase::Ended:
                h->touchEnded(a->touch);
                break;
            case Phase::Cancelled:
                h->touchCancelled(a->touch);
                break;
        }
    }
    --dispatching_;
    if (phase != Phase::Moved) {
        a->inUse = false;
        a->claimedBy.clear();
    }
    if (dispatching_ == 0)
        purge();
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    deliver(id, location, Phase::Moved);
}
void TouchDispatcher::touchEnded(int id, Vec2 location) {
    deliver(id, location, Phase::Ended);
}
void TouchDispatcher::touchCancelled(int id, Vec2 location) {
    deliver(id, location, Phase::Cancelled);
}

// Goes through deliver, so it has an effect only while dispatching is enabled: call it before
// setDispatchEvents(false). Handlers see equal location and previousLocation, as the last known
// position is passed in again.
void TouchDispatcher::cancelAll() {
    for (Active& a : active_) {
        if (a.inUse)
            deliver(a.touch.id, a.touch.location, Phase::Cancelled);
    }
}

}  // namespace engine
