// The bindings as stored and as bound: a value in the options file that names
// no key, one two actions share, or an empty one reads as that slot's default
// with one log line, and every action keeps a key and a button; binding swaps
// with the slot that had the input.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameSceneFixture.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"
#include "vehicles/ControlBindings.h"

namespace {

using controls::Action;
using controls::Input;
using engine::Key;
using Button = engine::PadButton;

constexpr int kPad = controls::kPadSlot;

int code(Key k) {
    return static_cast<int>(k);
}
int code(Button b) {
    return static_cast<int>(b) + 1;
}

class ControlBindingsTest : public GameSceneTest {};

TEST_F(ControlBindingsTest, ABadStoredBindingReadsAsItsDefaultWithOneLogLine) {
    struct Slot {
        Action action;
        int slot;
        Input input;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> stored;
        std::vector<Slot> reads;
        std::size_t logged;
    };
    const Case cases[] = {
        {"nothing stored: the first table", {}, {{Action::Jump, 1, Input::ofKey(Key::W)}}, 0},
        {"0 is the default", {{"bind_jump_1", 0}}, {{Action::Jump, 1, Input::ofKey(Key::W)}}, 0},
        {"a key of its own",
         {{"bind_forward_1", code(Key::K)}},
         {{Action::Forward, 1, Input::ofKey(Key::K)},
          {Action::Forward, 0, Input::ofKey(Key::Right)}},
         0},
        {"a swap as the page stores it",
         {{"bind_forward_0", code(Key::W)}, {"bind_jump_1", code(Key::Right)}},
         {{Action::Forward, 0, Input::ofKey(Key::W)}, {Action::Jump, 1, Input::ofKey(Key::Right)}},
         0},
        {"a key code past the last key",
         {{"bind_forward_0", 9999}},
         {{Action::Forward, 0, Input::ofKey(Key::Right)}},
         1},
        {"a negative code", {{"bind_brake_1", -3}}, {{Action::Brake, 1, Input::ofKey(Key::S)}}, 1},
        {"Escape, kept for the way back",
         {{"bind_pause_0", code(Key::Escape)}},
         {{Action::Pause, 0, Input::ofKey(Key::P)}},
         1},
        {"Tab, kept for the menus",
         {{"bind_spin_1", code(Key::Tab)}},
         {{Action::Spin, 1, Input::ofKey(Key::RightShift)}},
         1},
        {"an F key, the desktop's",
         {{"bind_jump_0", code(Key::F1)}},
         {{Action::Jump, 0, Input::ofKey(Key::Up)}},
         1},
        {"a button of its own",
         {{"bind_jump_2", code(Button::Y)}},
         {{Action::Jump, kPad, Input::ofButton(Button::Y)}},
         0},
        {"Start, kept for the pause",
         {{"bind_jump_2", code(Button::Start)}},
         {{Action::Jump, kPad, Input::ofButton(Button::A)}},
         1},
        {"a button past the last",
         {{"bind_spin_2", code(Button::Count)}},
         {{Action::Spin, kPad, Input::ofButton(Button::B)}},
         1},
        {"two actions on one key: the later gives it up",
         {{"bind_jump_0", code(Key::K)}, {"bind_spin_0", code(Key::K)}},
         {{Action::Jump, 0, Input::ofKey(Key::K)}, {Action::Spin, 0, Input::ofKey(Key::LeftShift)}},
         1},
        {"two actions on one button",
         {{"bind_brake_2", code(Button::RightTrigger)}},
         {{Action::Forward, kPad, Input::ofButton(Button::RightTrigger)},
          {Action::Brake, kPad, Input::ofButton(Button::LeftTrigger)}},
         1},
        {"a key that is another slot's default: every key reads as the first table",
         {{"bind_forward_0", code(Key::W)}, {"bind_spin_1", code(Key::M)}},
         {{Action::Forward, 0, Input::ofKey(Key::Right)},
          {Action::Jump, 1, Input::ofKey(Key::W)},
          {Action::Spin, 1, Input::ofKey(Key::RightShift)},
          {Action::Jump, kPad, Input::ofButton(Button::A)}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Settings::getInstance().reset();
        useScratchStorage();
        for (const auto& [key, value] : c.stored)
            engine::Settings::getInstance().setIntegerForKey(key, value);
        engine::LogCapture log;
        const controls::Bindings read = controls::stored();
        for (const Slot& s : c.reads)
            EXPECT_EQ(read.slot(s.action, s.slot), s.input)
                << controls::actionName(s.action) << " " << s.slot;
        EXPECT_EQ(log.count("bind"), c.logged) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_EQ(controls::stored(), read) << "read again the same";
        EXPECT_EQ(log.count("bind"), c.logged) << "logged once, however often it is read";
        // Every action can be driven, and no input has two slots.
        for (Action a : controls::kActions) {
            for (int s = 0; s <= kPad; ++s)
                EXPECT_EQ(controls::slotHolding(read, read.slot(a, s)), (controls::Holder{a, s}));
        }
    }
}

TEST_F(ControlBindingsTest, AnEmptyBindingInTheOptionsFileReadsAsTheDefault) {
    scratch.write("options.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>bind_jump_0</key><string></string>"
                  "<key>bind_jump_1</key><integer>22</integer>"
                  "</dict></plist>\n");
    engine::LogCapture log;
    engine::Settings::getInstance().reset();
    useScratchStorage();
    const controls::Bindings read = controls::stored();
    EXPECT_EQ(read.slot(Action::Jump, 0), Input::ofKey(Key::Up));
    EXPECT_EQ(read.slot(Action::Jump, 1), Input::ofKey(Key::K)) << "the file was read: 22 is K";
    EXPECT_EQ(log.count("bind_jump_0"), 1u);
    EXPECT_EQ(controls::stored(), read);
    EXPECT_EQ(log.count("bind_jump_0"), 1u) << "once, however often it is read";
}

TEST_F(ControlBindingsTest, BindingSwapsWithTheSlotThatHadTheInput) {
    struct Case {
        const char* what;
        Action action;
        int slot;
        Input input;
        // Slots that then hold something else than the first table.
        std::vector<std::pair<std::pair<Action, int>, Input>> changed;
    };
    const Case cases[] = {
        {"a free key",
         Action::Jump,
         1,
         Input::ofKey(Key::K),
         {{{Action::Jump, 1}, Input::ofKey(Key::K)}}},
        {"another action's key: the two swap",
         Action::Forward,
         0,
         Input::ofKey(Key::W),
         {{{Action::Forward, 0}, Input::ofKey(Key::W)},
          {{Action::Jump, 1}, Input::ofKey(Key::Right)}}},
        {"its own other key",
         Action::Brake,
         1,
         Input::ofKey(Key::Left),
         {{{Action::Brake, 1}, Input::ofKey(Key::Left)},
          {{Action::Brake, 0}, Input::ofKey(Key::S)}}},
        {"its own key again", Action::Brake, 0, Input::ofKey(Key::Left), {}},
        {"an extra of another action",
         Action::Pause,
         1,
         Input::ofKey(Key::Space),
         {{{Action::Pause, 1}, Input::ofKey(Key::Space)}}},
        {"another action's button",
         Action::Spin,
         kPad,
         Input::ofButton(Button::A),
         {{{Action::Spin, kPad}, Input::ofButton(Button::A)},
          {{Action::Jump, kPad}, Input::ofButton(Button::B)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const controls::Bindings bound =
            controls::bind(controls::defaults(), c.action, c.slot, c.input);
        for (Action a : controls::kActions) {
            for (int s = 0; s <= kPad; ++s) {
                Input expected = controls::defaults().slot(a, s);
                for (const auto& [where, input] : c.changed) {
                    if (where == std::pair{a, s})
                        expected = input;
                }
                EXPECT_EQ(bound.slot(a, s), expected) << controls::actionName(a) << " " << s;
            }
        }
    }
    // An extra a slot takes is no longer the other action's.
    const controls::Bindings spaceToPause =
        controls::bind(controls::defaults(), Action::Pause, 1, Input::ofKey(Key::Space));
    EXPECT_EQ(controls::inputNames(spaceToPause, Action::Jump, false), "Up  W");
    EXPECT_EQ(controls::inputNames(controls::defaults(), Action::Jump, false), "Up  W  Space");
    EXPECT_EQ(controls::inputNames(controls::defaults(), Action::Spin, false), "Shift  Q  E");
    EXPECT_EQ(controls::inputNames(controls::defaults(), Action::Forward, true), "RT  D-pad right");
}

TEST_F(ControlBindingsTest, EveryBindingIsKeptInTheOptionsFile) {
    for (const char* action : settings_keys::kBindingActions) {
        for (int slot = 0; slot < settings_keys::kBindingSlots; ++slot)
            EXPECT_TRUE(settings_keys::isOption(settings_keys::bindingKey(action, slot)))
                << action << " " << slot;
    }
    EXPECT_FALSE(settings_keys::isOption("bind_forward_3"));
}

}  // namespace
