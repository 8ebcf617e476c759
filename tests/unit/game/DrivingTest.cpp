#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameSceneFixture.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/services/AudioEngine.h"
#include "hud/HUD.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/Truck.h"

namespace {

// A vehicle of the game layer with its pad, driven frame by frame through
// the pad's touches; sounds recorded.
class DrivingTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        backend.init(engine::BackendConfig{});
        director()->setBackend(&backend);
        engine::AudioEngine::getInstance()->setDevice(&backend.recordedAudio());
        engine::Scene* scene = HelloWorld::scene();
        director()->runWithScene(scene);
        game = dynamic_cast<HelloWorld*>(scene->getChildren().front());
        ASSERT_NE(game, nullptr);
        vehicle = dynamic_cast<VehicleRig*>(game->hero);
        ASSERT_NE(vehicle, nullptr);
        pad = game->hud->pad;
        // Settle on the ground first.
        frames(90);
    }
    void TearDown() override {
        director()->reset();
        engine::AudioEngine::getInstance()->setDevice(nullptr);
        GameSceneTest::TearDown();
    }
    void press(unsigned button) {
        director()->getTouchDispatcher()->touchBegan(10 + static_cast<int>(button),
                                                     JoystickCar::buttonCentre(button));
    }
    void lift(unsigned button) {
        director()->getTouchDispatcher()->touchEnded(10 + static_cast<int>(button),
                                                     JoystickCar::buttonCentre(button));
    }
    std::size_t played(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& s : backend.playedSounds())
            n += s.name == name;
        return n;
    }

    engine::HeadlessBackend backend;
    HelloWorld* game = nullptr;
    VehicleRig* vehicle = nullptr;
    JoystickCar* pad = nullptr;
};

TEST_F(DrivingTest, ForwardPlaysOncePerPressAndReleaseFreesTheWheels) {
    press(JoystickCar::kForward);
    frames(30);
    EXPECT_EQ(played("Truck-Accelerate.wav"), 1u);
    EXPECT_TRUE(vehicle->wheelJoint1->IsMotorEnabled());
    EXPECT_FLOAT_EQ(vehicle->wheelJoint1->GetMotorSpeed(), static_cast<float>(-15 * M_PI));
    EXPECT_FLOAT_EQ(vehicle->wheelJoint1->GetMaxMotorTorque(), 45.0f);
    lift(JoystickCar::kForward);
    press(JoystickCar::kStop);
    frames(1);
    EXPECT_FALSE(vehicle->wheelJoint1->IsMotorEnabled());
    EXPECT_FALSE(vehicle->wheelJoint2->IsMotorEnabled());
    press(JoystickCar::kForward);
    frames(1);
    EXPECT_EQ(played("Truck-Accelerate.wav"), 2u);
}

TEST_F(DrivingTest, BrakeNeedsBothWheelsDownAndSoundsOncePerPress) {
    ASSERT_GT(vehicle->wheelNode1->contactCount, 0);
    ASSERT_GT(vehicle->wheelNode2->contactCount, 0);
    vehicle->wheelBody1->SetLinearVelocity({3, 0});
    vehicle->wheelBody2->SetLinearVelocity({3, 0});
    vehicle->stop();
    vehicle->stop();
    EXPECT_EQ(vehicle->wheelBody1->GetLinearVelocity(), b2Vec2_zero);
    EXPECT_EQ(vehicle->wheelBody2->GetLinearVelocity(), b2Vec2_zero);
    EXPECT_EQ(played("Truck-Brake.wav"), 1u);

    // In the air nothing happens.
    ContactList saved = *vehicle->wheelNode2;
    vehicle->wheelNode2->contactCount = 0;
    vehicle->stopundo();
    vehicle->wheelBody1->SetLinearVelocity({3, 0});
    vehicle->stop();
    EXPECT_EQ(vehicle->wheelBody1->GetLinearVelocity(), (b2Vec2{3, 0}));
    EXPECT_EQ(played("Truck-Brake.wav"), 1u);
    static_cast<ContactList&>(*vehicle->wheelNode2) = saved;
}

TEST_F(DrivingTest, SpinOnlyInTheAirJumpUsedUpWhenNotRising) {
    ASSERT_TRUE(vehicle->grounded);
    const float omega = vehicle->chassisBody->GetAngularVelocity();
    vehicle->spin();
    EXPECT_EQ(played("pickup_star.wav"), 0u);
    EXPECT_FLOAT_EQ(vehicle->chassisBody->GetAngularVelocity(), omega);

    vehicle->chassisBody->SetLinearVelocity({0, -0.5f});
    const b2Vec2 before = vehicle->chassisBody->GetLinearVelocity();
    vehicle->jump();
    vehicle->jump();
    EXPECT_EQ(played("pickup_star.wav"), 1u);
    EXPECT_EQ(vehicle->chassisBody->GetLinearVelocity(), before) << "no impulse";
    vehicle->jumpundo();
    vehicle->chassisBody->SetLinearVelocity({0, 1});
    vehicle->jump();
    EXPECT_GT(vehicle->chassisBody->GetLinearVelocity().y, 1.5f);

    vehicle->grounded = false;
    vehicle->spin();
    vehicle->spin();
    EXPECT_EQ(played("pickup_star.wav"), 3u);
    EXPECT_GT(vehicle->chassisBody->GetAngularVelocity(), omega + 1.0f);
}

TEST_F(DrivingTest, EmptyFuelLeavesOnlyRolling) {
    game->fuelUsed = 100;
    press(JoystickCar::kForward);
    frames(2);
    EXPECT_FALSE(vehicle->wheelJoint1->IsMotorEnabled());
}

TEST_F(DrivingTest, SmokeStartsOnceAndAgainAfterARefill) {
    game->waterUsed = 100;
    frames(3);
    ASSERT_TRUE(vehicle->smoke);
    engine::ParticleSystem* first = vehicle->smoke.get();
    EXPECT_EQ(first->getParent(), game);
    EXPECT_TRUE(first->isActive());
    frames(3);
    EXPECT_EQ(vehicle->smoke.get(), first);
    game->waterUsed = 0;
    frames(2);
    EXPECT_FALSE(first->isActive());
    game->waterUsed = 100;
    frames(2);
    EXPECT_NE(vehicle->smoke.get(), first);
    EXPECT_TRUE(vehicle->smoke->isActive());
}

TEST_F(DrivingTest, TyreWearSetsGrip) {
    struct Case {
        float wear;
        float friction;
    };
    for (const Case c : {Case{0, 1.0f}, Case{30, 0.6f}, Case{60, 0.3f}, Case{80, 0.0f}}) {
        game->tyreWear = c.wear;
        frames(2);
        EXPECT_FLOAT_EQ(vehicle->wheelBody1->GetFixtureList()->GetFriction(), c.friction) << c.wear;
        EXPECT_FLOAT_EQ(vehicle->wheelBody2->GetFixtureList()->GetFriction(), c.friction);
    }
}

TEST_F(DrivingTest, AWholeTurnIsAnnouncedWithZeroThenOne) {
    b2Body* chassis = vehicle->chassisBody;
    chassis->SetTransform(chassis->GetPosition(), 2 * b2_pi + 0.1f);
    vehicle->update(1.0f / 60);
    vehicle->update(1.0f / 60);
    vehicle->update(1.0f / 60);
    chassis->SetTransform(chassis->GetPosition(), 0.2f);
    vehicle->update(1.0f / 60);
    chassis->SetTransform(chassis->GetPosition(), 2 * b2_pi + 0.2f);
    vehicle->update(1.0f / 60);
    chassis->SetTransform(chassis->GetPosition(), -4 * b2_pi);
    vehicle->update(1.0f / 60);
    // Each call leaves its announcement on the HUD, fading out.
    std::vector<std::string> announced;
    for (engine::Node* child : game->hud->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child);
            label && label->getString().starts_with("Total Spin"))
            announced.push_back(label->getString());
    EXPECT_EQ(announced, (std::vector<std::string>{"Total Spin 0", "Total Spin 1"}));
    EXPECT_EQ(game->hud->spinCount, 1);
    EXPECT_EQ(vehicle->maxSpinTurns, 1);
}

}  // namespace
