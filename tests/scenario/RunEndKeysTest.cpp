// The keys under the pause and result panels: the pad's keys press nothing there,
// and keys held from the run count only once pressed again.

#include <gtest/gtest.h>

#include "hud/HUD.h"
#include "scenario/RunEndScenario.h"
#include "vehicles/JoystickCar.h"

// The pad's keys stand for fingers at its button centres, which the pause and
// result panels' buttons lie over: while a panel is up the pad's keys must
// press nothing, and only the panel's own menu focus may move.
TEST_F(RunEndScenario, PadKeysPressNothingUnderThePauseAndResultPanels) {
    using engine::Key;
    using engine::PadButton;
    struct Input {
        const char* name;
        bool pad;
        Key key;
        PadButton button;
    };
    const Input inputs[] = {
        {"Right", false, Key::Right, PadButton::A},
        {"D", false, Key::D, PadButton::A},
        {"Left", false, Key::Left, PadButton::A},
        {"S", false, Key::S, PadButton::A},
        {"Up", false, Key::Up, PadButton::A},
        {"W", false, Key::W, PadButton::A},
        {"Space", false, Key::Space, PadButton::A},
        {"Shift", false, Key::LeftShift, PadButton::A},
        {"Q", false, Key::Q, PadButton::A},
        {"E", false, Key::E, PadButton::A},
        {"right trigger", true, Key::Unknown, PadButton::RightTrigger},
        {"d-pad right", true, Key::Unknown, PadButton::DpadRight},
        {"left trigger", true, Key::Unknown, PadButton::LeftTrigger},
        {"d-pad left", true, Key::Unknown, PadButton::DpadLeft},
        {"A", true, Key::Unknown, PadButton::A},
        {"B", true, Key::Unknown, PadButton::B},
        {"X", true, Key::Unknown, PadButton::X},
    };
    enum class Screen { Pause, Result };
    for (const Screen screen : {Screen::Pause, Screen::Result}) {
        for (const Input& in : inputs) {
            SCOPED_TRACE(std::string(screen == Screen::Pause ? "pause, " : "result, ") + in.name);
            startRun();
            if (screen == Screen::Pause)
                tap(kPauseButton);
            else
                frames(10 * kFramesPerStep + 100);
            const State before = hud->runState();
            ASSERT_EQ(before, screen == Screen::Pause ? State::Paused : State::GameOver);
            engine::RefPtr<engine::Scene> scene(director()->getRunningScene());
            const std::size_t soundsBefore = heard.size();

            if (in.pad) {
                backend.queuePad(in.button, true);
                frames(1);
                backend.queuePad(in.button, false);
            } else {
                backend.queueKey(in.key, true);
                frames(1);
                backend.queueKey(in.key, false);
            }
            frames(80);  // past the fade home would start

            EXPECT_EQ(director()->getRunningScene(), scene.get());
            EXPECT_EQ(hud->runState(), before);
            EXPECT_TRUE(director()->isPaused());
            EXPECT_EQ(hud->helpPages[0], nullptr);
            EXPECT_EQ(heard.size(), soundsBefore);
            for (unsigned b = 0; b < JoystickCar::kButtonCount; ++b)
                EXPECT_FALSE(hud->pad->isButtonPressed(b)) << b;
            director()->resume();
        }
    }
}

// A key held from the run into the result (Forward, the jump) sends only
// auto-repeats there: they neither show nor move the focus nor press a button.
// Released and pressed again, the key is the panel's.
TEST_F(RunEndScenario, KeysHeldFromTheRunCountOnTheResultOnlyOncePressedAgain) {
    using engine::Key;
    const Key held[] = {Key::Right, Key::Left,  Key::Up,   Key::Down,
                        Key::Tab,   Key::Space, Key::Enter};
    const auto repeat = [this](Key k) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = k;
        e.repeat = true;
        backend.queueEvent(e);
    };
    for (const Key k : held) {
        SCOPED_TRACE(static_cast<int>(k));
        startRun();
        pinVehicleAt(200);
        backend.queueKey(k, true);
        for (int i = 0; i < 1 + 10 * kFramesPerStep + 90 + 60; ++i) {
            repeat(k);
            frames(1);
        }
        ASSERT_EQ(hud->runState(), State::GameOver);
        engine::RefPtr<engine::Scene> scene(director()->getRunningScene());
        ASSERT_NE(hud->focus, nullptr);
        EXPECT_EQ(hud->focus->getFocusedItem(), nullptr) << "the focus is not even shown";

        backend.queueKey(k, false);
        frames(1);
        key(k);
        EXPECT_NE(hud->focus->getFocusedItem(), nullptr) << "pressed again, it shows the focus";
        EXPECT_EQ(director()->getRunningScene(), scene.get());
        EXPECT_EQ(hud->runState(), State::GameOver);
        director()->resume();
    }
}

// As the player met it: Forward held while the result comes up, then Space to
// jump. Space only shows the focus; a new run starts only when asked again.
TEST_F(RunEndScenario, ForwardHeldIntoTheResultThenJumpStartsNoRun) {
    startRun();
    pinVehicleAt(200);
    backend.queueKey(engine::Key::Right, true);
    engine::InputEvent repeat;
    repeat.type = engine::InputEvent::Type::KeyDown;
    repeat.key = engine::Key::Right;
    repeat.repeat = true;
    for (int i = 0; i < 1 + 10 * kFramesPerStep + 90 + 60; ++i) {
        backend.queueEvent(repeat);
        frames(1);
    }
    ASSERT_EQ(hud->runState(), State::GameOver);
    HUD* result = hud;
    key(engine::Key::Space);
    frames(80);
    EXPECT_EQ(HUD::ofRunningScene(), result) << "still the result";
    EXPECT_EQ(result->runState(), State::GameOver);
    EXPECT_EQ(result->focus->getFocusedItem()->getPosition(), kHomeOnResult);
    director()->resume();
}

TEST_F(RunEndScenario, PadKeysDriveAgainAfterResume) {
    startRun();
    key(engine::Key::Escape);
    ASSERT_EQ(hud->runState(), State::Paused);
    key(engine::Key::Escape);
    ASSERT_EQ(hud->runState(), State::Playing);
    backend.queueKey(engine::Key::D, true);
    frames(1);
    EXPECT_TRUE(hud->pad->isButtonPressed(JoystickCar::kForward));
    backend.queueKey(engine::Key::D, false);
    frames(1);
    EXPECT_FALSE(hud->pad->isButtonPressed(JoystickCar::kForward));
}
