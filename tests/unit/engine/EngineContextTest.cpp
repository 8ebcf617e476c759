#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/EngineContext.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Counter : public Node {
  public:
    static Counter* create() { return createAutoreleased<Counter>(); }
    void update(float) override { ++updates; }
    int updates = 0;
};

// The director's context, but for the steps and the design size: a run
// driven apart from the frame's, as the ghost's is.
struct ContextApart {
    explicit ContextApart(EngineContext frame) : context(frame) {
        context.scheduler = &scheduler;
        context.actionManager = &actions;
        context.winSize = {200, 100};
    }
    Scheduler scheduler;
    ActionManager actions;
    EngineContext context;
};

}  // namespace

using EngineContextTest = EngineTest;

// A node keeps the context it was made under after that context stops being
// current: its schedules and actions step with that context's subsystems and
// never with the frame's, and the frame's nodes never with that context's.
TEST_F(EngineContextTest, ANodeStepsOnTheContextItWasMadeUnder) {
    ContextApart apart(director()->getContext());
    RefPtr<Counter> driven;
    RefPtr<Scene> scene;
    {
        const CurrentContext current(apart.context);
        driven = Counter::create();
        scene = Scene::create();
    }
    RefPtr<Counter> shown(Counter::create());
    auto* running = Scene::create();
    running->addChild(shown);
    director()->runWithScene(running);
    frames(1);

    EXPECT_EQ(scene->getContentSize(), Size(200, 100));
    EXPECT_EQ(running->getContentSize(), Size(480, 320));
    driven->onEnter();
    for (Counter* node : {driven.get(), shown.get()}) {
        node->scheduleUpdate();
        node->runAction(MoveBy::create(1, {60, 0}));
    }
    frames(30);
    EXPECT_EQ(shown->updates, 30);
    EXPECT_GT(shown->getPosition().x, 0);
    EXPECT_EQ(driven->updates, 0);
    EXPECT_EQ(driven->getPosition().x, 0);

    // Past the move's second.
    for (int i = 0; i < 90; ++i) {
        apart.scheduler.update(1.0f / 60);
        apart.actions.update(1.0f / 60);
    }
    EXPECT_EQ(driven->updates, 90);
    EXPECT_NEAR(driven->getPosition().x, 60, 1e-3);
    EXPECT_EQ(shown->updates, 30);

    driven->onExit();
    driven->cleanup();
}
