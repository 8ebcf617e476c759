#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/resources/Settings.h"
#include "engine/resources/SpriteFrameCache.h"
#include "hud/HUD.h"
#include "level/GB2ShapeCache-x.h"
#include "scene/BodyNode.h"
#include "scene/HelloWorld.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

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

INSTANTIATE_TEST_SUITE_P(Vehicles, DriveScenario, ::testing::Range(1, 8));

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

}  // namespace
