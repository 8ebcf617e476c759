#pragma once

// Actions that do their work at once: call-backs and one-off changes of the
// node. Alone they finish in their first step; inside a sequence they run when
// the sequence reaches them.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// Calls a function. The variants with a target hold a reference on the target
/// from creation until the call-back is destroyed (the manager drops a finished
/// call-back in the frame it ran), so the call can never reach a freed object.
/// A holder that keeps the call-back and is also its target makes a cycle.
class CallFunc : public ActionInstant {
  public:
    /// An empty fn (a log line) calls nothing.
    static CallFunc* create(std::function<void()> fn);
    /// fn may use target freely: target stays alive as long as the call-back.
    static CallFunc* create(Ref* target, std::function<void()> fn);
    /// Calls (target->*method)(), target kept alive as above.
    template <class T>
    static CallFunc* create(T* target, void (T::*method)()) {
        return create(target, [target, method] { (target->*method)(); });
    }
    void update(float t) override;

  private:
    CallFunc() = default;
    bool init(Ref* target, std::function<void()> fn);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    RefPtr<Ref> callee_;
    std::function<void()> fn_;
};

/// Calls a function with the node the action runs on. Besides the target
/// reference of CallFunc, it holds a reference on that node from its start
/// until it stops, so the node argument is alive when the call is made.
class CallFuncN : public ActionInstant {
  public:
    /// An empty fn (a log line) calls nothing.
    static CallFuncN* create(std::function<void(Node*)> fn);
    /// fn may use target freely: target stays alive as long as the call-back.
    static CallFuncN* create(Ref* target, std::function<void(Node*)> fn);
    /// Calls (target->*method)(node), target kept alive as above.
    template <class T>
    static CallFuncN* create(T* target, void (T::*method)(Node*)) {
        return create(target, [target, method](Node* node) { (target->*method)(node); });
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    CallFuncN() = default;
    ~CallFuncN() override;
    bool init(Ref* target, std::function<void(Node*)> fn);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    RefPtr<Ref> callee_;
    RefPtr<Node> argument_;
    std::function<void(Node*)> fn_;
};

/// Removes the node from its parent with cleanup (its actions and schedules
/// stop). The manager keeps the node alive until this action's step is over.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    void update(float t) override;

  private:
    RemoveSelf() = default;
    bool init() { return true; }
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
};

/// Makes the node visible (Show) or invisible (Hide).
template <bool Visible>
class SetVisible : public ActionInstant {
  public:
    static SetVisible* create() { return createAutoreleased<SetVisible>(); }
    void update(float t) override;

  private:
    SetVisible() = default;
    bool init() { return true; }
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);
};
using Show = SetVisible<true>;
using Hide = SetVisible<false>;

/// Puts the node at a position (points).
class Place : public ActionInstant {
  public:
    static Place* create(Vec2 position);
    void update(float t) override;

  private:
    Place() = default;
    bool init(Vec2 position);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    Vec2 position_;
};

}  // namespace engine
