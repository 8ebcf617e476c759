#include "engine/runtime/KeyDispatcher.h"

#include <algorithm>

#include "engine/runtime/HandlerEntries.h"

namespace engine {

KeyDispatcher::KeyDispatcher() {
    entries_.reserve(32);
}

void KeyDispatcher::addHandler(KeyHandler* handler, int priority, Ref* owner) {
    // A handler still registered keeps its old priority; one marked removed but not yet purged may
    // register anew.
    if (!handler || hasHandler(handler))
        return;
    if (owner)
        owner->retain();
    entries_.push_back({handler, priority, owner, false});
    needsPurge_ = true;
    if (dispatching_ == 0)
        purge();
}

void KeyDispatcher::removeHandler(KeyHandler* handler) {
    if (markHandlerEntriesRemoved(entries_, handler))
        needsPurge_ = true;
    if (dispatching_ == 0)
        purge();
}

void KeyDispatcher::removeAllHandlers() {
    markAllHandlerEntriesRemoved(entries_);
    needsPurge_ = true;
    if (dispatching_ == 0)
        purge();
}

bool KeyDispatcher::hasHandler(const KeyHandler* handler) const {
    return hasLiveHandlerEntry(entries_, handler);
}

void KeyDispatcher::moveHandlersTo(KeyDispatcher& to) {
    for (const Entry& e : entries_) {
        if (!e.removed)
            to.addHandler(e.handler, e.priority, e.owner);
    }
    removeAllHandlers();
}

void KeyDispatcher::purge() {
    // Equal priorities keep the order of registration: a 0 added after 0 and 5 lands between them.
    purgeHandlerEntries(entries_, needsPurge_,
                        [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
}

bool KeyDispatcher::dispatch(const InputEvent& ev) {
    bool consumed = false;
    ++dispatching_;
    for (std::size_t i = 0; i < entries_.size() && !consumed; ++i) {
        const Entry e = entries_[i];
        if (e.removed)
            continue;
        switch (ev.type) {
            case InputEvent::Type::KeyDown:
                consumed = e.handler->keyPressed(ev.key, ev.repeat);
                break;
            case InputEvent::Type::KeyUp:
                consumed = e.handler->keyReleased(ev.key);
                break;
            case InputEvent::Type::PadDown:
                consumed = e.handler->padPressed(ev.button);
                break;
            case InputEvent::Type::PadUp:
                consumed = e.handler->padReleased(ev.button);
                break;
            case InputEvent::Type::TextInput:
                consumed = e.handler->textEntered(ev.typed());
                break;
            default:
                break;
        }
    }
    --dispatching_;
    if (dispatching_ == 0)
        purge();
    return consumed;
}

}  // namespace engine
