/*
 * Checks the HUD on top of a real, running game scene. The fixture starts the scene on the
 * director and keeps plain pointers to the game layer and its HUD; tests then set fields on either
 * one, call HUD actions or send touches, and look at the resulting nodes and state. Where a change
 * takes effect only during a frame, such as a fade or the removal of a body, the test runs frames
 * before it looks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/LabelBMFont.h"
#include "hud/HUD.h"
#include "vehicles/Heromain.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

namespace {

// A running game scene and its HUD.
class HUDTest : public GameSceneTest {
  protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::Scene* scene = HelloWorld::scene();
        // The game layer is the scene's first child and the HUD its second. Both pointers are
        // borrowed from the scene, so they are good only while it is alive.
        game = dynamic_cast<HelloWorld*>(scene->getChildren().front());
        ASSERT_NE(game, nullptr);
        hud = game->hud;
        ASSERT_NE(hud, nullptr);
        director()->runWithScene(scene);
        frames(1);
    }
    // Gathers the announcements still attached to the HUD, in child order. A label that has faded
    // and been removed no longer appears.
    std::vector<std::string> spinLabels() const {
        std::vector<std::string> out;
        for (engine::Node* child : hud->getChildren())
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child);
                label && label->getString().starts_with("Total Spin"))
                out.push_back(label->getString());
        return out;
    }

    HelloWorld* game = nullptr;
    HUD* hud = nullptr;
};

TEST_F(HUDTest, BuildsThePadTopBarTimerAndGauges) {
    ASSERT_NE(hud->pad, nullptr);
    EXPECT_EQ(hud->pad->getParent(), hud);
    EXPECT_EQ(hud->pad->getpadPosition(), engine::Vec2(74, 74));
    EXPECT_TRUE(hud->pad->isButtonEnabled(JoystickCar::kForward));
    EXPECT_EQ(hud->hero(), game->hero);
    EXPECT_EQ(hud->replayItem->getPosition(), engine::Vec2(440, 280));
    EXPECT_EQ(hud->pauseItem->getPosition(), engine::Vec2(40, 280));
    EXPECT_EQ(hud->timerIcon->getPosition(), engine::Vec2(120, 285));
    EXPECT_EQ(hud->timerLabel->getString(), "00");
    EXPECT_EQ(hud->timerLabel->getPosition(), engine::Vec2(121, 280));
    EXPECT_FLOAT_EQ(hud->timerLabel->getScale(), 0.65f);
    // The count already stands at 10 while the label still reads "00", so creation does not write
    // the value into the label.
    EXPECT_EQ(hud->countdownValue, 10);

    struct Gauge {
        engine::ProgressTimer* gauge;
        engine::Vec2 at;
    };
    for (const Gauge g : {Gauge{hud->tyreGauge, {360, 280}}, Gauge{hud->waterGauge, {280, 280}},
                          Gauge{hud->fuelGauge, {200, 280}}}) {
        ASSERT_NE(g.gauge, nullptr);
        EXPECT_EQ(g.gauge->getPosition(), g.at);
        EXPECT_EQ(g.gauge->getTag(), 1);
        EXPECT_EQ(g.gauge->getLocalZOrder(), 1);
        EXPECT_EQ(g.gauge->getType(), engine::ProgressTimerType::Radial);
    }
}

// The run stores what has been used and the gauges show 100 minus that: 25 fuel, 60 water and 99
// tyre wear give 75, 40 and 1.
TEST_F(HUDTest, GaugesShowWhatIsLeftOfEachMeter) {
    struct Case {
        float fuel, water, tyre;
        float fuelShown, waterShown, tyreShown;
    };
    for (const Case c : {Case{0, 0, 0, 100, 100, 100}, Case{100, 0, 0, 0, 100, 100},
                         Case{25, 60, 99, 75, 40, 1}}) {
        game->run.fuelUsed = c.fuel;
        game->run.waterUsed = c.water;
        game->run.tyreWear = c.tyre;
        // update() is called directly instead of running a frame, so the game cannot change the
        // meters between setting and reading them.
        hud->update(1.0f / 60);
        EXPECT_FLOAT_EQ(hud->fuelGauge->getPercentage(), c.fuelShown) << c.fuel;
        EXPECT_FLOAT_EQ(hud->waterGauge->getPercentage(), c.waterShown) << c.water;
        EXPECT_FLOAT_EQ(hud->tyreGauge->getPercentage(), c.tyreShown) << c.tyre;
    }
}

TEST_F(HUDTest, StoppingTheCountdownShowsTenAndStartingItKeepsTheValue) {
    hud->countdownValue = 7;
    hud->ScheduleMethod();
    EXPECT_EQ(hud->countdownValue, 7);
    // Stopping sets the count back to 10 and rewrites the label, whereas starting left the 7
    // alone.
    hud->UnScheduleMethod();
    EXPECT_EQ(hud->countdownValue, 10);
    EXPECT_EQ(hud->timerLabel->getString(), "10");
    EXPECT_FALSE(hud->isScheduled(&HUD::countDown));
}

TEST_F(HUDTest, SpinAnnouncementsReplaceTheCountAndFadeAway) {
    hud->displayspin(2);
    hud->displayspin(3);
    // displayspin() sets the count and does not add to it: 2 and then 3 gives 3, not 5. Both
    // labels stand side by side until their fades end.
    EXPECT_EQ(hud->spinCount, 3);
    EXPECT_EQ(spinLabels(), (std::vector<std::string>{"Total Spin 2", "Total Spin 3"}));
    frames(30);
    EXPECT_TRUE(spinLabels().empty()) << "removed after fading out";
    EXPECT_EQ(hud->spinCount, 3);
}

// Takes every touch offered to it, after the HUD.
struct LastInLine : engine::TouchHandler {
    bool touchBegan(const engine::Touch&) override {
        ++offered;
        // Returning true claims the touch, as a handler that wants it would.
        return true;
    }
    int offered = 0;
};

TEST_F(HUDTest, StrayTouchesStopAtTheHUD) {
    LastInLine after;
    engine::TouchDispatcher* touches = director()->getTouchDispatcher();
    // One above the HUD's priority value puts this handler behind it. The touch at (240, 200) hits
    // no control, so the count stays 0 only if the HUD keeps the touch for itself.
    touches->addTargetedHandler(&after, HUD::kTouchPriority + 1, true, nullptr);
    touches->touchBegan(1, {240, 200});
    touches->touchEnded(1, {240, 200});
    EXPECT_EQ(after.offered, 0);
    // The pad sees its buttons first.
    touches->touchBegan(2, JoystickCar::buttonCentre(JoystickCar::kForward));
    EXPECT_TRUE(hud->pad->isButtonPressed(JoystickCar::kForward));
    touches->touchEnded(2, JoystickCar::buttonCentre(JoystickCar::kForward));
    // The dispatcher was given a pointer to a local, which must be taken back before the local
    // goes out of scope.
    touches->removeHandler(&after);
}

// Screen actions out of order must leave one consistent screen, not a second
// panel or a dangling page.
TEST_F(HUDTest, ScreenActionsOutOfTurnDoNothing) {
    // With no pause in force, closing, opening help and turning a page must each leave the run
    // playing.
    hud->remvoelayer(nullptr);
    hud->instructionlayer(nullptr);
    hud->InstructionScreen(2);
    EXPECT_EQ(hud->runState(), HUD::RunState::Playing);
    EXPECT_EQ(hud->pausePanel, nullptr);
    EXPECT_FALSE(director()->isPaused());

    hud->pausescreen(nullptr);
    engine::Sprite* panel = hud->pausePanel;
    hud->pausescreen(nullptr);
    hud->pauseForFocusLoss();
    EXPECT_EQ(hud->pausePanel, panel);
    // Counting the children catches a second attachment that comparing the pausePanel pointer
    // alone would not show.
    std::size_t panels = 0;
    for (engine::Node* child : hud->getChildren())
        panels += child == panel;
    EXPECT_EQ(panels, 1u);

    hud->instructionlayer(nullptr);
    // Pages 0, 5 and -1 are out of range; the help that is open must survive each of them.
    for (int page : {0, 5, -1}) {
        hud->InstructionScreen(page);
        EXPECT_NE(hud->helpPages[0], nullptr) << page;
    }
    hud->gameover();
    EXPECT_EQ(hud->runState(), HUD::RunState::Help) << "only the end of a run scores it";
    EXPECT_EQ(hud->resultPanel, nullptr);
    // The refused gameover() leaves help open, and closing it from there must still let the
    // director run again.
    hud->remvoelayer(nullptr);
    EXPECT_FALSE(director()->isPaused());
}

// The vehicle can go before the scene does (its body removed); the HUD must
// then measure no distance rather than read the vehicle that was.
TEST_F(HUDTest, AVehicleThatIsGoneMeasuresNoDistance) {
    auto* vehicle = dynamic_cast<VehicleRig*>(game->hero);
    ASSERT_NE(vehicle, nullptr);
    // All five bodies shift by the same amount and keep their angles, so the joints between them
    // are not pulled apart.
    for (b2Body* b : {vehicle->chassisBody, vehicle->axleBody1, vehicle->axleBody2,
                      vehicle->wheelBody1, vehicle->wheelBody2})
        b->SetTransform(b->GetPosition() + b2Vec2(150, 0), b->GetAngle());
    frames(1);
    hud->playsound();
    EXPECT_GE(hud->soundDistance, 60);
    // The removal is only queued here; the frame that follows destroys the body and clears the
    // game's hero, which the HUD must then report as null too.
    game->removeB2Body(vehicle->chassisBody);
    frames(1);
    ASSERT_EQ(game->hero, nullptr);
    EXPECT_EQ(hud->hero(), nullptr);
    hud->playsound();
    EXPECT_EQ(hud->soundDistance, 0);
}

}  // namespace
