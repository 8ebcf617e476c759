/*
 * Drives the director's action manager pass by pass and checks when actions start, step, stop and
 * let go of their target, including when they are added or removed in the middle of a pass. The
 * tests put actions on nodes, call step() and then read positions, counts or a Recorder's log. An
 * action's first pass counts as 0 s, so one lasting n frames needs n + 1 passes. Nodes come from
 * runningNode() where actions should advance at once, because those of a node that has not entered
 * stay paused.
 */
#include "engine/actions/ActionManager.h"

#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"

namespace engine::actiontest {
namespace {

using Log = std::vector<std::string>;

class ActionManagerTest : public ActionFixture {};

TEST_F(ActionManagerTest, KeepsATargetNobodyElseHoldsAliveUntilItsLastActionEnds) {
    bool alive = false;
    manager().addAction(MoveBy::create(0.5f, {10, 0}), Probe::create(&alive), false);
    // Draining drops the pool's reference to the probe, which leaves the manager as its only
    // owner.
    drain();
    step(30);  // the start frame and 29 more: 0.4833 s
    EXPECT_TRUE(alive);
    step(1);
    EXPECT_FALSE(alive);
}

TEST_F(ActionManagerTest, StopRunsOnceHoweverTheActionEnds) {
    const struct {
        const char* name;
        std::function<void(Node*, Action*)> end;
    } cases[] = {
        {"finishes", [](Node*, Action*) { step(100); }},
        {"removeAction", [](Node*, Action* a) { manager().removeAction(a); }},
        {"removeActionByTag", [](Node* n, Action*) { manager().removeActionByTag(7, n); }},
        {"removeAllActionsFromTarget",
         [](Node* n, Action*) { manager().removeAllActionsFromTarget(n); }},
        {"removeAllActions", [](Node*, Action*) { manager().removeAllActions(); }},
        {"node cleanup", [](Node* n, Action*) { n->cleanup(); }},
    };
    // Each way of ending gets a fresh node, log and action. The RefPtr keeps the action alive
    // after the manager drops it, so that isRunning() can still be asked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = runningNode();
        Log log;
        RefPtr<Recorder> action = Recorder::create(0.5f, &log);
        action->setTag(7);
        node->runAction(action);
        step(2);
        c.end(node, action);
        // Two more passes would show a second stop or a late update in the log.
        step(2);
        EXPECT_EQ(std::count(log.begin(), log.end(), "stop"), 1);
        EXPECT_EQ(log.back(), "stop");
        EXPECT_FALSE(action->isRunning());
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

// Removing the action being stepped must not stop it under its own feet: its
// stop comes once its update has returned.
TEST_F(ActionManagerTest, AnActionRemovedDuringItsOwnStepStopsAfterTheStep) {
    RefPtr<Node> node = runningNode();
    Log log;
    node->runAction(Recorder::create(1, &log, [&](Recorder* self) {
        // The first update comes at 0 s and is let through, so the removal falls inside the update
        // of the second pass.
        if (self->getElapsed() > 0) {
            node->stopAllActions();
            log.push_back("removed");
        }
    }));
    // The third pass must add nothing to the log, since the action is gone by then.
    step(3);
    EXPECT_EQ(log, (Log{"start", "update", "update", "removed", "stop"}));
}

TEST_F(ActionManagerTest, AnActionThatRemovesItsOwnTargetFromTheScene) {
    RefPtr<Node> parent = runningNode();
    bool alive = false;
    Probe* child = Probe::create(&alive);
    parent->addChild(child);
    bool aliveAfterRemoval = false;
    Log otherLog;
    // The call-back stands behind RemoveSelf in the same sequence: it must still run, on a node
    // that has lost its parent but is not destroyed yet.
    child->runAction(Sequence::create(
        {DelayTime::create(0.1f), RemoveSelf::create(),
         CallFuncN::create([&](Node* n) { aliveAfterRemoval = alive && !n->getParent(); })}));
    child->runAction(Recorder::create(1, &otherLog));
    // From here on the test holds no reference to the child, so it can die as soon as the scene
    // and the manager let go of it.
    drain();

    step(7);  // 0.1 s after the start frame
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_FALSE(alive);
    // The second action was stopped by the cleanup before its turn in that pass.
    EXPECT_EQ(std::count(otherLog.begin(), otherLog.end(), "update"), 6);
    EXPECT_EQ(otherLog.back(), "stop");
}

TEST_F(ActionManagerTest, ActionsAddedDuringAPassAreStartedAndSteppedInIt) {
    RefPtr<Node> node = runningNode();
    RefPtr<Node> other = Node::create();
    other->onEnter();
    Log laterLog;
    Recorder* later = Recorder::create(1, &laterLog);
    std::vector<RefPtr<Node>> crowd;
    // This call-back runs first in the pass, so everything it adds, and the removal of later,
    // happens while the manager is walking its tables.
    node->runAction(CallFunc::create([&] {
        node->runAction(MoveBy::create(1, {60, 0}));
        node->stopAction(later);
        // Enough new targets and actions to move every table the pass walks.
        for (int i = 0; i < 200; ++i) {
            crowd.push_back(runningNode());
            crowd.back()->runAction(MoveBy::create(1, {1, 0}));
            node->runAction(DelayTime::create(1));
        }
        other->runAction(MoveTo::create(1, {0, 30}));
    }));
    node->runAction(later);

    step(1);
    // The start comes from adding the action; it is stopped before its turn in the pass, so no
    // update is logged.
    EXPECT_EQ(laterLog, (Log{"start", "stop"}));
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));  // first step of a new action counts as 0 s
    // One MoveBy and 200 delays are left; the call-back has finished and later was removed.
    EXPECT_EQ(node->numberOfRunningActions(), 201u);
    // 60 passes are enough for 1 s only because the new actions had their 0 s step in the pass
    // that added them. Had they waited for the next one, they would end one pass later.
    step(60);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(other->getPosition(), Vec2(0, 30));
    EXPECT_EQ(crowd.back()->getPosition(), Vec2(1, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, APausedTargetKeepsItsElapsedTime) {
    const struct {
        const char* name;
        void (*pause)(Node*);
        void (*resume)(Node*);
    } cases[] = {
        {"manager", [](Node* n) { manager().pauseTarget(n); },
         [](Node* n) { manager().resumeTarget(n); }},
        {"node", [](Node* n) { n->pauseSchedulerAndActions(); },
         [](Node* n) { n->resumeSchedulerAndActions(); }},
        {"exit and enter", [](Node* n) { n->onExit(); }, [](Node* n) { n->onEnter(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = runningNode();
        node->runAction(MoveBy::create(1, {60, 0}));
        // The start pass and 30 frames make 0.5 s, half of the way to 60.
        step(31);
        EXPECT_FLOAT_EQ(node->getPosition().x, 30);
        c.pause(node);
        EXPECT_TRUE(manager().isTargetPaused(node));
        // These 45 passes are 0.75 s, more than the action has left, so it would finish here if
        // paused time counted.
        step(45);
        EXPECT_FLOAT_EQ(node->getPosition().x, 30);
        c.resume(node);
        step(30);
        EXPECT_EQ(node->getPosition().x, 60);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionManagerTest, ANodeOutsideTheRunningSceneStartsActingWhenItEnters) {
    RefPtr<Node> node = Node::create();
    node->runAction(MoveBy::create(1, {60, 0}));
    // 100 passes would be plenty for the 1 s move. Not even the start pass is used up before the
    // node enters, which is why 61 are needed afterwards.
    step(100);
    EXPECT_EQ(node->getPosition().x, 0);
    node->onEnter();
    step(61);
    EXPECT_EQ(node->getPosition().x, 60);
}

TEST_F(ActionManagerTest, TagsFindAndRemoveTheFirstMatchingAction) {
    RefPtr<Node> node = runningNode();
    Action* a = node->runAction(DelayTime::create(1));
    Action* b = node->runAction(DelayTime::create(1));
    Action* c = node->runAction(DelayTime::create(1));
    a->setTag(1);
    b->setTag(2);
    c->setTag(2);
    // b and c share tag 2, and the one added first is found. Once b is removed, the same tag leads
    // to c.
    EXPECT_EQ(node->getActionByTag(2), b);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    node->stopActionByTag(2);
    EXPECT_EQ(node->getActionByTag(2), c);
    EXPECT_EQ(node->getActionByTag(1), a);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    node->stopActionByTag(3);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
}

TEST_F(ActionManagerTest, RefusesWhatItCannotRun) {
    RefPtr<Node> node = runningNode();
    RefPtr<Node> other = runningNode();
    RefPtr<Action> running = DelayTime::create(1);
    node->runAction(running);
    RefPtr<FiniteTimeAction> inner = DelayTime::create(1);
    other->runAction(Sequence::create({inner, DelayTime::create(1)}));
    step(1);  // the sequence starts its first action in its first step

    // Five additions follow, with one log line each: an action already on this node, the same one
    // for another node, one that runs inside a sequence, a null action and a null target.
    LogCapture capture;
    manager().addAction(running, node, false);
    manager().addAction(running, other, false);
    manager().addAction(inner, node, false);
    manager().addAction(nullptr, node, false);
    manager().addAction(DelayTime::create(1), nullptr, false);
    EXPECT_EQ(capture.lines().size(), 5u);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_EQ(other->numberOfRunningActions(), 1u);
    // The refused addition to other must not have redirected the action to that node.
    EXPECT_EQ(running->getTarget(), node.get());
}

}  // namespace
}  // namespace engine::actiontest
