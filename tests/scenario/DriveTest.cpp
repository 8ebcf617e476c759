#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "hud/HUD.h"
#include "level/GB2ShapeCache-x.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "support/HeadlessGameFixture.h"
#include "unit/engine/TempDir.h"
#include "vehicles/Autopilot.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"
#include "vehicles/VehicleSpecs.h"

namespace {

class DriveFixture : public HeadlessGameFixture {
  protected:
    // Starts a run with vehicle number; the game layer of it.
    HelloWorld* startRun(int number) {
        engine::Settings::getInstance().setIntegerForKey("number", number);
        engine::Scene* scene = HelloWorld::scene();
        director()->runWithScene(scene);
        director()->mainLoop(1.0f / 60);
        return dynamic_cast<HelloWorld*>(scene->getChildren().front());
    }
    void holdForward() {
        backend.queueTouch(engine::InputEvent::Type::TouchBegan, 7,
                           JoystickCar::buttonCentre(JoystickCar::kForward));
    }
};

class DriveScenario : public DriveFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DriveScenario, ForwardHeldForTwentySecondsGainsGround) {
    HelloWorld* game = startRun(GetParam());
    ASSERT_NE(game, nullptr);
    auto* vehicle = dynamic_cast<VehicleRig*>(game->hero);
    ASSERT_NE(vehicle, nullptr);
    ASSERT_NE(game->hud, nullptr);
    EXPECT_EQ(game->hud->pad->getParent(), game->hud);
    const float startX = vehicle->getPosition().x;
    holdForward();
    for (int frame = 0; frame < 20 * 60; ++frame)
        director()->mainLoop(1.0f / 60);
    EXPECT_TRUE(game->hud->pad->isButtonPressed(JoystickCar::kForward));
    EXPECT_GT(vehicle->getPosition().x - startX, 400.0f) << "pixels in 20 s";
    EXPECT_TRUE(std::isfinite(vehicle->chassisBody->GetPosition().y));
}

INSTANTIATE_TEST_SUITE_P(Vehicles, DriveScenario, ::testing::Range(1, vehicleCount() + 1));

struct RampCase {
    const char* name;
    const char* ramp;
    bool pressJump;
};

class RampScenario : public DriveFixture, public ::testing::WithParamInterface<RampCase> {
  protected:
    // A ramp's first half as the terrain lays them, origin on the ground's
    // top, on piece 1, which never carries an extra of its own.
    static void layRamp(HelloWorld* game, const std::string& name, float xPixels) {
        b2BodyDef def;
        def.position.Set(xPixels / kPixelsPerMetre, 85.0f / kPixelsPerMetre);
        b2Body* body = game->getWorld()->CreateBody(&def);
        GB2ShapeCache::sharedGB2ShapeCache()->addFixturesToBody(body, name);
        BodyNode* node = BodyNode::actionWithBody(body, game);
        node->setDisplayFrame(
            engine::SpriteFrameCache::getInstance()->spriteFrameByName(name + ".png"));
        node->parentKind = BodyNode::kSceneBatch;
        game->addBodyNode(node, 1);
        game->keepBodyNode(node);
    }
    static bool airborne(const VehicleRig* v) {
        return v->contactCount == 0 && v->wheelNode1->contactCount == 0 &&
               v->wheelNode2->contactCount == 0;
    }
};

// The Race Car climbs a ramp with Forward held: it leaves the ground at the
// lip, flies higher than it stands, and comes down again on both wheels,
// upright, standing on the ground or the level's platforms.
TEST_P(RampScenario, TheVehicleLeavesTheGroundAndLands) {
    const RampCase& c = GetParam();
    HelloWorld* game = startRun(1);
    ASSERT_NE(game, nullptr);
    auto* vehicle = dynamic_cast<VehicleRig*>(game->hero);
    ASSERT_NE(vehicle, nullptr);
    layRamp(game, c.ramp, 560);
    for (int frame = 0; frame < 30; ++frame)
        director()->mainLoop(1.0f / 60);
    ASSERT_TRUE(vehicle->grounded);
    const float restingY = vehicle->chassisBody->GetPosition().y;
    holdForward();

    bool pressed = false;
    int takeOff = -1, landing = -1;
    float highest = restingY;
    for (int frame = 0; frame < 10 * 60 && landing < 0; ++frame) {
        director()->mainLoop(1.0f / 60);
        const b2Body* chassis = vehicle->chassisBody;
        if (c.pressJump && !pressed && vehicle->grounded && chassis->GetLinearVelocity().y > 1) {
            backend.queueTouch(engine::InputEvent::Type::TouchBegan, 8,
                               JoystickCar::buttonCentre(JoystickCar::kJump));
            pressed = true;
        }
        if (takeOff < 0 && airborne(vehicle))
            takeOff = frame;
        if (takeOff >= 0)
            highest = std::max(highest, chassis->GetPosition().y);
        if (takeOff >= 0 && frame > takeOff + 10 && vehicle->wheelNode1->contactCount > 0 &&
            vehicle->wheelNode2->contactCount > 0)
            landing = frame;
    }
    ASSERT_GE(takeOff, 0) << "never left the ground";
    EXPECT_GT(vehicle->getPosition().x, 560.0f) << "beyond the ramp";
    EXPECT_GT(highest, restingY + 0.5f) << "metres of flight above its stand";
    ASSERT_GE(landing, 0) << "never came down on both wheels";
    EXPECT_LT(std::abs(std::remainder(vehicle->chassisBody->GetAngle(), 2 * b2_pi)), 1.0f)
        << "on its wheels, not its roof";
    // The ground test follows one frame behind the contacts.
    bool standing = false;
    for (int frame = 0; frame < 30 && !standing; ++frame) {
        director()->mainLoop(1.0f / 60);
        standing = vehicle->grounded;
    }
    EXPECT_TRUE(standing) << "standing on what it landed on";
}

INSTANTIATE_TEST_SUITE_P(Ramps, RampScenario,
                         ::testing::Values(RampCase{"DrivenOffTheLip", "Ramp6-a", false},
                                           RampCase{"JumpPressedOnTheClimb", "Ramp2-a", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs of the built-in driver on the ground the generator lays from seed 7;
// its first ramp, on piece 2, lies under the level's ledge.
class AutopilotFixture : public DriveFixture {
  protected:
    static constexpr int kSeed = 7;

    HelloWorld* startDrivenRun(int number) {
        RunSeeds::seed(kSeed);
        HelloWorld* game = startRun(number);
        if (game)
            game->getParent()->addChild(Autopilot::create(game), 0);
        return game;
    }
    // The standing ramp halves laid with ground piece `piece`, half a first.
    static std::vector<const BodyNode*> rampOf(const HelloWorld* game, int piece) {
        std::vector<const BodyNode*> halves;
        for (const GroundPiece& p : game->groundPieces)
            if (p.index == piece)
                for (const engine::RefPtr<BodyNode>& extra : p.extras)
                    if (extra->body && std::string(extra->className()) == "BodyNode")
                        halves.push_back(extra);
        return halves;
    }
    // The x extent in metres of the node's fixtures; left > right without any.
    static void extentOf(const BodyNode* node, float& left, float& right) {
        left = 1e9f;
        right = -1e9f;
        for (const b2Fixture* f = node->body->GetFixtureList(); f; f = f->GetNext()) {
            left = std::min(left, f->GetAABB(0).lowerBound.x);
            right = std::max(right, f->GetAABB(0).upperBound.x);
        }
    }
};

class AutopilotScenario : public AutopilotFixture, public ::testing::WithParamInterface<int> {};

// Every vehicle goes far: beyond the first ramps and 100 distance units on
// within a minute of game time.
TEST_P(AutopilotScenario, GoesFarInAMinute) {
    HelloWorld* game = startDrivenRun(GetParam());
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->hero, nullptr);
    const float startX = game->hero->getPosition().x;
    for (int frame = 0; frame < 60 * 60; ++frame)
        director()->mainLoop(1.0f / 60);
    EXPECT_GT(game->run.furthestX - startX, 100 * 100.0f) << "pixels";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, AutopilotScenario, ::testing::Range(1, vehicleCount() + 1));

// A ramp file the game cannot use is an error in the log, not a fault in the
// code: the run is laid and driven as ever, its ramps without a shape to touch.
TEST_F(AutopilotFixture, ABadRampFileIsAnErrorAndTheRunDrivesOn) {
    const struct {
        const char* what;
        const char* content;
        const char* error;
    } cases[] = {
        {"not a plist", "these are not the shapes", "Ramp.plist: Shape-file not found"},
        {"no entries", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict></dict></plist>",
         "Ramp.plist: plist file empty or not existing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::test::TempDir dir;
        dir.write("Ramp.plist", c.content);
        engine::FileUtils::getInstance().setAssetRoots({dir.path(), VELKARO_SOURCE_DIR "/assets"});
        GB2ShapeCache::sharedGB2ShapeCache()->reset();
        engine::LogCapture log;
        const std::uint64_t softAssertsBefore = engine::softAssertFailures();
        HelloWorld* game = startDrivenRun(1);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->hero, nullptr);
        const float startX = game->hero->getPosition().x;
        for (int frame = 0; frame < 20 * 60; ++frame)
            director()->mainLoop(1.0f / 60);
        EXPECT_EQ(log.count(std::string("Error: GB2ShapeCache: ") + c.error), 1u);
        EXPECT_EQ(engine::softAssertFailures(), softAssertsBefore);
        EXPECT_GT(game->run.furthestX - startX, 40 * 100.0f) << "pixels";
        for (const GroundPiece& piece : game->groundPieces)
            for (const BodyNode* half : rampOf(game, piece.index)) {
                float left = 0, right = 0;
                extentOf(half, left, right);
                EXPECT_GT(left, right) << "a ramp with a shape on piece " << piece.index;
            }
    }
}

// The Limo cannot jump at its lip, under the ledge, and would fall into the
// gap, whose far side its long nose cannot climb: it jumps from level ground
// before the ramp and comes down past both halves on its wheels.
TEST_F(AutopilotFixture, TheLimoJumpsTheRampUnderTheLedgeFromLevelGround) {
    HelloWorld* game = startDrivenRun(6);
    ASSERT_NE(game, nullptr);
    auto* vehicle = dynamic_cast<VehicleRig*>(game->hero);
    ASSERT_NE(vehicle, nullptr);
    float rampLeft = 0, rampRight = 0, unused = 0;
    float takeOffFront = -1;
    bool landed = false;
    for (int frame = 0; frame < 10 * 60 && !landed; ++frame) {
        director()->mainLoop(1.0f / 60);
        const bool airborne = vehicle->contactCount == 0 &&
                              vehicle->wheelNode1->contactCount == 0 &&
                              vehicle->wheelNode2->contactCount == 0;
        if (takeOffFront < 0 && airborne) {
            const std::vector<const BodyNode*> ramp = rampOf(game, 2);
            ASSERT_EQ(ramp.size(), 2u) << "a ramp on piece 2";
            extentOf(ramp[0], rampLeft, unused);
            extentOf(ramp[1], unused, rampRight);
            takeOffFront = vehicle->wheelBody1->GetPosition().x;
        }
        landed = takeOffFront >= 0 && vehicle->grounded &&
                 vehicle->chassisBody->GetPosition().x > rampRight;
    }
    ASSERT_GE(takeOffFront, 0) << "never left the ground";
    EXPECT_LT(takeOffFront, rampLeft) << "took off before the ramp's first half";
    ASSERT_TRUE(landed) << "came down past the second half";
    EXPECT_LT(std::abs(std::remainder(vehicle->chassisBody->GetAngle(), 2 * b2_pi)), 0.6f);
}

}  // namespace

// The ball cheers once per touch, judged by steps: a display faster than the
// step draws frames that run none, and the same touch must not cheer again in
// them (nor two touches a slow display runs in one frame count as one). The
// built-in driver's seeded run is the same at every display rate.
struct BallRateCase {
    int vehicle;
    int hertz;
    int jingles;  // in the first 40 s of the run
};

class BallRateScenario : public AutopilotFixture,
                         public ::testing::WithParamInterface<BallRateCase> {};

TEST_P(BallRateScenario, TheSeededRunCheersAsOftenAtEveryDisplayRate) {
    const BallRateCase& c = GetParam();
    HelloWorld* game = startDrivenRun(c.vehicle);
    ASSERT_NE(game, nullptr);
    const float frame = 1.0f / static_cast<float>(c.hertz);
    const std::uint64_t start = director()->getTotalSteps();
    while (director()->getTotalSteps() - start < 40 * 60)
        director()->mainLoop(frame);
    int jingles = 0;
    for (const engine::PlayedSound& s : backend.playedSounds())
        jingles += s.name == "you_won.wav";
    EXPECT_EQ(jingles, c.jingles);
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, BallRateScenario,
                         ::testing::Values(BallRateCase{7, 30, 5}, BallRateCase{7, 60, 5},
                                           BallRateCase{7, 75, 5}, BallRateCase{7, 120, 5},
                                           BallRateCase{7, 144, 5}, BallRateCase{7, 240, 5},
                                           BallRateCase{5, 30, 6}, BallRateCase{5, 60, 6},
                                           BallRateCase{5, 120, 6}),
                         [](const auto& info) {
                             return "Vehicle" + std::to_string(info.param.vehicle) + "At" +
                                    std::to_string(info.param.hertz) + "Hz";
                         });
