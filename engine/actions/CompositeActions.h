#pragma once

// Actions made of other actions. Inner actions are retained by their
// composite and driven through startWithTarget / update(t) / stop on the
// composite's target. An inner action runs on one composite at a time.

#include <vector>

#include "engine/actions/Action.h"

namespace engine {

/// Runs actions one after another; the duration is the sum of theirs. When a
/// step jumps past several of them, each still starts, ends (update(1)) and
/// stops in order, so an inner call-back runs exactly once.
class Sequence : public ActionInterval {
  public:
    /// One or more actions; an empty list or a null in it is logged and the
    /// nulls left out.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Sequence() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // end of each action, seconds from the start
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs actions together from the same start; the duration is the longest.
class Spawn : public ActionInterval {
  public:
    /// One or more actions; an empty list or a null in it is logged and the
    /// nulls left out.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Spawn() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

/// Runs an action times times in a row; the duration is times × its own.
class Repeat : public ActionInterval {
  public:
    /// Lasts no time and does nothing (logged) when action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Repeat() = default;
    bool init(FiniteTimeAction* action, unsigned times);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

/// Runs an interval action over and over until removed. The time a step runs
/// past the end of a cycle counts towards the next one, so cycles do not drift.
class RepeatForever : public Action {
  public:
    /// Does nothing for ever (logged) when action is null or lasts no time (it
    /// would never advance).
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

  private:
    RepeatForever() = default;
    bool init(ActionInterval* action);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
