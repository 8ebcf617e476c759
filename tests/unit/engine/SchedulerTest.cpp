/*
 * Drives the scheduler through whole director frames and checks when node callbacks run: by
 * priority, by interval, while a scene is covered, while the director is paused, and when
 * callbacks change the schedule themselves. Recording nodes append their names to a journal owned
 * by the test, and its content is compared after a known number of frames. Scene changes take
 * effect at the end of a frame, so the tests run one before they start counting. Time steps are
 * 1/60 s unless a frame is given another.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/Scheduler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Records every call it gets into a shared journal.
class Recorder : public Node {
  public:
    // The journal is only borrowed. It must be set before the first callback and outlive every one
    // of them.
    static Recorder* create(std::vector<std::string>* journal, std::string name) {
        auto* r = createAutoreleased<Recorder>();
        r->journal_ = journal;
        r->name_ = std::move(name);
        return r;
    }
    void update(float) override { journal_->push_back(name_); }
    void tick(float) { journal_->push_back(name_ + ".tick"); }
    void once(float) { journal_->push_back(name_ + ".once"); }

  private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

}  // namespace

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfScheduling) {
    std::vector<std::string> journal;
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    frames(1);
    const std::pair<const char*, int> nodes[] = {
        {"vehicle", 10}, {"game", 2}, {"hud", 1}, {"background", 0}, {"game2", 2}};
    for (auto [name, priority] : nodes) {
        auto* r = Recorder::create(&journal, name);
        scene->addChild(r);
        r->scheduleUpdateWithPriority(priority);
    }
    frames(1);
    // Lower priorities run first, whatever the order of scheduling. The two nodes with priority 2
    // keep the order in which they were scheduled.
    EXPECT_EQ(journal, (std::vector<std::string>{"background", "hud", "game", "game2", "vehicle"}));
}

TEST_F(SchedulerTest, IntervalCallbacksFireOnTimeAndStopAfterTheirRepeats) {
    std::vector<std::string> journal;
    auto* scene = Scene::create();
    auto* r = Recorder::create(&journal, "r");
    scene->addChild(r);
    director()->runWithScene(scene);
    frames(1);
    // The last argument counts repeats after the first call, so 2 makes three calls, at 0.5, 1.0
    // and 1.5 s.
    r->schedule(&Recorder::tick, 0.5f, 2);  // three calls in all
    r->scheduleOnce(&Recorder::once, 0.25f);
    std::vector<int> tickFrames;
    for (int f = 1; f <= 120; ++f) {
        // Only entries added in this round are looked at, which ties each call to its round f. At
        // 0.05 s a round, 0.25 s falls in round 5 and 0.5 s in round 10.
        const std::size_t before = journal.size();
        frames(3);  // 0.05 s in steps of 1/60 s
        for (std::size_t i = before; i < journal.size(); ++i) {
            if (journal[i] == "r.tick")
                tickFrames.push_back(f);
            if (journal[i] == "r.once") {
                EXPECT_EQ(f, 5);
            }
        }
    }
    EXPECT_EQ(tickFrames, (std::vector<int>{10, 20, 30}));
    // After its last repeat the callback is gone from the schedule without being unscheduled by
    // hand.
    EXPECT_FALSE(r->isScheduled(&Recorder::tick));
}

TEST_F(SchedulerTest, ACoveredSceneIsPausedAndResumesWhereItWas) {
    std::vector<std::string> journal;
    auto* below = Scene::create();
    auto* r = Recorder::create(&journal, "r");
    below->addChild(r);
    r->scheduleUpdate();
    r->schedule(&Recorder::tick, 1.0f);
    director()->runWithScene(below);
    frames(1, 0.0f);  // enters at the end of this frame
    // These 53 frames and the one that carries the push make 54 steps of 1/60 s, which is the 0.9
    // s.
    frames(53);
    director()->pushScene(Scene::create());
    frames(1);  // the push happens at the end of this frame: 0.9 s run in all
    journal.clear();
    frames(60);
    EXPECT_TRUE(journal.empty());
    director()->popScene();
    // Brings the scene back with a step of zero, so the frame that does the pop adds nothing to
    // the timer.
    frames(1, 0.0f);
    journal.clear();
    // 0.9 seconds were run before the cover; 0.1 more fires the tick (steps
    // of 1/60 s add up in floats: the sixth or the seventh).
    frames(5);
    // Counts the ticks alone, since the journal also receives an entry from every per-frame
    // update.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.tick"), 0);
    frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.tick"), 1);
}

TEST_F(SchedulerTest, UpdatesMayScheduleAndUnscheduleDuringAPass) {
    struct Chain : Node {
        Node* other = nullptr;
        int calls = 0;
        void update(float) override {
            ++calls;
            if (other) {
                // Changes the schedule in the middle of a pass: the other node is added with a
                // priority ahead of this one, and this node then takes itself out while it is
                // being called.
                other->scheduleUpdateWithPriority(-5);
                unscheduleUpdate();
            }
        }
    };
    auto* scene = Scene::create();
    auto* a = createAutoreleased<Chain>();
    auto* b = createAutoreleased<Chain>();
    a->other = b;
    scene->addChild(a);
    scene->addChild(b);
    director()->runWithScene(scene);
    frames(1);
    a->scheduleUpdate();
    frames(1);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 0);  // joins from the next frame
    frames(2);
    EXPECT_EQ(a->calls, 1);
    // One call for each of the two frames after it was scheduled. The first node stays at its
    // single call.
    EXPECT_EQ(b->calls, 2);
}

TEST_F(SchedulerTest, DirectorPauseStopsUpdatesButNotDrawing) {
    std::vector<std::string> journal;
    auto* scene = Scene::create();
    auto* r = Recorder::create(&journal, "r");
    scene->addChild(r);
    r->scheduleUpdate();
    director()->runWithScene(scene);
    frames(1);
    director()->pause();
    journal.clear();
    const auto drawnBefore = director()->getTotalFrames();
    frames(5);
    EXPECT_TRUE(journal.empty());
    // Frames are still counted one by one during the pause, although no update reaches the node.
    EXPECT_EQ(director()->getTotalFrames(), drawnBefore + 5);
    director()->resume();
    frames(1);
    // One frame gives one update: the five paused frames are not made up for.
    EXPECT_EQ(journal.size(), 1u);
}
