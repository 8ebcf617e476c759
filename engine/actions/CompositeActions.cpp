/*
 * Builds actions out of other actions. Sequence, Spawn and Repeat turn their own progress into
 * seconds and then into the local progress of each inner action, while RepeatForever passes frame
 * time to its inner action's step(). The composites start and stop the inner actions themselves
 * and track which are running, so an early stop() reaches only those. Starting a composite resets
 * that record, which makes it reusable.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Keeps the actions of a list, retained, leaving out the nulls; a list with no
// action or with a null is reported.
void keepRunnable(const std::vector<FiniteTimeAction*>& actions, const char* what,
                  std::vector<RefPtr<FiniteTimeAction>>& kept) {
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end())
        log("%s: needs one or more actions and no null", what);
    for (FiniteTimeAction* action : actions) {
        if (action)
            kept.emplace_back(action);
    }
}

// Progress of an action of the given duration at `now` seconds from its start.
float progressAt(double now, double duration) {
    // Tested before the division, so an action of zero duration gives 1 as soon as its start is
    // reached. A 1 s action gives 1 at 0.999995 s already.
    if (now + kActionTimeEpsilon >= duration)
        return 1;
    return static_cast<float>(std::clamp(now / duration, 0.0, 1.0));
}

// One step of the inner action a sequence or repeat is running: started on
// target if it is not running yet, moved to local progress, and stopped once it
// is there; true when it ended.
bool stepInner(FiniteTimeAction& action, Node* target, bool& running, float local) {
    if (!running) {
        action.startWithTarget(target);
        running = true;
    }
    action.update(local);
    if (local < 1)
        return false;
    action.stop();
    // The flag belongs to the caller; clearing it makes the next call start the following action,
    // or the same one again in a repeat.
    running = false;
    return true;
}

}  // namespace

// --- Sequence ---------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    keepRunnable(actions, "Sequence", actions_);
    double end = 0;
    for (const RefPtr<FiniteTimeAction>& action : actions_) {
        end += action->getDuration();
        // Running sums: durations 1, 0 and 2 give ends 1, 1 and 3.
        ends_.push_back(end);
    }
    return initWithDuration(static_cast<float>(end));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    // A list left with no actions has no last end to read below.
    if (actions_.empty())
        return;
    // duration_ is the sum rounded to float, so the end is taken from the exact sum; otherwise the
    // last action might fall short of 1.
    const double now = t >= 1 ? ends_.back() : t * static_cast<double>(duration_);
    // With durations 1, 0 and 2, a first update at t = 0.5 means 1.5 s: the first two actions
    // start, get 1 and stop, and the third, which begins at 1 s, gets 0.25 and ends the loop.
    while (current_ < actions_.size()) {
        FiniteTimeAction& action = *actions_[current_];
        const double begin = ends_[current_] - action.getDuration();
        if (!stepInner(action, target_, currentStarted_,
                       progressAt(now - begin, action.getDuration())))
            return;
        ++current_;
    }
}

void Sequence::stop() {
    // After a full run current_ is past the end, so only a sequence cut short has an inner action
    // to stop.
    if (current_ < actions_.size() && currentStarted_)
        actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// --- Spawn ------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    keepRunnable(actions, "Spawn", actions_);
    float longest = 0;
    for (const RefPtr<FiniteTimeAction>& action : actions_)
        longest = std::max(longest, action->getDuration());
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (auto& action : actions_)
        action->startWithTarget(target);
}

void Spawn::update(float t) {
    const double now = t * static_cast<double>(duration_);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // A finished action has been stopped and must not be updated again; an instant one would
        // repeat its work.
        if (finished_[i])
            continue;
        // At the end every remaining action gets exactly 1, whatever the rounding. Before that,
        // durations 1 and 2 at t = 0.5 give 1 and 0.5, so the shorter one is stopped halfway.
        const float local = t >= 1 ? 1 : progressAt(now, actions_[i]->getDuration());
        actions_[i]->update(local);
        if (local < 1)
            continue;
        finished_[i] = true;
        actions_[i]->stop();
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i])
            actions_[i]->stop();
        // Marked even on an early stop, so a second stop() does not reach the inner actions again.
        finished_[i] = true;
    }
    ActionInterval::stop();
}

// --- Repeat -----------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: needs an action; it does nothing");
        // Keeps inner_ non-null, which update() and stop() rely on; the total duration stays zero.
        action = DelayTime::create(0);
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::update(float t) {
    const double cycle = inner_->getDuration();
    const double now = t * static_cast<double>(duration_);
    while (completed_ < times_) {
        // With a cycle of 1 s run three times, t = 0.5 is 1.5 s: the first run gets 1 and ends,
        // the second gets 0.5. At t = 1 all runs still due are completed in this one call.
        const float local = t >= 1 ? 1 : progressAt(now - completed_ * cycle, cycle);
        if (!stepInner(*inner_, target_, innerRunning_, local))
            return;
        ++completed_;
    }
}

void Repeat::stop() {
    if (innerRunning_)
        inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

// --- RepeatForever ----------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action || action->getDuration() <= 0) {
        log("RepeatForever: needs an action that lasts some time; it does nothing");
        // A delay with a real duration keeps inner_ valid and lets step() cycle without any
        // effect.
        action = DelayTime::create(1);
    }
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // If a 1 s action has reached 2.3 s, the first round carries over 1.3 s, the second 0.3 s, and
    // the loop ends with the new cycle at 0.3 s.
    while (inner_->isDone()) {
        // isDone() accepts an elapsed time slightly short of the duration, so the difference can
        // be negative and is raised to zero.
        const double leftover = std::max(0.0, inner_->getElapsed() - inner_->getDuration());
        inner_->stop();
        inner_->startWithTarget(target_);
        // The restart's first step counts as zero; the leftover follows it.
        inner_->step(0);
        if (leftover <= 0)
            break;
        inner_->step(static_cast<float>(leftover));
    }
}

void RepeatForever::stop() {
    if (inner_->isRunning())
        inner_->stop();
    Action::stop();
}

}  // namespace engine
