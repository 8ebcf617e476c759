#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

/// Runs the actions of all nodes. Targets and actions are retained while an
/// action runs. Safe against actions that add or remove actions (their own
/// target's included) while being stepped: a target removed from the scene by
/// its own action stays alive until the manager lets go of it after the step.
/// Steady frames (no action added) allocate nothing.
class ActionManager {
  public:
    ActionManager();
    /// Stops and releases every action.
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts action on target at once. paused applies when target has no
    /// running action yet; otherwise the target keeps its paused state. An
    /// action that is already running (here or inside another action) is
    /// refused with a log line.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and drops the action; no effect when it is not running here.
    void removeAction(Action* action);
    /// Stops and drops the first running action of target with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    /// The first running action of target with the tag, or null.
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t numberOfRunningActionsInTarget(Node* target) const;

    /// A paused target's actions are not stepped and keep their elapsed time.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    /// Steps every running action of every unpaused target by dt seconds, in
    /// the order they were added, and drops the finished ones (after stop()).
    /// Actions added during the pass are stepped in the same pass.
    void update(float dt);

  private:
    struct Slot {
        Action* action;  // retained
        bool removed;
    };
    struct Entry {
        Node* target;  // retained
        std::vector<Slot> slots;
        bool paused;
    };
    // Entries and slots are only appended while an operation runs (a step may
    // call back into the manager), so indices stay valid; removed ones are
    // marked and compacted away when the outermost operation ends.
    class Operation;

    Entry* findEntry(const Node* target);
    const Entry* findEntry(const Node* target) const;
    /// Marks the slot removed and stops its action, unless that action is the
    /// one being stepped (update() stops it once its step has returned).
    void retireSlot(Entry& entry, std::size_t index);
    /// Drops removed slots and empty entries, then releases what they held.
    void purge();

    std::vector<Entry> entries_;
    std::vector<Ref*> releasing_;
    const Action* stepping_ = nullptr;
    int busy_ = 0;
    bool needsPurge_ = false;
    bool releasingActive_ = false;
};

}  // namespace engine
