/*
 * Checks how driving uses up fuel, water and tyres, which condition flags follow, when the
 * slow-speed countdown is switched on and off, and how a run's points reach the stored balance.
 * The tests write to the layer's run state, step the layer with frameAt() at a chosen position and
 * speed, and read the state back. Where countdown calls matter, a counting HUD is put into the
 * layer before the first step. The last test runs the game's own scene under the director instead,
 * to cover the very first frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StandInVehicle.h"
#include "engine/scene/Scene.h"
#include "hud/HUD.h"

namespace {

using MetersTest = StandInVehicleTest;

// The real HUD, counting the game layer's countdown calls.
class CountingHUD : public HUD {
  public:
    // The RefPtr takes its own reference, so the HUD stays alive after the autorelease pool lets
    // go. The layer gets only a plain pointer, so callers must hold on to the result while the
    // layer uses it.
    static engine::RefPtr<CountingHUD> make(HelloWorld* game) {
        auto* hud = new CountingHUD();
        EXPECT_TRUE(hud->initWithGameNode(game));
        hud->autorelease();
        return engine::RefPtr<CountingHUD>(hud);
    }
    void ScheduleMethod() override {
        // Counts first and then passes the call on, so the HUD behaves as it does in the game.
        ++scheduleCalls;
        HUD::ScheduleMethod();
    }
    void UnScheduleMethod() override {
        ++unscheduleCalls;
        HUD::UnScheduleMethod();
    }
    int scheduleCalls = 0;
    int unscheduleCalls = 0;
};

// The meters hold the amount used, from 0 for new to 100 for used up, followed by the flags
// expected after one frame.
struct FlagCase {
    const char* name;
    float fuel, water, tyre;
    bool fuelEmpty, waterEmpty, mild, heavy, wornOut;
};

class ConditionFlagTest : public MetersTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ConditionFlagTest, FollowTheMetersInTheSameFrame) {
    const FlagCase& c = GetParam();
    layer->run.fuelUsed = c.fuel;
    layer->run.waterUsed = c.water;
    layer->run.tyreWear = c.tyre;
    // A frame at the start covers no new ground, so the meters keep the exact values set above.
    // With any advance, 99.99 could creep up to 100.
    frameAt(kStartX);
    EXPECT_EQ(layer->run.fuelEmpty, c.fuelEmpty);
    EXPECT_EQ(layer->run.waterEmpty, c.waterEmpty);
    EXPECT_EQ(layer->run.tyreWearMild(), c.mild);
    EXPECT_EQ(layer->run.tyreWearHeavy(), c.heavy);
    EXPECT_EQ(layer->run.tyreWornOut(), c.wornOut);
}

// Empty begins at exactly 100. Tyre wear is mild above 25 up to 50, heavy above 50 up to 75 and
// worn out beyond, with one flag at most set at a time. The case names become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Bands, ConditionFlagTest,
    ::testing::Values(FlagCase{"New", 0, 0, 0, false, false, false, false, false},
                      FlagCase{"AlmostDry", 99.99f, 99.99f, 25, false, false, false, false, false},
                      FlagCase{"Dry", 100, 100, 25.001f, true, true, true, false, false},
                      FlagCase{"MildTop", 0, 100, 50, false, true, true, false, false},
                      FlagCase{"Heavy", 100, 0, 50.001f, true, false, false, true, false},
                      FlagCase{"HeavyTop", 0, 0, 75, false, false, false, true, false},
                      FlagCase{"WornOut", 0, 0, 75.001f, false, false, false, false, true},
                      FlagCase{"Bald", 0, 0, 100, false, false, false, false, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(MetersTest, DrainPastEmptySetsTheFlagInThatFrame) {
    layer->run.fuelUsed = 90;
    // 90 + 20 would be 110; the meter has to stop at 100 and still count as empty.
    layer->run.fuelbar(20);
    frameAt(kStartX);
    EXPECT_FLOAT_EQ(layer->run.fuelUsed, 100);
    EXPECT_TRUE(layer->run.fuelEmpty);
}

TEST_F(MetersTest, OnlyNewGroundCosts) {
    struct Move {
        float x;
        float fuel, water, tyre;
    };
    // The order matters, as the furthest point carries over from row to row. 1000 new pixels cost
    // 9 fuel, 5 water and 1 tyre wear, so the one pixel of the last row adds 0.009, 0.005 and
    // 0.001.
    const std::vector<Move> moves{
        {kStartX, 0, 0, 0},                        // standing still
        {kStartX - 80, 0, 0, 0},                   // rolling back from the start
        {kStartX + 1000, 9, 5, 1},                 // 1000 pixels of new ground in one frame
        {kStartX + 500, 9, 5, 1},                  // back 500
        {kStartX + 1000, 9, 5, 1},                 // forward again over covered ground
        {kStartX + 1001, 9.009f, 5.005f, 1.001f},  // the next pixel costs again
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.x);
        frameAt(m.x);
        EXPECT_NEAR(layer->run.fuelUsed, m.fuel, 1e-3);
        EXPECT_NEAR(layer->run.waterUsed, m.water, 1e-3);
        EXPECT_NEAR(layer->run.tyreWear, m.tyre, 1e-3);
    }
    EXPECT_FLOAT_EQ(layer->run.furthestX, kStartX + 1001);
    // The last move went from 1000 to 1001, so the advance is 1 pixel and not the distance from
    // the start.
    EXPECT_NEAR(layer->run.lastAdvance, 1, 1e-3);
}

TEST_F(MetersTest, EnteringTheSceneStartsCountingFromTheVehicle) {
    frameAt(kStartX + 400);
    // Clears what the 400 pixels cost. If entering put the furthest point back to the start, the
    // next frame would charge them again, 3.6 fuel, and the check below would fail.
    layer->run.fuelUsed = 0;
    layer->onEnter();
    layer->onEnterTransitionDidFinish();
    EXPECT_FLOAT_EQ(layer->run.furthestX, kStartX + 400);
    frameAt(kStartX + 400);
    EXPECT_FLOAT_EQ(layer->run.fuelUsed, 0);
    layer->onExit();
}

struct SpellCase {
    const char* name;
    std::vector<float> speeds;  // metres per second, one per frame
    int starts, stops;
};

class CountdownLatchTest : public MetersTest, public ::testing::WithParamInterface<SpellCase> {};

TEST_P(CountdownLatchTest, FiresOncePerSpell) {
    const SpellCase& c = GetParam();
    engine::RefPtr<CountingHUD> hud = CountingHUD::make(layer.get());
    // A plain pointer, set back to null at the end of the test so that the layer is not left
    // pointing at a released HUD.
    layer->hud = hud.get();
    float x = kStartX;
    for (float speed : c.speeds) {
        frameAt(x += speed, speed);
        // Exactly one of the two latches is set after every frame, including the first.
        EXPECT_NE(layer->run.countdownArmed, layer->run.countdownDisarmed);
    }
    EXPECT_EQ(hud->scheduleCalls, c.starts);
    EXPECT_EQ(hud->unscheduleCalls, c.stops);
    layer->hud = nullptr;
}

// Slow means below 2.5: 2.4999 is slow and 2.5 is fast. The sign counts, so rolling back at -4 is
// slow too. In SlowFastSlowFast the calls fall on frames 1, 3, 5 and 7: start, stop, start, stop.
// A run that begins fast still makes one stop call.
INSTANTIATE_TEST_SUITE_P(Spells, CountdownLatchTest,
                         ::testing::Values(SpellCase{"IdleStartsInTheFirstFrame", {0}, 1, 0},
                                           SpellCase{"StaysSlow", {0, 1, 2.4999f, 0, -3}, 1, 0},
                                           SpellCase{"ExactlyThresholdIsFast", {2.5f}, 0, 1},
                                           SpellCase{"StaysFast", {6, 8, 2.5f, 10}, 0, 1},
                                           SpellCase{
                                               "SlowFastSlowFast", {0, 0, 3, 3, 1, 1, 9}, 2, 2},
                                           SpellCase{"RollingBackIsSlow", {5, -4}, 1, 1}),
                         [](const auto& info) { return info.param.name; });

// The balance expected is stored + runScore + points, but not below zero.
struct ScoreCase {
    const char* name;
    int stored, runScore, points, balance;
};

class IncreaseScoreTest : public MetersTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(IncreaseScoreTest, AddsTheRunToTheStoredBalance) {
    const ScoreCase& c = GetParam();
    engine::Settings& settings = engine::Settings::getInstance();
    settings.setIntegerForKey("Score", c.stored);
    layer->onEnter();
    layer->onEnterTransitionDidFinish();
    layer->run.runScore = c.runScore;
    layer->increaseScore(c.points);
    layer->onExit();
    EXPECT_EQ(layer->run.runScore, c.runScore + c.points);
    EXPECT_EQ(layer->run.tokenBalance, c.balance);
    const std::string path = settings.filePath();
    // Dropping the settings and pointing them at the same file makes the next read come from disk.
    // The path has to be fetched before the reset. The default of -1 tells a missing key from a
    // balance of 0.
    settings.reset();
    settings.setFilePath(path);
    EXPECT_EQ(settings.getIntegerForKey("Score", -1), c.balance) << "flushed to the file";
}

// In NeverBelowZero 100 - 500 gives a balance of 0, while the run's own score is still expected to
// be -500: only the balance stops at zero.
INSTANTIATE_TEST_SUITE_P(Runs, IncreaseScoreTest,
                         ::testing::Values(ScoreCase{"EndOfRun", 1200, 0, 350, 1550},
                                           ScoreCase{"FirstRun", 0, 0, 275, 275},
                                           ScoreCase{"NothingEarned", 40, 0, 0, 40},
                                           ScoreCase{"ScoreSoFarCountsToo", 100, 50, 25, 175},
                                           ScoreCase{"NeverBelowZero", 100, 0, -500, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MetersTest, AnIdleVehicleStartsTheCountdownInTheFirstFrame) {
    engine::Scene* scene = HelloWorld::scene();
    auto* game = static_cast<HelloWorld*>(scene->getChildren().at(0));
    ASSERT_NE(game->hud, nullptr);
    ASSERT_NE(game->hero, nullptr);
    engine::RefPtr<CountingHUD> hud = CountingHUD::make(game);
    scene->addChild(hud.get(), 11);
    // Swapped in before the scene runs, so that no call from the layer's first step is missed.
    game->hud = hud.get();
    director()->runWithScene(scene);
    frames(1);  // the director switches to the scene at the end of this frame
    ASSERT_EQ(game->run.phase, RunPhase::Running);
    EXPECT_EQ(hud->scheduleCalls, 0);
    frames(1);  // the layer's first step
    EXPECT_EQ(hud->scheduleCalls, 1);
    EXPECT_EQ(hud->unscheduleCalls, 0);
    frames(30);
    EXPECT_EQ(hud->scheduleCalls, 1) << "once per slow spell";
}

}  // namespace
