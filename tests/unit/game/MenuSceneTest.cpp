// The main menu's layout, its token label and its Exit.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "frontend/ConfirmPanel.h"
#include "frontend/MenuScene.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

class MenuSceneTest : public FrontEndFixture {
  protected:
    MenuScene* menu() { return screen<MenuScene>(); }
    /// The enabled item under a design point, over all of the menu's menus.
    MenuItem* itemAt(Vec2 at) {
        for (Node* child : menu()->getChildren()) {
            if (auto* m = dynamic_cast<Menu*>(child)) {
                if (MenuItem* item = m->itemAt(at))
                    return item;
            }
        }
        return nullptr;
    }
};

TEST_F(MenuSceneTest, TokenBalanceIsPaddedToFourDigitsAndNeverCut) {
    const std::pair<int, const char*> cases[] = {
        {0, "0000"}, {42, "0042"}, {9999, "9999"}, {12345, "12345"}};
    for (const auto& [score, shown] : cases) {
        store("Score", score);
        start(MenuScene::scene());
        EXPECT_EQ(menu()->tokenLabel()->getString(), shown);
        EXPECT_EQ(menu()->tokenLabel()->getPosition(), (Vec2{305, 245}));
    }
}

TEST_F(MenuSceneTest, EveryItemSitsWhereThePlayerLooksForIt) {
    start(MenuScene::scene());
    const std::pair<const char*, Vec2> items[] = {
        {"Play1.png", {240, 160}},        {"Help1.png", {210, 40}},
        {"Credit1.png", {270, 40}},       {"Reset1.png", {330, 40}},
        {"Moregames1.png", {55, 145}},    {"Rating1.png", {55, 55}},
        {"Gamesharing1.png", {425, 235}}, {"Socialsharing1.png", {425, 145}},
        {"Testinggroup1.png", {425, 55}}, {"Exit1.png", {460, 300}},
    };
    auto* frames = SpriteFrameCache::getInstance();
    for (const auto& [frame, at] : items) {
        SCOPED_TRACE(frame);
        auto* item = dynamic_cast<MenuItemSprite*>(itemAt(at));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPosition(), at);
        auto* normal = dynamic_cast<Sprite*>(item->getNormalImage());
        ASSERT_NE(normal, nullptr);
        EXPECT_TRUE(normal->isFrameDisplayed(frames->spriteFrameByName(frame)));
    }
    EXPECT_EQ(itemAt({150, 40}), menu()->soundToggle());
    EXPECT_FLOAT_EQ(itemAt({460, 300})->getScale(), 0.6f);
    EXPECT_EQ(menu()->background->getStartColor(), kMenuPalette[0]);
}

constexpr Vec2 kExit{460, 300};
constexpr Vec2 kReset{330, 40};
constexpr Vec2 kYes{170, 130};
constexpr Vec2 kNo{310, 130};

// On the desktop Exit and Reset ask first, and Back on the menu (Escape, B,
// Start) is Exit; whatever answers No (the button, Back on the keyboard or
// gamepad, the focus left where it starts) keeps everything, and only Yes
// quits or resets.
TEST_F(MenuSceneTest, ExitAndResetAskFirstAndOnlyYesActs) {
    enum class Ask { Tap, Escape, PadStart };
    enum class Answer {
        TapNo,
        Escape,
        PadB,
        PadStart,
        EnterTwice,
        PadATwice,
        TapYes,
        KeysToYes,
        PadToYes
    };
    struct Case {
        const char* name;
        Vec2 button;
        Answer answer;
        bool acts;
        Ask ask = Ask::Tap;
    };
    const Case cases[] = {
        {"exit, No", kExit, Answer::TapNo, false},
        {"exit, Escape", kExit, Answer::Escape, false},
        {"exit, B", kExit, Answer::PadB, false},
        {"exit, Start", kExit, Answer::PadStart, false},
        {"exit, Enter on the first focus", kExit, Answer::EnterTwice, false},
        {"exit, Yes", kExit, Answer::TapYes, true},
        {"exit, Left and Enter", kExit, Answer::KeysToYes, true},
        {"reset, No", kReset, Answer::TapNo, false},
        {"reset, Escape", kReset, Answer::Escape, false},
        {"reset, A on the first focus", kReset, Answer::PadATwice, false},
        {"reset, Yes", kReset, Answer::TapYes, true},
        {"reset, d-pad left and A", kReset, Answer::PadToYes, true},
        {"Escape on the menu, Escape", kExit, Answer::Escape, false, Ask::Escape},
        {"Escape on the menu, No", kExit, Answer::TapNo, false, Ask::Escape},
        {"Escape on the menu, Yes", kExit, Answer::TapYes, true, Ask::Escape},
        {"Start on the menu, B", kExit, Answer::PadB, false, Ask::PadStart},
        {"Start on the menu, d-pad left and A", kExit, Answer::PadToYes, true, Ask::PadStart},
    };
    auto pad = [this](PadButton b) {
        backend.queuePad(b, true);
        frames(1);
        backend.queuePad(b, false);
        frames(2);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        useBackend();
        store("Score", 2500);
        store("character4", 1);
        start(MenuScene::scene());
        switch (c.ask) {
            case Ask::Tap:
                tap(c.button);
                break;
            case Ask::Escape:
                press(Key::Escape);
                break;
            case Ask::PadStart:
                pad(PadButton::Start);
                break;
        }
        auto* panel = childOf<ConfirmPanel>(menu());
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(director()->hasEnded());
        EXPECT_EQ(stored("Score"), 2500);
        // The menu beneath is asleep.
        tap({240, 160});
        EXPECT_NE(screen<MenuScene>(), nullptr) << "Play under the panel";
        switch (c.answer) {
            case Answer::TapNo:
                tap(kNo);
                break;
            case Answer::Escape:
                press(Key::Escape);
                break;
            case Answer::PadB:
                pad(PadButton::B);
                break;
            case Answer::PadStart:
                pad(PadButton::Start);
                break;
            case Answer::EnterTwice:
                press(Key::Enter);
                press(Key::Enter);
                break;
            case Answer::PadATwice:
                pad(PadButton::A);
                pad(PadButton::A);
                break;
            case Answer::TapYes:
                tap(kYes);
                break;
            case Answer::KeysToYes:
                press(Key::Left);
                press(Key::Left);
                press(Key::Enter);
                break;
            case Answer::PadToYes:
                pad(PadButton::DpadLeft);
                pad(PadButton::DpadLeft);
                pad(PadButton::A);
                break;
        }
        EXPECT_EQ(childOf<ConfirmPanel>(menu()), nullptr) << "answered";
        const bool quit = c.button == kExit && c.acts;
        EXPECT_EQ(director()->hasEnded(), quit);
        const bool wiped = c.button == kReset && c.acts;
        EXPECT_EQ(stored("Score"), wiped ? 0 : 2500);
        EXPECT_EQ(stored("character4"), wiped ? 0 : 1);
        if (!c.acts) {
            tap({240, 160});
            EXPECT_EQ(screen<MenuScene>(), nullptr) << "the menu is awake again";
        }
    }
}

// The focus was kept on the button that led away; coming back from Help and
// pressing Enter must not press whatever that focus had wandered onto.
TEST_F(MenuSceneTest, FocusStartsOnPlayEachTimeTheMenuIsEntered) {
    start(MenuScene::scene());
    auto* focus = childOf<MenuFocus>(menu());
    ASSERT_NE(focus, nullptr);
    press(Key::Tab);
    while (focus->getFocusedItem() != itemAt({210, 40}))
        press(Key::Tab);
    press(Key::Enter);
    ASSERT_EQ(screen<MenuScene>(), nullptr) << "help pushed";
    press(Key::Escape);
    ASSERT_EQ(screen<MenuScene>(), menu());
    ASSERT_NE(screen<MenuScene>(), nullptr);
    EXPECT_EQ(focus->getFocusedItem(), itemAt({240, 160}));
    press(Key::Enter);
    EXPECT_FALSE(director()->hasEnded());
    EXPECT_EQ(screen<MenuScene>(), nullptr) << "Play leads to the selection";
}

TEST_F(MenuSceneTest, KeysReachEveryItemAndEnterPressesTheFocusedOne) {
    start(MenuScene::scene());
    // Tab walks the items in reading order; eleven steps come round again.
    press(Key::Tab);
    auto* focus = childOf<MenuFocus>(menu());
    ASSERT_NE(focus, nullptr);
    MenuItem* first = focus->getFocusedItem();
    ASSERT_NE(first, nullptr);
    std::set<MenuItem*> seen{first};
    for (int i = 0; i < 10; ++i) {
        press(Key::Tab);
        seen.insert(focus->getFocusedItem());
    }
    EXPECT_EQ(seen.size(), 11u);
    press(Key::Tab);
    EXPECT_EQ(focus->getFocusedItem(), first);
    while (focus->getFocusedItem() != menu()->soundToggle())
        press(Key::Tab);
    press(Key::Enter);
    EXPECT_EQ(stored("mute"), 1);
}

}  // namespace
