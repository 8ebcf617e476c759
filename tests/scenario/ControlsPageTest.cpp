// The Options screen's Controls page driven as a player would: a slot waits
// for a key or button, binds it, asks before taking another action's, cancels
// on Escape, Start or a touch, refuses the menus' keys; Defaults; the run
// then drives with what was bound, a gamepad button among them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "frontend/ConfirmPanel.h"
#include "frontend/ControlsPage.h"
#include "frontend/MenuScene.h"
#include "frontend/OptionsScene.h"
#include "hud/HUD.h"
#include "scene/HelloWorld.h"
#include "unit/game/FrontEndFixture.h"
#include "vehicles/JoystickCar.h"

using controls::Action;
using engine::Key;
using engine::MenuFocus;
using engine::MenuItem;
using engine::Vec2;
using Button = engine::PadButton;
using controls::Input;

namespace {

class ControlsPageTest : public FrontEndFixture {
  protected:
    // The Options screen on its Controls page, over the menu.
    void openControls() {
        start(MenuScene::scene());
        director()->pushScene(OptionsScene::scene());
        frames(2);
        options = screen<OptionsScene>();
        ASSERT_NE(options, nullptr);
        options->showPage(OptionsScene::Page::Controls);
        page = options->controlsPage();
        frames(1);
    }
    ConfirmPanel* question() const { return childOf<ConfirmPanel>(options); }
    void padPress(Button b) {
        backend.queuePad(b, true);
        frames(1);
        backend.queuePad(b, false);
        frames(2);
    }
    // The focus walked onto item with Tab, then Enter.
    void pressWithKeys(MenuItem* item) {
        for (int i = 0; options->focus()->getFocusedItem() != item; ++i) {
            ASSERT_LT(i, 40) << "the focus never reaches the item";
            press(Key::Tab);
        }
        press(Key::Enter);
    }
    static int bound(const char* key) { return stored(key); }

    OptionsScene* options = nullptr;
    ControlsPage* page = nullptr;
};

TEST_F(ControlsPageTest, ASlotWaitsForAKeyAndBindsSwapsOrCancels) {
    // One wait each: the slot pressed, what the player does, what follows.
    struct Step {
        const char* what;
        Action action;
        int slot;
        std::vector<Input> inputs;  // sent while the slot waits
        bool asked;                 // a question to swap came up
        bool yes;                   // and its answer
        // Afterwards: the slots' texts, the wait still up.
        std::vector<std::pair<std::pair<Action, int>, std::string>> shows;
        bool waiting;
        const char* note;  // the wait's note, when it stays
    };
    const std::vector<Step> steps = {
        {"a free key binds at once",
         Action::Forward,
         1,
         {Input::ofKey(Key::K)},
         false,
         false,
         {{{Action::Forward, 1}, "K"}, {{Action::Forward, 0}, "Right"}},
         false,
         nullptr},
        {"Escape cancels, nothing changes",
         Action::Brake,
         0,
         {Input::ofKey(Key::Escape)},
         false,
         false,
         {{{Action::Brake, 0}, "Left"}},
         false,
         nullptr},
        {"Tab stays the menus': the wait stays, and a key after binds",
         Action::Jump,
         0,
         {Input::ofKey(Key::Tab)},
         false,
         false,
         {{{Action::Jump, 0}, "Up"}},
         true,
         "Tab and Enter stay the menus' keys"},
        {"a button is not a key: the wait stays",
         Action::Jump,
         0,
         {Input::ofButton(Button::Y)},
         false,
         false,
         {{{Action::Jump, 0}, "Up"}},
         true,
         nullptr},
        {"and a key after binds",
         Action::Jump,
         0,
         {Input::ofKey(Key::J)},
         false,
         false,
         {{{Action::Jump, 0}, "J"}},
         false,
         nullptr},
        {"another action's key, the swap refused",
         Action::Spin,
         0,
         {Input::ofKey(Key::K)},
         true,
         false,
         {{{Action::Spin, 0}, "Left Shift"}, {{Action::Forward, 1}, "K"}},
         false,
         nullptr},
        {"another action's key, swapped",
         Action::Spin,
         0,
         {Input::ofKey(Key::K)},
         true,
         true,
         {{{Action::Spin, 0}, "K"}, {{Action::Forward, 1}, "Left Shift"}},
         false,
         nullptr},
        {"a fixed extra of another action, taken",
         Action::Pause,
         1,
         {Input::ofKey(Key::Space)},
         true,
         true,
         {{{Action::Pause, 1}, "Space"}, {{Action::Jump, 0}, "J"}},
         false,
         nullptr},
        {"the same action's other slot: the two swap unasked",
         Action::Brake,
         1,
         {Input::ofKey(Key::Left)},
         false,
         false,
         {{{Action::Brake, 0}, "S"}, {{Action::Brake, 1}, "Left"}},
         false,
         nullptr},
        {"the pad slot takes a button; Start cancels another wait after",
         Action::Jump,
         controls::kPadSlot,
         {Input::ofButton(Button::Y)},
         false,
         false,
         {{{Action::Jump, controls::kPadSlot}, "Y"}},
         false,
         nullptr},
    };
    openControls();
    ASSERT_FALSE(HasFatalFailure());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (!page->isCapturing())
            pressWithKeys(page->slotItem(s.action, s.slot));
        ASSERT_TRUE(page->isCapturing());
        EXPECT_EQ(
            page->capturePrompt()->getString(),
            std::string(s.slot == controls::kPadSlot ? "Press a button for " : "Press a key for ") +
                controls::actionName(s.action) + "...");
        for (const Input& input : s.inputs) {
            if (input.pad)
                padPress(input.button);
            else
                press(input.key);
        }
        ConfirmPanel* asked = question();
        EXPECT_EQ(asked != nullptr, s.asked);
        if (asked) {
            if (s.yes) {
                // The focus starts on No.
                MenuFocus* panelFocus = childOf<MenuFocus>(asked);
                for (int i = 0; panelFocus->getFocusedItem() != asked->yesItem(); ++i) {
                    ASSERT_LT(i, 3);
                    press(Key::Left);
                }
                press(Key::Enter);
            } else {
                press(Key::Escape);
            }
            EXPECT_EQ(question(), nullptr);
        }
        for (const auto& [where, text] : s.shows)
            EXPECT_EQ(page->slotText(where.first, where.second), text)
                << controls::actionName(where.first) << " " << where.second;
        EXPECT_EQ(page->isCapturing(), s.waiting);
        if (s.note && page->isCapturing()) {
            EXPECT_EQ(page->captureNote()->getString(), s.note);
        }
    }
    // Stored as the engine's codes, the pad's + 1; what is its default stays 0.
    EXPECT_EQ(bound("bind_forward_1"), static_cast<int>(Key::LeftShift));
    EXPECT_EQ(bound("bind_spin_0"), static_cast<int>(Key::K));
    EXPECT_EQ(bound("bind_jump_2"), static_cast<int>(Button::Y) + 1);
    EXPECT_EQ(bound("bind_forward_0"), 0);

    // Start and a touch cancel a wait too.
    for (const bool touch : {false, true}) {
        pressWithKeys(page->slotItem(Action::Forward, 0));
        ASSERT_TRUE(page->isCapturing());
        if (touch)
            tap({240, 300});
        else
            padPress(Button::Start);
        EXPECT_FALSE(page->isCapturing()) << touch;
        EXPECT_EQ(page->slotText(Action::Forward, 0), "Right");
        EXPECT_EQ(director()->sceneStackSize(), 2u) << "the screen stays";
    }

    pressWithKeys(page->defaultsItem());
    EXPECT_EQ(page->bindings(), controls::defaults());
    for (const char* key : settings_keys::kBindingKeys)
        EXPECT_EQ(bound(key), 0) << key;
}

TEST_F(ControlsPageTest, TheWaitIsShownOverThePage) {
    store("bind_spin_0", static_cast<int>(Key::K));
    openControls();
    ASSERT_FALSE(HasFatalFailure());
    // The tabs take a click.
    const auto tabAt = [this](OptionsScene::Page p) {
        const MenuItem* tab = options->tab(p);
        const engine::Size size = tab->getContentSize();
        return tab->convertToWorldSpace({size.width / 2, size.height / 2});
    };
    tap(tabAt(OptionsScene::Page::General));
    EXPECT_EQ(options->page(), OptionsScene::Page::General);
    EXPECT_FALSE(page->isVisible());
    tap(tabAt(OptionsScene::Page::Controls));
    ASSERT_EQ(options->page(), OptionsScene::Page::Controls);
    tap(page->slotItem(Action::Jump, 1)->convertToWorldSpace({37, 11}));
    ASSERT_TRUE(page->isCapturing());
    press(Key::Tab);
    ASSERT_TRUE(screenshot("controls-capture"));
    press(Key::Escape);
    ASSERT_TRUE(screenshot("controls"));
    EXPECT_EQ(page->slotText(Action::Spin, 0), "K");
}

// Bound on the page with the gamepad alone, then driven: the run's pad holds
// Jump on the new button, and the old one no longer jumps; the pause button
// bound pauses and resumes the run.
TEST_F(ControlsPageTest, AButtonBoundWithTheGamepadDrivesTheRun) {
    openControls();
    ASSERT_FALSE(HasFatalFailure());
    MenuFocus* focus = options->focus();
    MenuItem* target = page->slotItem(Action::Jump, controls::kPadSlot);
    padPress(Button::DpadDown);  // shows the focus
    for (int i = 0; focus->getFocusedItem() != target; ++i) {
        ASSERT_LT(i, 20);
        const Vec2 at = focus->getFocusedItem()->getPosition();
        const Vec2 to = target->getPosition();
        if (std::abs(at.y - to.y) > 1)
            padPress(at.y > to.y ? Button::DpadDown : Button::DpadUp);
        else
            padPress(at.x < to.x ? Button::DpadRight : Button::DpadLeft);
    }
    padPress(Button::A);
    ASSERT_TRUE(page->isCapturing());
    padPress(Button::RightShoulder);
    EXPECT_EQ(page->slotText(Action::Jump, controls::kPadSlot), "RB");
    padPress(Button::B);  // back to the menu
    EXPECT_EQ(director()->sceneStackSize(), 1u);

    store("number", 1);
    start(HelloWorld::scene());
    seconds(1);
    HUD* hud = HUD::ofRunningScene();
    ASSERT_NE(hud, nullptr);
    JoystickCar* pad = hud->pad;
    struct Case {
        Button button;
        bool jumps;
    };
    for (const Case& c : {Case{Button::RightShoulder, true}, Case{Button::A, false}}) {
        backend.queuePad(c.button, true);
        frames(1);
        EXPECT_EQ(pad->isButtonPressed(JoystickCar::kJump), c.jumps) << static_cast<int>(c.button);
        backend.queuePad(c.button, false);
        frames(1);
        EXPECT_FALSE(pad->isButtonPressed(JoystickCar::kJump));
    }
    // The pause button of the table: Back pauses, and again resumes.
    padPress(Button::Back);
    EXPECT_EQ(hud->runState(), HUD::RunState::Paused);
    padPress(Button::Back);
    EXPECT_EQ(hud->runState(), HUD::RunState::Playing);
}

// Bound from the pause panel's options: the run drives with it once resumed.
TEST_F(ControlsPageTest, ABindingMadeOverAPausedRunDrivesItWhenResumed) {
    store("number", 1);
    start(HelloWorld::scene());
    seconds(1);
    HUD* hud = HUD::ofRunningScene();
    ASSERT_NE(hud, nullptr);
    press(Key::Escape);
    ASSERT_EQ(hud->runState(), HUD::RunState::Paused);
    hud->optionsScreen(nullptr);
    frames(2);
    options = screen<OptionsScene>();
    ASSERT_NE(options, nullptr);
    options->showPage(OptionsScene::Page::Controls);
    page = options->controlsPage();
    page->startCapture(Action::Jump, 0);
    press(Key::K);
    ASSERT_EQ(page->slotText(Action::Jump, 0), "K");
    press(Key::Escape);  // back to the pause panel
    ASSERT_EQ(HUD::ofRunningScene(), hud);
    press(Key::Escape);  // and on with the run
    ASSERT_EQ(hud->runState(), HUD::RunState::Playing);
    for (const auto& [key, jumps] : {std::pair{Key::K, true}, std::pair{Key::Up, false}}) {
        backend.queueKey(key, true);
        frames(1);
        EXPECT_EQ(hud->pad->isButtonPressed(JoystickCar::kJump), jumps) << static_cast<int>(key);
        backend.queueKey(key, false);
        frames(1);
    }
}

}  // namespace
