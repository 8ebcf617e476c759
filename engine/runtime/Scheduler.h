#pragma once

// Per-frame updates by priority and interval callbacks on targets. Adding or
// removing entries from inside a callback is safe: changes made while the
// scheduler runs take effect from the next pass of the affected list.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;
class Ref;

class Scheduler {
  public:
    static constexpr unsigned kRepeatForever = 0xfffffffeu;
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// node->update(dt) every frame; lower priority first, equal priorities in
    /// the order they were scheduled.
    void scheduleUpdate(Node* node, int priority, bool paused);
    void unscheduleUpdate(Node* node);

    /// fn every interval seconds (0: every frame), repeat + 1 calls in all,
    /// first after delay. Scheduling the same (target, key) again updates its
    /// interval and keeps its elapsed time.
    void schedule(Ref* target, std::uint64_t key, Callback fn, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(Ref* target, std::uint64_t key);
    bool isScheduled(const Ref* target, std::uint64_t key) const;
    /// Removes the update and every callback of target.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    /// One frame: updates by priority, then interval callbacks.
    void update(float dt);
    /// Passes of update() begun so far: the steps this scheduler has run,
    /// counted from 1 at the first pass (frames that run no step add none).
    std::uint64_t passes() const { return passes_; }

  private:
    /// Pauses or resumes every update and timer of target.
    void setTargetPaused(const Ref* target, bool paused);
    struct UpdateEntry {
        Node* node;
        int priority;
        bool paused;
        bool removed;
    };
    struct TimerEntry {
        Ref* target;
        std::uint64_t key;
        Callback fn;
        float interval;
        unsigned repeat;
        float delay;
        float elapsed;
        unsigned timesExecuted;
        bool paused;
        bool removed;
    };

    void purgeRemoved();

    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;
    // Entries live behind pointers so that a callback can schedule more without
    // moving the entry it runs from.
    std::vector<std::unique_ptr<TimerEntry>> timers_;
    std::uint64_t passes_ = 0;
    bool updating_ = false;
    bool needsPurge_ = false;
};

}  // namespace engine
