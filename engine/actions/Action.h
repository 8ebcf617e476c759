#pragma once

// Actions change a node over time. The action manager steps top-level actions
// with the frame time; composites (sequence, spawn, repeat) drive their inner
// actions through update(t) with t the inner action's own progress 0..1.

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Slack, in seconds, under which an interval counts as complete: frame times
/// are floats, and 60 steps of 1/60 s must finish a 1 s action, not leave a
/// sliver for a 61st frame.
constexpr double kActionTimeEpsilon = 1e-5;

/// Something a node does over time. The action manager steps every running
/// action once per frame (when the director is not paused).
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    /// Called when the action starts on a target; sets the target.
    virtual void startWithTarget(Node* target);
    /// Called once when the action finishes or is removed; clears the target.
    virtual void stop();
    /// Advances by dt seconds; the manager removes the action once isDone().
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    /// Applies the state at progress t (0: start, 1: end). Composites call this
    /// on their inner actions; an instant action does its work at any t.
    virtual void update(float t);

    /// The node the action runs on; null when it is not running.
    Node* getTarget() const { return target_; }
    /// The node the action was last started on, even after it stopped.
    Node* getOriginalTarget() const { return originalTarget_; }
    /// True between startWithTarget() and stop().
    bool isRunning() const { return target_ != nullptr; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;  // not retained: the action manager keeps the target alive
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }

  protected:
    float duration_ = 0;
};

/// An action spread over its duration. The first step after a start counts as
/// zero seconds (so an action started mid-frame does not jump ahead by that
/// frame's time); each step then calls update(clamp(elapsed / duration)).
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Seconds since the start; may pass the duration by the last step's excess.
    double getElapsed() const { return elapsed_; }

  protected:
    /// A negative duration counts as zero.
    bool initWithDuration(float duration);

  private:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

/// An action that does its work at once, in its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void step(float dt) override;
    bool isDone() const override { return true; }
};

}  // namespace engine
