#pragma once

// Helpers shared by the action tests: a node that reports its own death, an
// action that records what the manager does with it, and a fixture that
// steps the director's action manager directly.

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

namespace engine::actiontest {

/// A node that clears *alive when it is destroyed and counts calls of
/// touch() in *touches (both outlive it).
class Probe : public Node {
  public:
    static Probe* create(bool* alive, int* touches = nullptr) {
        auto* probe = new Probe(alive, touches);
        probe->autorelease();
        return probe;
    }
    void touch() {
        if (touches_)
            ++*touches_;
    }

  private:
    Probe(bool* alive, int* touches) : alive_(alive), touches_(touches) { *alive_ = true; }
    ~Probe() override { *alive_ = false; }

    bool* alive_;
    int* touches_;
};

/// An interval action that appends "start", "update", "stop" to a log and
/// runs an optional hook inside each update.
class Recorder : public ActionInterval {
  public:
    static Recorder* create(float duration, std::vector<std::string>* log,
                            std::function<void(Recorder*)> hook = {}) {
        auto* r = new Recorder();
        r->initWithDuration(duration);
        r->log_ = log;
        r->hook_ = std::move(hook);
        r->autorelease();
        return r;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        log_->push_back("start");
    }
    void update(float) override {
        log_->push_back("update");
        if (hook_)
            hook_(this);
    }
    void stop() override {
        log_->push_back("stop");
        ActionInterval::stop();
    }

  private:
    Recorder() = default;

    std::vector<std::string>* log_ = nullptr;
    std::function<void(Recorder*)> hook_;
};

class ActionFixture : public EngineTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    static ActionManager& manager() { return *director()->getActionManager(); }
    /// n action passes of dt seconds each (scheduler and drawing left out).
    static void step(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            manager().update(dt);
    }
    static void drain() { AutoreleasePool::instance().drain(); }
    /// A node that behaves as if it were in the running scene.
    static RefPtr<Node> runningNode() {
        RefPtr<Node> node = Node::create();
        node->onEnter();
        return node;
    }
};

}  // namespace engine::actiontest
