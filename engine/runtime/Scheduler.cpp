#include "engine/runtime/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

Scheduler::Scheduler() {
    updates_.reserve(64);
    pendingUpdates_.reserve(16);
    timers_.reserve(64);
}

Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Node* node, int priority, bool paused) {
    if (updating_) {
        // Joins the list after this pass, so the pass never sees it move.
        pendingUpdates_.push_back(UpdateEntry{node, priority, paused, false});
        return;
    }
    // A node has at most one live entry; scheduling it again changes its priority and pause state,
    // and the sort moves it to its new place.
    for (UpdateEntry& e : updates_) {
        if (e.node == node && !e.removed) {
            e.priority = priority;
            e.paused = paused;
            std::stable_sort(
                updates_.begin(), updates_.end(),
                [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
            return;
        }
    }
    // Insert after every entry of the same or lower priority, keeping order stable.
    auto at = std::find_if(updates_.begin(), updates_.end(),
                           [priority](const UpdateEntry& e) { return e.priority > priority; });
    updates_.insert(at, UpdateEntry{node, priority, paused, false});
}

void Scheduler::unscheduleUpdate(Node* node) {
    for (UpdateEntry& e : updates_) {
        if (e.node == node) {
            e.removed = true;
            needsPurge_ = true;
        }
    }
    std::erase_if(pendingUpdates_, [node](const UpdateEntry& e) { return e.node == node; });
    if (!updating_)
        purgeRemoved();
}

void Scheduler::schedule(Ref* target, std::uint64_t key, Callback fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    for (auto& t : timers_) {
        if (t->target == target && t->key == key && !t->removed) {
            // Only the interval changes; the callback, repeat count, delay, pause state and
            // elapsed time of the running timer stay as they were.
            t->interval = interval;
            return;
        }
    }
    timers_.push_back(std::make_unique<TimerEntry>(
        TimerEntry{target, key, std::move(fn), interval, repeat, delay, 0, 0, paused, false}));
}

void Scheduler::unschedule(Ref* target, std::uint64_t key) {
    for (auto& t : timers_) {
        if (t->target == target && t->key == key) {
            t->removed = true;
            needsPurge_ = true;
        }
    }
    if (!updating_)
        purgeRemoved();
}

bool Scheduler::isScheduled(const Ref* target, std::uint64_t key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
        return t->target == target && t->key == key && !t->removed;
    });
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (UpdateEntry& e : updates_) {
        if (static_cast<Ref*>(e.node) == target) {
            e.removed = true;
            needsPurge_ = true;
        }
    }
    for (auto& t : timers_) {
        if (t->target == target) {
            t->removed = true;
            needsPurge_ = true;
        }
    }
    std::erase_if(pendingUpdates_,
                  [target](const UpdateEntry& e) { return static_cast<Ref*>(e.node) == target; });
    if (!updating_)
        purgeRemoved();
}

void Scheduler::unscheduleAll() {
    pendingUpdates_.clear();
    for (UpdateEntry& e : updates_)
        e.removed = true;
    for (auto& t : timers_)
        t->removed = true;
    needsPurge_ = true;
    if (!updating_)
        purgeRemoved();
}

void Scheduler::pauseTarget(Ref* target) {
    setTargetPaused(target, true);
}

void Scheduler::resumeTarget(Ref* target) {
    setTargetPaused(target, false);
}

void Scheduler::setTargetPaused(const Ref* target, bool paused) {
    // Pending entries are included so that a node scheduled and then paused within one pass joins
    // the list paused.
    for (auto* entries : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& e : *entries) {
            if (static_cast<Ref*>(e.node) == target)
                e.paused = paused;
        }
    }
    for (auto& t : timers_) {
        if (t->target == target)
            t->paused = paused;
    }
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    for (const UpdateEntry& e : updates_) {
        if (static_cast<const Ref*>(e.node) == target && !e.removed)
            return e.paused;
    }
    for (const auto& t : timers_) {
        if (t->target == target && !t->removed)
            return t->paused;
    }
    return false;
}

void Scheduler::update(float dt) {
    ++passes_;
    updating_ = true;
    // Timers added during the pass are appended and wait for the next frame.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        const UpdateEntry& e = updates_[i];
        if (!e.removed && !e.paused)
            e.node->update(dt);
    }
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount && i < timers_.size(); ++i) {
        TimerEntry& t = *timers_[i];
        if (t.removed || t.paused)
            continue;
        t.elapsed += dt;
        // A delay replaces the first interval.
        const float due = t.timesExecuted == 0 && t.delay > 0 ? t.delay : t.interval;
        if (t.elapsed < due)
            continue;
        const float fired = t.elapsed;
        t.elapsed = due > 0 ? t.elapsed - due : 0;
        const bool last = t.repeat != kRepeatForever && t.timesExecuted >= t.repeat;
        ++t.timesExecuted;
        if (last) {
            t.removed = true;
            needsPurge_ = true;
        }
        t.fn(fired);
    }
    updating_ = false;
    purgeRemoved();
    for (const UpdateEntry& e : pendingUpdates_)
        scheduleUpdate(e.node, e.priority, e.paused);
    pendingUpdates_.clear();
}

void Scheduler::purgeRemoved() {
    if (!needsPurge_)
        return;
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.removed; });
    std::erase_if(timers_, [](const auto& t) { return t->removed; });
    needsPurge_ = false;
}

}  // namespace engine
