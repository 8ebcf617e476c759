// The options' rows of the world board: the switch needs an address and, the
// first time, a name the board takes; the name prompt keeps the board's rule,
// and the keys reach it before the options behind it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/MenuItem.h"
#include "frontend/MenuScene.h"
#include "frontend/OnlineBoardRow.h"
#include "frontend/OptionsScene.h"
#include "online/BoardClient.h"
#include "support/TestNames.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

constexpr const char* kAddress = "http://127.0.0.1:9";

class OnlineBoardRowTest : public FrontEndFixture {
  protected:
    void SetUp() override {
        FrontEndFixture::SetUp();
        online::resetBoardClient();
    }
    void TearDown() override {
        online::resetBoardClient();
        FrontEndFixture::TearDown();
    }
    OptionsScene* openOptions() {
        start(MenuScene::scene());
        director()->pushScene(OptionsScene::scene());
        frames(2);
        return screen<OptionsScene>();
    }
    static OnlineBoardRow* rowOf(OptionsScene* options) {
        return options->getChildOfType<OnlineBoardRow>();
    }
    static std::string shownName(const OnlineBoardRow* row) {
        return static_cast<LabelBMFont*>(row->nameButton()->getNormalImage())->getString();
    }
    static bool on() { return stored(settings_keys::kBoardOnline) == 1; }
    static std::string name() {
        return Settings::getInstance().getStringForKey(settings_keys::kBoardName);
    }
    void type(const std::string& text) {
        backend.queueEvent(InputEvent::textInput(text));
        frames(1);
    }
};

struct SwitchCase {
    const char* what;
    const char* address;     // the setting; "" for none
    const char* storedName;  // "" for none
    bool storedOn;
    // What happens after the switch is pressed.
    bool promptUp;
    bool onAfter;
    OnlineBoardRow::Shown shown;
};

const SwitchCase kSwitchCases[] = {
    {"no address: it says so and stays off", "", "", false, false, false,
     OnlineBoardRow::NoAddress},
    {"no address, a name: still off", "", "Ana", false, false, false, OnlineBoardRow::NoAddress},
    {"an address that is no web address", "ftp://board", "Ana", false, false, false,
     OnlineBoardRow::NoAddress},
    {"an address, no name: the name is asked first", kAddress, "", false, true, false,
     OnlineBoardRow::Off},
    {"an address and a name: on at once", kAddress, "Ana", false, false, true, OnlineBoardRow::On},
    {"on: pressed, off", kAddress, "Ana", true, false, false, OnlineBoardRow::Off},
};

class OnlineBoardSwitch : public OnlineBoardRowTest,
                          public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(OnlineBoardSwitch, NeedsAnAddressAndAName) {
    const SwitchCase& c = GetParam();
    Settings::getInstance().setStringForKey(settings_keys::kBoardUrl, c.address);
    Settings::getInstance().setStringForKey(settings_keys::kBoardName, c.storedName);
    store(settings_keys::kBoardOnline, c.storedOn ? 1 : 0);
    OptionsScene* options = openOptions();
    ASSERT_NE(options, nullptr);
    OnlineBoardRow* row = rowOf(options);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(options->switchOf(OnlineBoardRow::kSwitchCaption), row->onlineSwitch());
    EXPECT_EQ(row->onlineSwitch()->getSelectedIndex(),
              c.storedOn ? OnlineBoardRow::On : OnlineBoardRow::Off);
    row->onlineSwitch()->activate();
    frames(1);
    EXPECT_EQ(row->prompt() != nullptr, c.promptUp);
    EXPECT_EQ(on(), c.onAfter);
    EXPECT_EQ(row->onlineSwitch()->getSelectedIndex(), static_cast<unsigned>(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Cases, OnlineBoardSwitch, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return testName(info.param.what); });

TEST_F(OnlineBoardRowTest, TheFirstTurnOnAsksTheNameOnceAndKeepsItTrimmed) {
    Settings::getInstance().setStringForKey(settings_keys::kBoardUrl, kAddress);
    OptionsScene* options = openOptions();
    OnlineBoardRow* row = rowOf(options);
    EXPECT_EQ(shownName(row), "None yet");
    row->onlineSwitch()->activate();
    frames(1);
    NamePrompt* prompt = row->prompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(screenshot("online-board-name-prompt-empty"));

    // Nothing but spaces: refused, with the board's reason, and the panel stays.
    type("   ");
    press(Key::Enter);
    ASSERT_EQ(row->prompt(), prompt);
    EXPECT_EQ(prompt->problem(), "The name is empty");
    EXPECT_FALSE(on());

    press(Key::Backspace);
    EXPECT_EQ(prompt->problem(), "") << "the reason goes with the name it was for";
    type("Ana Lima ");
    ASSERT_TRUE(screenshot("online-board-name-prompt"));
    press(Key::Enter);
    EXPECT_EQ(row->prompt(), nullptr);
    EXPECT_EQ(name(), "Ana Lima");
    EXPECT_TRUE(on());
    EXPECT_EQ(row->onlineSwitch()->getSelectedIndex(), static_cast<unsigned>(OnlineBoardRow::On));
    EXPECT_EQ(shownName(row), "Ana Lima");
    ASSERT_TRUE(screenshot("online-board-options"));

    // Off and on again: the name is not asked again.
    row->onlineSwitch()->activate();
    row->onlineSwitch()->activate();
    frames(1);
    EXPECT_EQ(row->prompt(), nullptr);
    EXPECT_TRUE(on());

    // Written with the options as the screen goes.
    press(Key::Escape);
    Settings::getInstance().load();
    EXPECT_EQ(name(), "Ana Lima");
    EXPECT_TRUE(on());
}

TEST_F(OnlineBoardRowTest, EscapeGivesUpTheNameAndTheBoardStaysOff) {
    Settings::getInstance().setStringForKey(settings_keys::kBoardUrl, kAddress);
    OptionsScene* options = openOptions();
    OnlineBoardRow* row = rowOf(options);
    row->onlineSwitch()->activate();
    frames(1);
    ASSERT_NE(row->prompt(), nullptr);
    // The letters go to the field, not to the options behind it.
    type("Bo");
    press(Key::Escape);
    EXPECT_EQ(row->prompt(), nullptr);
    EXPECT_EQ(name(), "");
    EXPECT_FALSE(on());
    EXPECT_EQ(row->onlineSwitch()->getSelectedIndex(), static_cast<unsigned>(OnlineBoardRow::Off));
    EXPECT_EQ(screen<OptionsScene>(), options) << "Escape closed the prompt, not the options";
    EXPECT_FALSE(backend.textInputOn());
}

TEST_F(OnlineBoardRowTest, TheNameIsChangedFromItsRowWithTheOldOneToEdit) {
    Settings::getInstance().setStringForKey(settings_keys::kBoardName, "Ana");
    OptionsScene* options = openOptions();
    OnlineBoardRow* row = rowOf(options);
    EXPECT_EQ(shownName(row), "Ana");
    row->nameButton()->activate();
    frames(1);
    ASSERT_NE(row->prompt(), nullptr);
    EXPECT_EQ(row->prompt()->field()->getText(), "Ana");
    EXPECT_TRUE(backend.textInputOn());
    press(Key::Backspace);
    type("\xC3\xAF s");
    row->prompt()->okItem()->activate();
    frames(1);
    EXPECT_EQ(name(), "An\xC3\xAF s");
    EXPECT_EQ(shownName(row), "An\xC3\xAF s");
    // Changing the name does not turn the board on.
    EXPECT_FALSE(on());
}

}  // namespace
