#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/resources/Settings.h"
#include "hud/HUD.h"
#include "hud/SpinDial.h"
#include "scene/HelloWorld.h"
#include "scene/RunRandom.h"
#include "support/HeadlessGameFixture.h"
#include "vehicles/JoystickCar.h"
#include "vehicles/VehicleRig.h"

namespace {

// The player's way of holding Forward and pressing Spin.
enum class Input { Keyboard, Gamepad, Touch };

struct SpinCase {
    const char* name;
    Input input;
    // Spin is tapped (down 4 steps, up 4) through the flight, or held.
    bool tapped;
    int spins;
};

// Seed 7's first ramp throws the Race Car, driven with Forward held, into a
// flight from about 8 s to 10 s of the run. Spin turns it counter-clockwise,
// one push per press: tapped through the flight it turns four whole times
// and each counts; held, the one push turns it about three quarters, and the
// dial shows the turn still short of a spin.
class SpinScenario : public HeadlessGameFixture, public ::testing::WithParamInterface<SpinCase> {
  protected:
    static constexpr int kFlightStart = 492, kFlightEnd = 616;  // steps

    void hold(unsigned button, bool down) {
        switch (GetParam().input) {
            case Input::Keyboard:
                backend.queueKey(
                    button == JoystickCar::kSpin ? engine::Key::LeftShift : engine::Key::Right,
                    down);
                break;
            case Input::Gamepad:
                backend.queuePad(button == JoystickCar::kSpin ? engine::PadButton::B
                                                              : engine::PadButton::RightTrigger,
                                 down);
                break;
            case Input::Touch:
                backend.queueTouch(down ? engine::InputEvent::Type::TouchBegan
                                        : engine::InputEvent::Type::TouchEnded,
                                   static_cast<int>(button) + 1, JoystickCar::buttonCentre(button));
                break;
        }
    }
    // Spin's state in step: pressed, lifted, or left as it is.
    void pressSpinFor(int step) {
        if (step < kFlightStart || step >= kFlightEnd)
            return;
        if (!GetParam().tapped) {
            if (step == kFlightStart || step == kFlightEnd - 1)
                hold(JoystickCar::kSpin, step == kFlightStart);
            return;
        }
        if (step % 8 == 4)
            hold(JoystickCar::kSpin, true);
        if (step % 8 == 0)
            hold(JoystickCar::kSpin, false);
    }
};

TEST_P(SpinScenario, ASpinTurnedWithSpinCounts) {
    const SpinCase& c = GetParam();
    RunSeeds::seed(7);
    engine::Settings::getInstance().setIntegerForKey("number", 1);
    director()->runWithScene(HelloWorld::scene());
    frames(1);
    HelloWorld* game = HelloWorld::ofRunningScene();
    ASSERT_NE(game, nullptr);
    auto* vehicle = dynamic_cast<VehicleRig*>(game->hero);
    ASSERT_NE(vehicle, nullptr);
    SpinDial* dial = game->hud->spinDial;
    ASSERT_NE(dial, nullptr);

    hold(JoystickCar::kForward, true);
    int mostShown = 0;
    bool shownInFlight = false;
    bool groundedBefore = true;
    for (int step = 1; step < kFlightEnd + 60; ++step) {
        pressSpinFor(step);
        const bool pictured = step == kFlightStart + 40 && c.input == Input::Keyboard && c.tapped;
        if (pictured)
            backend.requestRaster();
        frames(1);
        if (pictured) {
            EXPECT_TRUE(backend.saveScreenshot(screenshotPath("spin-dial")));
        }
        // The HUD steps before the vehicle's ground test: last step's.
        EXPECT_FALSE(dial->isVisible() && groundedBefore) << "step " << step;
        groundedBefore = vehicle->grounded;
        if (dial->isVisible()) {
            shownInFlight = true;
            mostShown = std::max(mostShown, dial->shownDegrees());
        }
    }
    EXPECT_TRUE(shownInFlight);
    EXPECT_EQ(vehicle->maxSpinTurns, c.spins);
    EXPECT_EQ(game->hud->spinCount, c.spins);
    if (c.spins == 0) {
        EXPECT_GT(mostShown, 180) << "degrees turned, short of a spin";
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, SpinScenario,
                         ::testing::Values(SpinCase{"KeyboardTapped", Input::Keyboard, true, 4},
                                           SpinCase{"GamepadTapped", Input::Gamepad, true, 4},
                                           SpinCase{"TouchTapped", Input::Touch, true, 4},
                                           SpinCase{"KeyboardHeld", Input::Keyboard, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
