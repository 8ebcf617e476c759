// A scene made on a context of its own: stepped only by its owner until the
// director shows it, then stepped and fed by the director's frames.

#include <gtest/gtest.h>

#include "engine/runtime/KeyDispatcher.h"
#include "engine/runtime/StandbyContext.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using StandbyContextTest = EngineTest;

// Counts its steps and the keys it gets; at step makeAt it makes a child.
class Counter : public Node, public KeyHandler {
  public:
    static Counter* create() {
        auto* n = createAutoreleased<Counter>();
        n->scheduleUpdate();
        return n;
    }
    void onEnter() override {
        Node::onEnter();
        getContext().keyDispatcher->addHandler(this, 0, this);
    }
    void onExit() override {
        getContext().keyDispatcher->removeHandler(this);
        Node::onExit();
    }
    void update(float) override {
        if (++steps == makeAt) {
            made = Node::create();
            addChild(made);
        }
    }
    bool keyPressed(Key, bool) override {
        ++keys;
        return true;
    }
    int steps = 0;
    int keys = 0;
    int makeAt = -1;
    Node* made = nullptr;
};

void pressSpace() {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = Key::Space;
    Director::getInstance()->queueEvent(e);
}

}  // namespace

TEST_F(StandbyContextTest, ItsSceneStepsAndTakesKeysOnlyOnceShownAndWhatItMakesJoinsIt) {
    Director::getInstance()->runWithScene(Scene::create());
    frames(1);
    StandbyContext& standby = StandbyContext::acquire();
    RefPtr<Scene> scene;
    Counter* counter = nullptr;
    {
        const CurrentContext current(standby.context());
        scene = RefPtr<Scene>(Scene::create());
        counter = Counter::create();
        scene->addChild(counter);
    }
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    counter->makeAt = 3;
    for (int i = 0; i < 5; ++i)
        standby.step();
    EXPECT_EQ(counter->steps, 5);
    ASSERT_NE(counter->made, nullptr);
    EXPECT_EQ(&counter->made->getContext(), &standby.context()) << "made in its own step";

    pressSpace();
    frames(3);
    EXPECT_EQ(counter->steps, 5) << "the director's frames do not step it";
    EXPECT_EQ(counter->keys, 0) << "nor feed it";
    EXPECT_TRUE(standby.context().stepsUnseen);

    Director::getInstance()->replaceScene(scene.get());
    frames(1);
    const int shownAt = counter->steps;
    counter->makeAt = shownAt + 2;
    frames(3);
    EXPECT_EQ(counter->steps, shownAt + 3) << "shown, the director steps it";
    EXPECT_EQ(&counter->made->getContext(), &standby.context())
        << "made in a step the director ran";
    EXPECT_FALSE(standby.context().stepsUnseen);
    pressSpace();
    frames(1);
    EXPECT_EQ(counter->keys, 1) << "shown, it takes the keys";
    EXPECT_NE(&StandbyContext::acquire(), &standby) << "its nodes live: not handed out";

    Director::getInstance()->replaceScene(Scene::create());
    counter = nullptr;
    scene.reset();
    frames(2);
    EXPECT_EQ(standby.context().liveNodes, 0u) << "once its nodes are gone it can be reused";
}
