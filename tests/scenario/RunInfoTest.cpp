// What a run shows beyond the meters: the distance driven so far, where the
// vehicle is when it flies above the top of the screen, and its turn towards
// the next spin while it flies. Screenshots go to /tmp/velkaro-run-*.png for a
// look.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/resources/Settings.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"
#include "hud/HUD.h"
#include "hud/SpinDial.h"
#include "hud/VehicleMarker.h"
#include "scene/HelloWorld.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/VehicleRig.h"

namespace {

using engine::Vec2;

class RunInfoScenario : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        HeadlessGameFixture::SetUp();
        engine::Settings::getInstance().setIntegerForKey("number", 1);
        director()->runWithScene(HelloWorld::scene());
        frames(1);
        game = HelloWorld::ofRunningScene();
        ASSERT_NE(game, nullptr);
        hud = game->hud;
        vehicle = dynamic_cast<VehicleRig*>(game->hero);
        ASSERT_NE(vehicle, nullptr);
    }
    // Moves every part of the vehicle by (dx, dy) metres, at rest.
    void shift(float dx, float dy) {
        for (b2Body* b : {vehicle->chassisBody, vehicle->axleBody1, vehicle->axleBody2,
                          vehicle->wheelBody1, vehicle->wheelBody2}) {
            b->SetTransform(b->GetPosition() + b2Vec2(dx, dy), b->GetAngle());
            b->SetLinearVelocity(b2Vec2_zero);
            b->SetAngularVelocity(0);
        }
    }
    // Turns every part of the vehicle about the chassis to the chassis angle
    // given (degrees, counter-clockwise, as Box2D accumulates it), at rest.
    void turnTo(float degrees) {
        const b2Vec2 centre = vehicle->chassisBody->GetPosition();
        const float by = degrees / 57.29578f - vehicle->chassisBody->GetAngle();
        const b2Rot rot(by);
        for (b2Body* b : {vehicle->chassisBody, vehicle->axleBody1, vehicle->axleBody2,
                          vehicle->wheelBody1, vehicle->wheelBody2}) {
            b->SetTransform(centre + b2Mul(rot, b->GetPosition() - centre), b->GetAngle() + by);
            b->SetLinearVelocity(b2Vec2_zero);
            b->SetAngularVelocity(0);
        }
    }
    Vec2 onScreen() const {
        return vehicle->getParent()->convertToWorldSpace(vehicle->getPosition());
    }

    HelloWorld* game = nullptr;
    HUD* hud = nullptr;
    VehicleRig* vehicle = nullptr;
};

TEST_F(RunInfoScenario, TheDistanceLabelCountsTheResultScreensUnits) {
    ASSERT_NE(hud->distanceLabel, nullptr);
    frames(2);
    EXPECT_EQ(hud->distanceLabel->getString(), "Distance 1");
    shift(50, 0);  // 2000 pixels on
    frames(2);
    const int units = static_cast<int>(vehicle->getPosition().x * 0.01f);
    EXPECT_EQ(hud->distanceLabel->getString(), "Distance " + std::to_string(units));
    EXPECT_GE(units, 20);
    ASSERT_TRUE(screenshot("run-distance"));
}

TEST_F(RunInfoScenario, TheBestDistanceOfTheVehicleStandsBesideTheDistance) {
    game->bestDistance = 37;
    shift(10, 0);  // a new distance, so the label is written again
    frames(2);
    const int units = static_cast<int>(vehicle->getPosition().x * 0.01f);
    EXPECT_EQ(hud->distanceLabel->getString(), "Distance " + std::to_string(units) + "   Best 37");
}

TEST_F(RunInfoScenario, AMarkerOnTheTopEdgeFollowsAVehicleAboveTheScreen) {
    frames(2);
    ASSERT_NE(hud->vehicleMarker, nullptr);
    EXPECT_FALSE(hud->vehicleMarker->isVisible()) << "on the ground";

    shift(0, 12);  // 480 pixels up: well above the top
    // The HUD steps before the game layer: it shows where the step before left
    // the vehicle.
    frames(1);
    const Vec2 at = onScreen();
    frames(1);
    ASSERT_GT(at.y, VehicleMarker::kScreenTop);
    EXPECT_TRUE(hud->vehicleMarker->isVisible());
    EXPECT_NEAR(hud->vehicleMarker->tipX(), at.x, 0.5f);
    EXPECT_EQ(hud->vehicleMarker->shownHeight(),
              static_cast<int>(std::ceil((at.y - VehicleMarker::kScreenTop) / 40)));
    ASSERT_TRUE(screenshot("run-marker"));
    // The arrow's yellow, just under its tip.
    const std::uint8_t* p = pixel({hud->vehicleMarker->tipX(), 314});
    EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{255, 214, 40}));

    // Falling back into view hides it.
    shift(0, -12);
    frames(2);
    EXPECT_FALSE(hud->vehicleMarker->isVisible());
}

// Up in the air the dial shows the turn past the last counted spin: what is
// turned counter-clockwise, or what a turn the other way left to undo.
TEST_F(RunInfoScenario, TheSpinDialShowsTheTurnTowardsTheNextSpinInTheAir) {
    frames(2);
    ASSERT_NE(hud->spinDial, nullptr);
    EXPECT_FALSE(hud->spinDial->isVisible()) << "on the ground";
    shift(0, 4);
    struct Turn {
        float chassis;  // degrees
        int shown;
        int spins;
    };
    const Turn turns[] = {{100, 100, 0}, {-100, -100, 0}, {400, 40, 1},
                          {300, -60, 1}, {-400, -360, 1}, {1090, 10, 3}};
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.chassis);
        for (int i = 0; i < SpinDial::kStepsBeforeShown + 1; ++i) {
            shift(0, 0.01f);
            turnTo(t.chassis);
            frames(1);
        }
        EXPECT_TRUE(hud->spinDial->isVisible());
        EXPECT_EQ(hud->spinDial->shownDegrees(), t.shown);
        EXPECT_EQ(vehicle->maxSpinTurns, t.spins);
    }
    turnTo(1180);
    frames(2);
    ASSERT_TRUE(screenshot("run-spin-dial"));
    // The turned part, left of the top, in the spin colour.
    const Vec2 centre = hud->spinDial->getPosition();
    const std::uint8_t* p = pixel(centre + Vec2{-6, 6});
    EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{138, 92, 214}));

    // Back on the ground it goes.
    turnTo(0);
    shift(0, -4);
    frames(30);
    EXPECT_FALSE(hud->spinDial->isVisible());
}

// A whole spin pops up its points beside the count, with a sound, drawn in the
// same call as the count; the vehicle's first announcement, at 0, scores
// nothing and shows none.
TEST_F(RunInfoScenario, AWholeSpinPopsUpItsPointsBesideTheCountWithASound) {
    frames(2);
    engine::LabelBMFont* bonus = hud->spinBonus;
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bonus->isVisible());
    const auto bonusSounds = [this] {
        int n = 0;
        for (const engine::PlayedSound& sound : backend.playedSounds())
            n += sound.name == "Spin-Bonus.wav";
        return n;
    };
    const auto announcement = [this]() -> engine::LabelBMFont* {
        engine::LabelBMFont* last = nullptr;
        for (engine::Node* child : hud->getChildren())
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child);
                label && label->getString().starts_with("Total Spin"))
                last = label;
        return last;
    };

    hud->displayspin(0);
    frames(1);
    EXPECT_FALSE(bonus->isVisible());
    EXPECT_EQ(bonusSounds(), 0);
    const int callsWithTheCountAlone = director()->getDrawCallsLastFrame();

    hud->displayspin(1);
    frames(8);  // at its largest
    ASSERT_TRUE(bonus->isVisible());
    EXPECT_EQ(bonus->getString(), "+100");
    EXPECT_EQ(bonusSounds(), 1);
    EXPECT_EQ(director()->getDrawCallsLastFrame(), callsWithTheCountAlone);
    ASSERT_TRUE(screenshot("run-spin-bonus"));
    // Beside the count at its largest, whole on the screen.
    const engine::LabelBMFont* count = announcement();
    ASSERT_NE(count, nullptr);
    const float countRight =
        count->getPosition().x + count->getContentSize().width * count->getScale() / 2;
    const float bonusHalf = bonus->getContentSize().width * bonus->getScale() / 2;
    EXPECT_GT(bonus->getPosition().x - bonusHalf, countRight);
    EXPECT_LT(bonus->getPosition().x + bonusHalf, 480);
    EXPECT_FLOAT_EQ(bonus->getPosition().y, count->getPosition().y);

    // The next spin shows the same label again.
    hud->displayspin(2);
    frames(1);
    EXPECT_EQ(hud->spinBonus, bonus);
    EXPECT_EQ(bonusSounds(), 2);
    int bonuses = 0;
    for (engine::Node* child : hud->getChildren())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child))
            bonuses += label->getString().starts_with("+");
    EXPECT_EQ(bonuses, 1);
    frames(60);
    EXPECT_FALSE(bonus->isVisible());
    EXPECT_EQ(announcement(), nullptr);
}

TEST(VehicleMarkerTest, StaysOnTheScreenAndCountsWholeMetresUp) {
    struct Case {
        Vec2 vehicle;
        bool shown;
        float tipX;
        int height;
    };
    const Case cases[] = {
        {{240, 320}, false, 0, 0},  // at the very top: still in view
        {{240, 321}, true, 240, 1}, {{240, 400}, true, 240, 2}, {{-50, 500}, true, 13, 5},
        {{600, 330}, true, 467, 1}, {{100, -40}, false, 0, 0},
    };
    engine::RefPtr<VehicleMarker> marker(VehicleMarker::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vehicle.x << ", " << c.vehicle.y);
        marker->follow(c.vehicle);
        EXPECT_EQ(marker->isVisible(), c.shown);
        EXPECT_EQ(marker->shownHeight(), c.height);
        if (c.shown) {
            EXPECT_FLOAT_EQ(marker->tipX(), c.tipX);
        }
    }
}

}  // namespace
