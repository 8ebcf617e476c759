/*
 * Checks what the engine's actions do to a node by feeding the action manager chosen time steps
 * through step() and reading the node, or a list filled by call-backs. The first pass of a new
 * action counts as 0 s whatever its dt, so the tests spend one pass on it before they count time:
 * 1 s takes 61 passes of 1/60 s. Many tests walk a table of cases, each with a fresh node, so that
 * no case starts from what another left.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Follow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Sprite.h"

namespace engine::actiontest {
namespace {

using Calls = std::vector<std::string>;

class ActionsTest : public ActionFixture {};

// --- timing -------------------------------------------------------------------------

TEST_F(ActionsTest, IntervalActionsPassHalfwayAndEndExactlyOnTheirValue) {
    using Read = Vec2 (*)(const Node&);
    // The readers put every property into a Vec2, so that one table can compare them all; single
    // values go into x and leave y at 0.
    const Read position = [](const Node& n) { return n.getPosition(); };
    const Read scale = [](const Node& n) { return Vec2(n.getScaleX(), n.getScaleY()); };
    const Read rotation = [](const Node& n) { return Vec2(n.getRotation(), 0); };
    const Read opacity = [](const Node& n) { return Vec2(n.getOpacity(), 0); };
    const struct {
        const char* name;
        FiniteTimeAction* (*make)();
        Read read;
        Vec2 half, end;
    } cases[] = {
        {"MoveBy",
         []() -> FiniteTimeAction* {
             return MoveBy::create(1, {60, -30});
         },
         position,
         {40, 5},
         {70, -10}},
        {"MoveTo",
         []() -> FiniteTimeAction* {
             return MoveTo::create(1, {100, 0});
         },
         position,
         {55, 10},
         {100, 0}},
        {"ScaleTo",
         []() -> FiniteTimeAction* { return ScaleTo::create(1, 2, 0.5f); },
         scale,
         {1.75f, 1},
         {2, 0.5f}},
        {"ScaleBy",
         []() -> FiniteTimeAction* { return ScaleBy::create(1, 2); },
         scale,
         {2.25f, 2.25f},
         {3, 3}},
        {"RotateBy",
         []() -> FiniteTimeAction* { return RotateBy::create(1, 90); },
         rotation,
         {55, 0},
         {100, 0}},
        // 10° to 350° goes the short way, backwards through 0.
        {"RotateTo",
         []() -> FiniteTimeAction* { return RotateTo::create(1, 350); },
         rotation,
         {0, 0},
         {-10, 0}},
        {"FadeOut",
         []() -> FiniteTimeAction* { return FadeOut::create(1); },
         opacity,
         {100, 0},
         {0, 0}},
        {"FadeTo",
         []() -> FiniteTimeAction* { return FadeTo::create(1, 100); },
         opacity,
         {150, 0},
         {100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = runningNode();
        // The expected values build on this start, which differs from the targets so that relative
        // and absolute actions can be told apart: ScaleBy 2 takes 1.5 to 3, while ScaleTo 2 ends
        // at 2.
        node->setPosition(10, 20);
        node->setScale(1.5f);
        node->setRotation(10);
        node->setOpacity(200);
        node->runAction(c.make());
        step(31);  // the start frame counts as 0 s, then 30 frames: 0.5 s
        const Vec2 half = c.read(*node);
        EXPECT_NEAR(half.x, c.half.x, 1e-3f);
        EXPECT_NEAR(half.y, c.half.y, 1e-3f);
        // That makes 60 passes, or 59/60 s, so the action must still be there; the next pass
        // reaches 1 s.
        step(29);
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
        step(1);
        // Halfway a small rounding error is allowed, but the end value must be met exactly.
        EXPECT_EQ(c.read(*node), c.end);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

// Frame times are floats that rarely add up to the duration: the action must
// still end on the frame where the time is reached, never one later.
TEST_F(ActionsTest, AnActionEndsOnTheFrameItsDurationIsReached) {
    const struct {
        float duration;
        float dt;
        int frames;
    } cases[] = {
        {1, 1.0f / 60, 60}, {1, 1.0f / 30, 30}, {1.5f, 0.1f, 15},
        {7, 0.7f, 10},      {2, 1.0f / 3, 6},   {10, 1.0f / 60, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.duration << " s in steps of " << c.dt);
        RefPtr<Node> node = runningNode();
        node->runAction(MoveBy::create(c.duration, {12, -8}));
        // The start pass gets the same dt and still counts as 0 s. For 7 s in steps of 0.7 s this
        // is 1 pass, then 9 that must leave the action running, then the tenth that must end it.
        step(1, c.dt);
        step(c.frames - 1, c.dt);
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
        step(1, c.dt);
        EXPECT_EQ(node->getPosition(), Vec2(12, -8));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, CompositeDurations) {
    // Instant actions add nothing to a sequence: 0.5 + 1 + 0 + 0.25 is 1.75. In the nested case
    // the spawn lasts 3 s, the longer of 1 and 3, and the repeat 3 times 0.5 s, together 4.5.
    const struct {
        const char* name;
        FiniteTimeAction* action;
        float duration;
    } cases[] = {
        {"sequence adds up",
         Sequence::create({DelayTime::create(0.5f), MoveBy::create(1, {}), CallFunc::create([] {}),
                           ScaleTo::create(0.25f, 2)}),
         1.75f},
        {"spawn takes the longest",
         Spawn::create({DelayTime::create(0.5f), ScaleTo::create(2, 1), FadeOut::create(0.25f)}),
         2},
        {"repeat multiplies", Repeat::create(DelayTime::create(0.25f), 4), 1},
        {"nested",
         Sequence::create({Spawn::create({DelayTime::create(1), DelayTime::create(3)}),
                           Repeat::create(DelayTime::create(0.5f), 3)}),
         4.5f},
        {"instants only", Sequence::create({CallFunc::create([] {}), Show::create()}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.action, nullptr);
        EXPECT_FLOAT_EQ(c.action->getDuration(), c.duration);
    }
}

TEST_F(ActionsTest, WhatCannotRunIsReportedAndMadeANoOp) {
    // The capture must stand before the table, because the reports are logged while the actions in
    // it are being created.
    LogCapture capture;
    const struct {
        const char* name;
        Action* made;
        bool ends;  // a finite action ends in the first step
    } cases[] = {
        {"empty sequence", Sequence::create({}), true},
        {"null in a sequence", Sequence::create({MoveBy::create(0, {5, 0}), nullptr}), true},
        {"empty spawn", Spawn::create({}), true},
        {"repeat of nothing", Repeat::create(nullptr, 2), true},
        {"repeat forever of nothing", RepeatForever::create(nullptr), false},
        // It would never advance: every step would loop for ever.
        {"repeat forever of no time",
         RepeatForever::create(Sequence::create({DelayTime::create(0), CallFunc::create([] {})})),
         false},
        {"call-back without a function", CallFunc::create(std::function<void()>()), true},
        {"node call-back without a function", CallFuncN::create(std::function<void(Node*)>()),
         true},
        {"animate without animation", Animate::create(nullptr), true},
        {"animate of an animation without frames", Animate::create(Animation::create({}, 0.1f)),
         true},
        {"follow nothing", Follow::create(nullptr), true},
    };
    // Each row is reported once, at creation, so there are as many log lines as rows.
    EXPECT_EQ(capture.lines().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.made, nullptr);
        RefPtr<Node> node = runningNode();
        node->setPosition(1, 2);
        node->runAction(c.made);
        // Three passes are more than a finite no-op needs, while the two endless ones are still
        // running afterwards.
        step(3);
        EXPECT_EQ(c.made->isDone(), c.ends);
        // Only the null left out of the sequence is missing; what remains still runs.
        const Vec2 moved = std::string(c.name) == "null in a sequence" ? Vec2(6, 2) : Vec2(1, 2);
        // The surviving move takes no time and shifts the node by 5, from (1, 2) to (6, 2).
        EXPECT_EQ(node->getPosition(), moved);
        // The endless no-ops have to be taken off by hand, as they would stay on the node.
        node->stopAllActions();
    }
}

// --- sequences ----------------------------------------------------------------------

TEST_F(ActionsTest, SequenceFiresItsCallbacksOnTheirFrames) {
    RefPtr<Node> node = runningNode();
    int frame = 0;
    std::vector<int> fired;
    // The call-back reads frame when it runs, not when it is made, so the list holds the number of
    // the pass in which each one fired.
    auto mark = [&] { return CallFunc::create([&] { fired.push_back(frame); }); };
    node->runAction(
        Sequence::create({mark(), DelayTime::create(0.5f), mark(), DelayTime::create(0.25f), mark(),
                          DelayTime::create(1.5f), mark()}));
    for (frame = 0; frame <= 200; ++frame)
        step(1);
    // Pass 0 is the 0 s step, so the pass number equals the frames elapsed: 0.5 s is 30, another
    // 0.25 s makes 45 and another 1.5 s makes 135. The instant actions in between must not cost a
    // frame.
    EXPECT_EQ(fired, (std::vector<int>{0, 30, 45, 135}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceRunsEachInnerActionOnceWhenAStepJumpsPastIt) {
    // The sequence lasts 0.75 s in pieces of 0.25 s. Steps of 0.3 s cross the boundaries unevenly,
    // and those of 1 s and 10 s jump over the whole sequence at once.
    for (float dt : {1.0f / 60, 0.3f, 1.0f, 10.0f}) {
        SCOPED_TRACE(dt);
        RefPtr<Node> node = runningNode();
        Calls calls;
        auto call = [&](const char* name) {
            // name is captured by value because the parameter is gone when the call-back runs;
            // calls outlives the action and can be a reference.
            return CallFunc::create([&calls, name] { calls.push_back(name); });
        };
        node->runAction(
            Sequence::create({DelayTime::create(0.25f), call("a"), DelayTime::create(0.25f),
                              call("b"), MoveBy::create(0.25f, {10, 0}), call("c")}));
        // 100 passes go far beyond the end, so a call-back that fired twice would show in the
        // list.
        step(100, dt);
        EXPECT_EQ(calls, (Calls{"a", "b", "c"}));
        EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    }
}

TEST_F(ActionsTest, SpawnRunsActionsTogetherUntilTheLongestEnds) {
    RefPtr<Node> node = runningNode();
    node->runAction(Spawn::create({MoveBy::create(0.5f, {10, 0}), ScaleTo::create(1, 2)}));
    step(1, 0.25f);
    // Now at 0.5 s: the move has just ended and the scale is halfway from 1 to 2.
    step(2, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
    // At 0.75 s the finished move must leave the position alone while the spawn waits for the
    // scale.
    step(1, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// A label that grows while it fades out, then takes itself off its layer.
TEST_F(ActionsTest, AFadingLabelRemovesItselfAtTheEndOfItsSpawn) {
    RefPtr<Node> layer = runningNode();
    bool alive = false;
    Probe* label = Probe::create(&alive);
    layer->addChild(label);
    label->runAction(
        Spawn::create({ScaleTo::create(0.4f, 1.2f),
                       Sequence::create({FadeOut::create(0.4f), RemoveSelf::create()})}));
    // After this the test no longer keeps the label alive, so its removal from the layer can
    // destroy it.
    drain();
    step(1, 0.1f);
    // At 0.2 of 0.4 s the scale is halfway from 1 to 1.2, and the opacity halfway from 255 to 0,
    // about 128.
    step(2, 0.1f);
    EXPECT_FLOAT_EQ(label->getScale(), 1.1f);
    EXPECT_NEAR(label->getOpacity(), 128, 1);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    // At 0.4 s the label is removed from within its own spawn, in the same pass in which the
    // scaling ends.
    step(2, 0.1f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // Only the flag may be read here, as label points to a destroyed node.
    EXPECT_FALSE(alive);
}

TEST_F(ActionsTest, RepeatRunsItsActionNTimesEvenInOneStep) {
    for (float dt : {1.0f / 60, 10.0f}) {
        SCOPED_TRACE(dt);
        RefPtr<Node> node = runningNode();
        int calls = 0;
        node->runAction(Repeat::create(
            Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
        // Two short passes come first, so the 10 s step meets an action that is already under way
        // and has to fit all three rounds into one pass.
        step(2);
        step(100, dt);
        // The three rounds need 0.3 s in all; the remaining passes must not add a fourth call.
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverTimeIntoTheNextCycle) {
    const struct {
        float dt;
        int steps;
        float x;
    } cases[] = {
        {0.75f, 1, 7.5f},  // after the start frame
        {0.75f, 2, 15},    // 1.5 s: one cycle and half of the next
        {0.75f, 4, 30},
        {3.25f, 1, 32.5f},  // three whole cycles in one step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.steps << " steps of " << c.dt);
        RefPtr<Node> node = runningNode();
        node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
        step(1);
        // The start pass is spent, so x is 10 times the time given here. If the leftover were
        // lost, two steps of 0.75 s would end at 10 instead of 15.
        step(c.steps, c.dt);
        // Each cycle moves on from where the last one ended, since MoveBy is relative.
        EXPECT_FLOAT_EQ(node->getPosition().x, c.x);
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
    }
}

TEST_F(ActionsTest, RepeatForeverOfASequenceKeepsTheBeat) {
    RefPtr<Node> node = runningNode();
    std::vector<int> fired;
    int frame = 0;
    node->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0.5f), CallFunc::create([&] { fired.push_back(frame); })})));
    for (frame = 0; frame <= 120; ++frame)
        step(1);
    // A new cycle must not spend a 0 s pass of its own: with one, the calls would come at 30, 61
    // and 92 instead of every 30 passes.
    EXPECT_EQ(fired, (std::vector<int>{30, 60, 90, 120}));
}

// --- call-backs and lifetime --------------------------------------------------------

// A vehicle runs a call-back on a pickup; before it runs, the pickup's ground
// is removed from the scene and everyone else lets go of it.
TEST_F(ActionsTest, ACallbackKeepsItsTargetAliveUntilItRanOrWasDropped) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "ran");
        RefPtr<Node> layer = runningNode();
        RefPtr<Node> vehicle = runningNode();
        bool alive = false;
        int touches = 0;
        Probe* pickup = Probe::create(&alive, &touches);
        layer->addChild(pickup);
        vehicle->runAction(
            Sequence::create({DelayTime::create(0.1f), CallFunc::create(pickup, &Probe::touch)}));
        // Draining and then removing the pickup from its layer leaves the reference in the
        // call-back as the one that keeps it alive.
        drain();
        layer->removeChild(pickup, true);
        // An ASSERT, because going on with a destroyed pickup would call touch() on freed memory.
        ASSERT_TRUE(alive);
        if (dropped) {
            vehicle->stopAllActions();
            // Stopping the action must free the pickup at once, without another pass or a drain of
            // the pool.
            EXPECT_FALSE(alive);
            continue;
        }
        // 0.1 s is 6 frames, and these 6 passes include the one at 0 s, so only 5 frames have gone
        // by and the call is still due in the next pass.
        step(6);
        ASSERT_TRUE(alive);
        EXPECT_EQ(touches, 0);
        step(1);
        EXPECT_EQ(touches, 1);
        EXPECT_FALSE(alive);  // the finished call-back was dropped, and its reference with it
    }
}

TEST_F(ActionsTest, ANodeCallbackHoldsItsNodeFromStartToStop) {
    RefPtr<Node> node = Node::create();
    // Others hold the node as well, so the test compares with this count rather than with a fixed
    // number.
    const unsigned base = node->referenceCount();
    unsigned duringCall = 0;
    RefPtr<CallFuncN> call = CallFuncN::create([&](Node* n) {
        EXPECT_EQ(n, node.get());
        duringCall = n->referenceCount();
    });
    // The action is driven by hand, without the manager, so that changes in the count come from
    // the action alone.
    call->startWithTarget(node);
    EXPECT_EQ(node->referenceCount(), base + 1);
    call->update(1);
    EXPECT_EQ(duringCall, base + 1);
    call->stop();
    EXPECT_EQ(node->referenceCount(), base);
}

TEST_F(ActionsTest, AMemberCallbackReceivesTheNodeItRunsOn) {
    struct Owner : Ref {
        void onNode(Node* n) { seen.push_back(n); }
        std::vector<Node*> seen;
    };
    RefPtr<Owner> owner;
    owner = new Owner();
    // The object starts with a reference from new and the RefPtr added its own; this drops the
    // first, so that the owner is destroyed with the RefPtr.
    owner->release();
    RefPtr<Node> node = runningNode();
    node->runAction(CallFuncN::create(owner.get(), &Owner::onNode));
    step(1);
    EXPECT_EQ(owner->seen, (std::vector<Node*>{node.get()}));
}

// --- blink, instant changes ---------------------------------------------------------

TEST_F(ActionsTest, BlinkTogglesThenRestoresTheVisibilityItStartedWith) {
    const struct {
        const char* name;
        bool visible;
        bool removeMidway;
    } cases[] = {
        {"visible, finished", true, false},
        {"hidden, finished", false, false},
        {"visible, removed", true, true},
        {"hidden, removed", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> node = runningNode();
        node->setVisible(c.visible);
        node->runAction(Blink::create(1, 2));  // each blink: hidden 0.25 s, shown 0.25 s
        // The start pass comes on its own, so that the times below count from 0 s.
        step(1);
        std::vector<bool> seen;
        for (int i = 0; i < 4; ++i) {
            step(1, i == 0 ? 0.1f : 0.2f);  // at 0.1, 0.3, 0.5 (boundary skipped), 0.7
            if (i != 2)
                seen.push_back(node->isVisible());
        }
        // The pattern is the same for a node that started hidden: the blink sets the visibility
        // itself and does not flip what it finds.
        EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
        if (c.removeMidway) {
            // At 0.7 s the node is in a hidden phase, so for the visible case the removal really
            // has to bring the old state back.
            node->stopAllActions();
        } else {
            // Another 1 s is well over the 0.3 s still left of the blink.
            step(10, 0.1f);
        }
        EXPECT_EQ(node->isVisible(), c.visible);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ABlinkFollowedByACallbackEndsVisible) {
    RefPtr<Node> hero = runningNode();
    bool visibleInCallback = false;
    hero->runAction(Sequence::create({Blink::create(1.5f, 10), CallFuncN::create([&](Node* n) {
                                          visibleInCallback = n->isVisible();
                                      })}));
    // 1.5 s is 90 frames, plus the start pass. The blink ends and the call-back runs in the same
    // pass, so the visibility has to be restored before the sequence moves on.
    step(91);
    EXPECT_TRUE(visibleInCallback);
    EXPECT_TRUE(hero->isVisible());
}

TEST_F(ActionsTest, InstantActionsApplyInTheirFirstStep) {
    RefPtr<Node> node = runningNode();
    node->runAction(Sequence::create({Hide::create(), Place::create({5, 6})}));
    // One pass must carry out both actions of the sequence, as neither takes any time.
    step(1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    node->runAction(Show::create());
    step(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// --- animation ----------------------------------------------------------------------

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelayAndLoops) {
    Texture* texture = Texture::create(0, 8, 8, "frames");
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(SpriteFrame::createWithTexture(texture));
    RefPtr<Sprite> sprite = Sprite::createWithSpriteFrame(frames[0]);
    sprite->onEnter();
    sprite->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.2f))));
    std::vector<int> shown;
    auto current = [&] {
        for (int i = 0; i < 3; ++i) {
            // The three frames share one texture and look alike, so they are told apart by which
            // object is shown.
            if (sprite->displayFrame() == frames[static_cast<std::size_t>(i)])
                return i;
        }
        return -1;
    };
    step(1);
    shown.push_back(current());
    for (int i = 0; i < 8; ++i) {
        // Steps of half a frame delay show each picture twice. At 0.2 s the second frame is
        // already up, and at 0.6 s the loop is back at the first.
        step(1, 0.1f);
        shown.push_back(current());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0, 1}));
}

TEST_F(ActionsTest, AnimateLeavesANodeThatIsNotASpriteAlone) {
    Texture* texture = Texture::create(0, 8, 8, "frames");
    RefPtr<Node> node = runningNode();
    LogCapture capture;
    node->runAction(
        Animate::create(Animation::create({SpriteFrame::createWithTexture(texture)}, 0.1f)));
    // These passes take the animation past its 0.1 s. The message must come once for the whole run
    // and not once per pass, and the action must still end.
    step(3, 0.1f);
    EXPECT_EQ(capture.count("not a sprite"), 1u);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// --- follow -------------------------------------------------------------------------

TEST_F(ActionsTest, FollowKeepsTheNodeCentredWithinItsBoundary) {
    // The view is the fixture's 480 x 320, so the layer goes to (240, 160) minus the followed
    // point: (300, 100) gives (-60, 60). A boundary limits this: x stays between 480 - 2000 =
    // -1520 and 0, and a height of 320 leaves only y = 0. A 200 x 100 world is centred at (280 /
    // 2, 220 / 2) = (140, 110). The empty rectangle sets no limits.
    const struct {
        const char* name;
        Rect boundary;
        Vec2 followed;
        Vec2 layer;
    } cases[] = {
        {"unbounded", {}, {300, 100}, {-60, 60}},
        {"inside a wide world", {0, 0, 2000, 320}, {300, 100}, {-60, 0}},
        {"held at the left edge", {0, 0, 2000, 320}, {100, 50}, {0, 0}},
        {"held at the right edge", {0, 0, 2000, 320}, {1990, 50}, {-1520, 0}},
        {"world smaller than the view is centred", {0, 0, 200, 100}, {10, 10}, {140, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> layer = runningNode();
        Node* hero = Node::create();
        layer->addChild(hero);
        hero->setPosition(c.followed);
        layer->runAction(Follow::create(hero, c.boundary));
        step(1);
        EXPECT_EQ(layer->getPosition(), c.layer);
    }
}

TEST_F(ActionsTest, FollowEndsWhenTheFollowedNodeLeavesTheScene) {
    RefPtr<Node> layer = runningNode();
    Node* hero = Node::create();
    layer->addChild(hero);
    layer->runAction(Follow::create(hero));
    step(1);
    EXPECT_EQ(layer->numberOfRunningActions(), 1u);
    layer->removeChild(hero, true);
    // The action gets one pass to find that the hero has left, and must end in it.
    step(1);
    EXPECT_EQ(layer->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::actiontest
