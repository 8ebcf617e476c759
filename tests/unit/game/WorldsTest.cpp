#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "engine/scene/LabelBMFont.h"
#include "frontend/CharacterselectionScene.h"
#include "hud/HUD.h"
#include "level/GroundStrip.h"
#include "scene/WorldSpecs.h"
#include "vehicles/VehicleRig.h"

namespace {

// A row that would draw from an empty range, or sell for less than a vehicle,
// is a fault of the table.
TEST(WorldTable, EveryRowLaysSomethingAndCostsMoreThanAVehicle) {
    ASSERT_GE(worldCount(), 1);
    EXPECT_STREQ(worldSpec(1).name, "City");
    EXPECT_EQ(worldSpec(1).price, 0) << "the city is always open";
    std::set<std::string> names;
    for (int w = 1; w <= worldCount(); ++w) {
        const WorldSpec& row = worldSpec(w);
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "names tell the worlds apart";
        EXPECT_GT(row.gravity, 0);
        EXPECT_GT(row.driveTorque, 0);
        EXPECT_GE(row.terrain.extraEvery, 1);
        int weights = 0;
        for (const int weight : row.terrain.extraWeights) {
            EXPECT_GE(weight, 0);
            weights += weight;
        }
        EXPECT_GT(weights, 0);
        const bool anyRamp = std::find(row.terrain.ramps.begin(), row.terrain.ramps.end(), true) !=
                             row.terrain.ramps.end();
        EXPECT_TRUE(anyRamp || row.terrain.extraWeights[3] == 0) << "a ramp drawn has a kind";
        EXPECT_GE(row.terrain.halfGapSpread, 1);
        EXPECT_GT(row.terrain.pickupHeight * kPixelsPerMetre, kGroundTop);
        if (w > 1) {
            EXPECT_GT(row.price, CharacterselectionScene::kPrice);
        }
    }
}

// A game layer made in world w, as the stored "lastWorld" names it.
class WorldRunTest : public GameSceneTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::Settings::getInstance().setIntegerForKey(settings_keys::kLastWorld, GetParam());
        layer = makeLayer();
        ASSERT_TRUE(layer);
    }
    void TearDown() override {
        layer = nullptr;
        GameSceneTest::TearDown();
    }
    const WorldSpec& row() const { return worldSpec(GetParam()); }

    engine::RefPtr<HelloWorld> layer;
};

TEST_P(WorldRunTest, TheWorldPullsAsItsRowSays) {
    EXPECT_EQ(layer->worldNumber, GetParam());
    EXPECT_FLOAT_EQ(layer->getWorld()->GetGravity().y, -row().gravity);
    EXPECT_FLOAT_EQ(layer->getWorld()->GetGravity().x, 0);
}

TEST_P(WorldRunTest, TheVehiclesDriveMotorPullsAsItsRowSays) {
    const auto* vehicle = dynamic_cast<const VehicleRig*>(layer->hero);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FLOAT_EQ(vehicle->maxDriveTorque(), VehicleRig::kMaxDriveTorque * row().driveTorque);
}

// A slow vehicle starts the countdown on the ground in every world, and in
// the air where the row says so.
TEST_P(WorldRunTest, TheSlowCountdownRunsInFlightAsItsRowSays) {
    auto* vehicle = dynamic_cast<VehicleRig*>(layer->hero);
    ASSERT_NE(vehicle, nullptr);
    // High above everything, drifting slowly forward.
    for (b2Body* part : {vehicle->chassisBody, vehicle->axleBody1, vehicle->axleBody2,
                         vehicle->wheelBody1, vehicle->wheelBody2}) {
        part->SetTransform(part->GetPosition() + b2Vec2(0, 50), part->GetAngle());
        part->SetLinearVelocity({0.5f, 3.0f});
    }
    layer->update(1.0f / 60);
    ASSERT_TRUE(vehicle->touchesNothing());
    EXPECT_EQ(layer->runStatus().countdownArmed, row().countdownInFlight);
    vehicle->contactCount = 1;
    layer->update(1.0f / 60);
    EXPECT_TRUE(layer->runStatus().countdownArmed);
}

TEST_P(WorldRunTest, TheGroundGripsAndLooksAsItsRowSays) {
    ASSERT_FALSE(layer->groundPieces.empty());
    const BodyNode* piece = layer->groundPieces.front().ground.get();
    ASSERT_EQ(piece->getParent(), layer->getPlatformBatch());
    EXPECT_FLOAT_EQ(piece->body->GetFixtureList()->GetFriction(), row().groundFriction);
    EXPECT_TRUE(piece->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->spriteFrameByName(row().groundFrame)));
}

TEST_P(WorldRunTest, NewGroundDrainsTheMetersAtItsRate) {
    RunStatus run = layer->runStatus();
    run.advanceTo(run.furthestX + 1000);
    EXPECT_FLOAT_EQ(run.fuelUsed, 1000 * row().drain.fuel);
    EXPECT_FLOAT_EQ(run.waterUsed, 1000 * row().drain.water);
    EXPECT_FLOAT_EQ(run.tyreWear, 1000 * row().drain.tyre);
}

// Many pieces of ground with their extras: what the row leaves out is never
// laid, and what it lays comes up.
TEST_P(WorldRunTest, OnlyTheRowsRampsAndPickupsAreLaid) {
    std::set<std::string> laid;
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (int piece = 2; piece < 400; piece += 2) {
        layer->dynamicSnakePathUpperNodes(piece, kGroundPieceHeight, kGroundPieceWidth, true);
        for (engine::Node* child : layer->getSceneBatch()->getChildren()) {
            auto* node = dynamic_cast<BodyNode*>(child);
            if (!node || node == layer->hero || !node->body)
                continue;
            const std::string kind = node->className();
            if (kind != "BodyNode") {
                laid.insert(kind);
                continue;
            }
            for (std::size_t ramp = 0; ramp < kRampKinds; ++ramp) {
                const std::string name = HelloWorld::rampNames[ramp];
                if (node->isFrameDisplayed(frames->spriteFrameByName(name + "-a.png")))
                    laid.insert(name);
            }
        }
    }
    const TerrainMix& mix = row().terrain;
    const char* const pickups[] = {"Gas", "Tyre", "Water"};
    for (std::size_t i = 0; i < std::size(pickups); ++i)
        EXPECT_EQ(laid.count(pickups[i]), mix.extraWeights[i] > 0 ? 1u : 0u) << pickups[i];
    for (std::size_t ramp = 0; ramp < kRampKinds; ++ramp)
        EXPECT_EQ(laid.count(HelloWorld::rampNames[ramp]), mix.ramps[ramp] ? 1u : 0u)
            << HelloWorld::rampNames[ramp];
}

TEST_P(WorldRunTest, PickupsFloatAtTheRowsHeight) {
    layer->random.reseed(1);
    for (int piece = 2; piece < 40; piece += 2)
        layer->dynamicSnakePathUpperNodes(piece, kGroundPieceHeight, kGroundPieceWidth, true);
    int pickups = 0;
    for (engine::Node* child : layer->getSceneBatch()->getChildren()) {
        auto* node = dynamic_cast<BodyNode*>(child);
        const std::string kind = node ? node->className() : "";
        if (kind == "Gas" || kind == "Tyre" || kind == "Water") {
            ++pickups;
            EXPECT_FLOAT_EQ(node->body->GetPosition().y, row().terrain.pickupHeight);
        }
    }
    EXPECT_GT(pickups, 0);
}

// High above the screen the view rises with the vehicle where the row says
// so, keeping it under the top bar; near the ground it stands where it stood.
TEST_P(WorldRunTest, TheViewFollowsTheVehicleUpAsTheRowSays) {
    const bool follows = row().camera == CameraRule::FollowUp;
    EXPECT_EQ(layer->cameraFollowsUp, follows);
    layer->hero->setPosition(1000, 1000);
    layer->updateCamera();
    EXPECT_FLOAT_EQ(layer->getPosition().x, -900);
    EXPECT_FLOAT_EQ(layer->getPosition().y, follows ? -810 : 0);
    layer->hero->setPosition(1100, 120);
    layer->updateCamera();
    EXPECT_FLOAT_EQ(layer->getPosition().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldRunTest, ::testing::Range(1, worldCount() + 1),
                         [](const auto& info) { return std::string(worldSpec(info.param).name); });

// The option lets the city's view follow too; it is off by default, and a
// stored value other than 0 or 1 reads as the nearer one, saying so.
TEST_F(GameSceneTest, TheCameraOptionLetsTheCityFollowTheVehicleUp) {
    struct Case {
        int stored;
        bool follows;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{7, true}, Case{-2, false}}) {
        SCOPED_TRACE(c.stored);
        engine::Settings::getInstance().setIntegerForKey(settings_keys::kCameraFollow, c.stored);
        engine::LogCapture log;
        const engine::RefPtr<HelloWorld> layer = makeLayer();
        ASSERT_EQ(layer->worldNumber, 1);
        EXPECT_EQ(layer->cameraFollowsUp, c.follows);
        EXPECT_EQ(log.count("cameraFollow"), c.stored == 0 || c.stored == 1 ? 0u : 1u);
        layer->hero->setPosition(300, 700);
        layer->updateCamera();
        EXPECT_FLOAT_EQ(layer->getPosition().y, c.follows ? -510 : 0);
    }
}

// A stored world that does not exist is played as the nearest one that does,
// and the log says so once.
TEST_F(GameSceneTest, AStoredWorldThatDoesNotExistPlaysTheNearest) {
    struct Case {
        int stored;
        int played;
    };
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{worldCount() + 1, worldCount()},
                         Case{1000000, worldCount()}, Case{2, 2}}) {
        SCOPED_TRACE(c.stored);
        engine::Settings::getInstance().setIntegerForKey(settings_keys::kLastWorld, c.stored);
        engine::LogCapture log;
        const engine::RefPtr<HelloWorld> layer = makeLayer();
        EXPECT_EQ(layer->worldNumber, c.played);
        int said = 0;
        for (const std::string& line : log.lines())
            said += line.find("lastWorld") != std::string::npos;
        EXPECT_EQ(said, isWorldNumber(c.stored) ? 0 : 1);
    }
}

// A vehicle flying in a world whose row counts every flight's turns: a full
// turn either way from the take-off is a spin, and a new flight starts from
// the angle it takes off at.
class FlightSpinTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        useBackend();
        for (int w = 1; w <= worldCount() && world == 0; ++w)
            if (worldSpec(w).spins == SpinRule::EachFlight)
                world = w;
        ASSERT_NE(world, 0) << "a world counts every flight";
        engine::Settings::getInstance().setIntegerForKey(settings_keys::kLastWorld, world);
        engine::Scene* scene = HelloWorld::scene();
        director()->runWithScene(scene);
        game = scene->getChildOfType<HelloWorld>();
        ASSERT_NE(game, nullptr);
        vehicle = dynamic_cast<VehicleRig*>(game->hero);
        ASSERT_NE(vehicle, nullptr);
        frames(90);
    }
    // One step of the vehicle with its chassis at angle, in the air or not.
    void stepAt(float angle, bool inAir) {
        b2Body* chassis = vehicle->chassisBody;
        chassis->SetTransform(chassis->GetPosition(), angle);
        vehicle->grounded = !inAir;
        vehicle->update(1.0f / 60);
    }
    std::vector<std::string> announced() const {
        std::vector<std::string> said;
        for (engine::Node* child : game->hud->getChildren())
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child);
                label && label->getString().starts_with("Total Spin"))
                said.push_back(label->getString());
        return said;
    }

    int world = 0;
    HelloWorld* game = nullptr;
    VehicleRig* vehicle = nullptr;
};

TEST_F(FlightSpinTest, EveryWholeTurnOfAFlightCountsEitherWay) {
    const float start = 1.0f;
    stepAt(start, true);  // the take-off
    stepAt(start - 1.5f * b2_pi - 0.01f, true);
    EXPECT_EQ(vehicle->maxSpinTurns, 0);
    EXPECT_EQ(vehicle->spinProgress(), 270);
    stepAt(start - 2 * b2_pi - 0.1f, true);  // a clockwise turn
    EXPECT_EQ(vehicle->maxSpinTurns, 1);
    stepAt(start - 0.5f, true);  // turned back: nothing is taken away
    EXPECT_EQ(vehicle->maxSpinTurns, 1);
    stepAt(start, false);  // landed
    EXPECT_EQ(vehicle->spinProgress(), 0);
    // The next flight counts from where it takes off, not from the run's start.
    stepAt(start + 4 * b2_pi, true);
    stepAt(start + 6 * b2_pi + 0.1f, true);  // counter-clockwise
    EXPECT_EQ(vehicle->maxSpinTurns, 2);
    stepAt(start + 10 * b2_pi + 0.1f, true);  // two turns in one step
    EXPECT_EQ(vehicle->maxSpinTurns, 4);
    EXPECT_EQ(announced(),
              (std::vector<std::string>{"Total Spin 1", "Total Spin 2", "Total Spin 4"}));
    EXPECT_EQ(game->hud->spinCount, 4);
}

}  // namespace
