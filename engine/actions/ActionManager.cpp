/*
 * Holds a table of targets, each with its list of action slots, and steps them by index. Code run
 * by an action may call back into the table, so removal only marks a slot, and operations that run
 * such code hold an Operation. When the outermost one ends, purge() compacts the table and then
 * releases the references. Until then the table can grow but not shrink.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// Capacities kept across frames so that steady frames never grow a vector.
constexpr std::size_t kInitialTargets = 64;
constexpr std::size_t kInitialSlotsPerTarget = 4;
}  // namespace

// Counts nested operations. When a step run by update() calls removeAction(), busy_ goes from 1 to
// 2 and back to 1, so nothing moves under update()'s indices; only the return to 0 purges.
class ActionManager::Operation {
  public:
    explicit Operation(ActionManager& manager) : manager_(manager) { ++manager_.busy_; }
    ~Operation() {
        if (--manager_.busy_ == 0 && manager_.needsPurge_)
            manager_.purge();
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

  private:
    ActionManager& manager_;
};

ActionManager::ActionManager() {
    entries_.reserve(kInitialTargets);
    releasing_.reserve(kInitialTargets);
}

ActionManager::~ActionManager() {
    // The purge follows as the operation inside ends, while the tables it needs still exist.
    removeAllActions();
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target)
            return &entry;
    }
    return nullptr;
}

const ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    return const_cast<ActionManager*>(this)->findEntry(target);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    if (action->isRunning()) {
        log("ActionManager: action is already running; not added again");
        return;
    }
    Operation op(*this);
    Entry* entry = findEntry(target);
    if (!entry) {
        // One reference per entry, however many actions it holds; purge() gives it back when the
        // last slot has gone.
        target->retain();
        entries_.push_back({target, {}, paused});
        entry = &entries_.back();
        entry->slots.reserve(kInitialSlotsPerTarget);
    } else if (numberOfRunningActionsInTarget(target) == 0) {
        // Left over from actions removed earlier in this pass: a fresh start.
        entry->paused = paused;
    }
    action->retain();
    // The slot is in place before the start, so code run by startWithTarget() can already find,
    // count or remove the action. That code may also add targets and reallocate entries_, so entry
    // must not be used after the start.
    entry->slots.push_back({action, false});
    action->startWithTarget(target);
}

void ActionManager::retireSlot(Entry& entry, std::size_t index) {
    Slot& slot = entry.slots[index];
    if (slot.removed)
        return;
    // Marked before stop(), so a stop() that removes the same action again finds it retired and
    // does not run twice.
    slot.removed = true;
    needsPurge_ = true;
    // Copied out of the slot because stop() may append slots and leave the reference dangling.
    Action* action = slot.action;
    if (action != stepping_)
        action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    Operation op(*this);
    // The original target survives stop(), unlike the current one. For an action never started it
    // is null, which matches no entry.
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry)
        return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        const Slot& slot = entry->slots[i];
        if (slot.action == action && !slot.removed) {
            retireSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Operation op(*this);
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    for (std::size_t i = 0; i < entry->slots.size(); ++i) {
        const Slot& slot = entry->slots[i];
        if (!slot.removed && slot.action->getTag() == tag) {
            retireSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Operation op(*this);
    // stop() may add actions and so move the entry; look it up every time.
    for (std::size_t i = 0;; ++i) {
        Entry* entry = findEntry(target);
        // The size is read anew each round, so actions that a stop() adds to this target are
        // retired too.
        if (!entry || i >= entry->slots.size())
            return;
        retireSlot(*entry, i);
    }
}

void ActionManager::removeAllActions() {
    Operation op(*this);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        for (std::size_t i = 0; i < entries_[e].slots.size(); ++i)
            retireSlot(entries_[e], i);
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    const Entry* entry = findEntry(target);
    if (!entry)
        return nullptr;
    for (const Slot& slot : entry->slots) {
        if (!slot.removed && slot.action->getTag() == tag)
            return slot.action;
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    const Entry* entry = findEntry(target);
    if (!entry)
        return 0;
    std::size_t n = 0;
    // Retired slots stay in the list until the purge and must not be counted.
    for (const Slot& slot : entry->slots)
        n += slot.removed ? 0 : 1;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // Without an entry there is nothing to pause, and an action added later takes its state from
    // addAction()'s argument.
    if (Entry* entry = findEntry(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = findEntry(target))
        entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    const Entry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    Operation op(*this);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        // The pause flag is tested before each slot, so an action that pauses its own target also
        // holds back the slots after it in this pass.
        for (std::size_t i = 0; i < entries_[e].slots.size() && !entries_[e].paused; ++i) {
            Action* action = entries_[e].slots[i].action;
            if (entries_[e].slots[i].removed)
                continue;
            // While this is set, retireSlot() leaves the stop to the code below; otherwise the
            // action could lose its target in the middle of its step.
            stepping_ = action;
            action->step(dt);
            stepping_ = nullptr;
            // The step may have appended slots or entries: index again.
            Slot& slot = entries_[e].slots[i];
            if (slot.removed) {
                action->stop();  // removed during its own step; its stop was held back
            } else if (action->isDone()) {
                slot.removed = true;
                needsPurge_ = true;
                action->stop();
            }
        }
    }
}

void ActionManager::purge() {
    // Cleared first, so that a removal made by a destructor during the releases below can ask for
    // a purge of its own.
    needsPurge_ = false;
    std::size_t kept = 0;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        std::vector<Slot>& slots = entries_[e].slots;
        std::size_t live = 0;
        for (const Slot& slot : slots) {
            if (slot.removed) {
                releasing_.push_back(slot.action);
            } else {
                // Live slots slide down in order: with A, B, C and B removed, A stays at 0, C
                // moves to 1 and the tail from 2 is erased.
                slots[live++] = slot;
            }
        }
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(live), slots.end());
        if (slots.empty()) {
            // Queued behind its actions, so they are released before the target they point to.
            releasing_.push_back(entries_[e].target);
            continue;
        }
        // An entry already in its place is skipped, since moving a vector onto itself may lose its
        // contents.
        if (kept != e)
            entries_[kept] = std::move(entries_[e]);
        ++kept;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());

    // Releasing can destroy nodes and actions whose destructors call back in;
    // the tables are consistent by now, and an outer loop finishes the list.
    if (releasingActive_)
        return;
    releasingActive_ = true;
    // Indexed, with the size read each round, because a nested purge may append to the list and
    // reallocate it.
    for (std::size_t i = 0; i < releasing_.size(); ++i)
        releasing_[i]->release();
    releasing_.clear();
    releasingActive_ = false;
}

}  // namespace engine
