// The main menu's layout, its token label and its Exit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "frontend/ConfirmPanel.h"
#include "frontend/MenuScene.h"
#include "services/DesktopNativeCalls.h"
#include "services/ServiceSettings.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

class MenuSceneTest : public FrontEndFixture {
  protected:
    void TearDown() override {
        ServiceSettings::setCurrent({});
        unsetenv(DesktopNativeCalls::kEmailVariable);
        FrontEndFixture::TearDown();
    }
    /// The services behind More games, Rating and the testing group, set as
    /// given ("" for unset).
    static void serve(const std::string& portfolio, const std::string& store,
                      const std::string& testers) {
        ServiceSettings settings;
        settings.portfolioPageUrl = portfolio;
        settings.storePageUrl = store;
        ServiceSettings::setCurrent(settings);
        if (testers.empty())
            unsetenv(DesktopNativeCalls::kEmailVariable);
        else
            setenv(DesktopNativeCalls::kEmailVariable, testers.c_str(), 1);
    }
    static void serveEverything() {
        serve("https://maker.test/games", "https://store.test/velkaro", "testers@maker.test");
    }
    /// How many items Tab stops on before it comes round again.
    std::size_t focusStops() {
        press(Key::Tab);
        auto* focus = childOf<MenuFocus>(menu());
        MenuItem* first = focus ? focus->getFocusedItem() : nullptr;
        if (!first)
            return 0;
        std::set<MenuItem*> seen{first};
        for (press(Key::Tab); focus->getFocusedItem() != first && seen.size() < 100;
             press(Key::Tab))
            seen.insert(focus->getFocusedItem());
        return seen.size();
    }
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
    // Four is a minimum width: 42 gains two zeros, while 12345 keeps all five digits.
    const std::pair<int, const char*> cases[] = {
        {0, "0000"}, {42, "0042"}, {9999, "9999"}, {12345, "12345"}};
    for (const auto& [score, shown] : cases) {
        // Stored before the scene is built, so that the label has this balance to show from the
        // start.
        store("Score", score);
        start(MenuScene::scene());
        EXPECT_EQ(menu()->tokenLabel()->getString(), shown);
        EXPECT_EQ(menu()->tokenLabel()->getPosition(), (Vec2{305, 245}));
    }
}

TEST_F(MenuSceneTest, EveryItemSitsWhereThePlayerLooksForIt) {
    serveEverything();
    start(MenuScene::scene());
    const std::pair<const char*, Vec2> items[] = {
        {"Play1.png", {240, 160}},          {"Help1.png", {165, 40}},
        {"Credit1.png", {220, 40}},         {"Reset1.png", {275, 40}},
        {"Options1.png", {330, 40}},        {"Moregames1.png", {55, 145}},
        {"Rating1.png", {55, 55}},          {"Gamesharing1.png", {425, 235}},
        {"Socialsharing1.png", {425, 145}}, {"Testinggroup1.png", {425, 55}},
        {"Exit1.png", {460, 300}},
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
    EXPECT_EQ(itemAt({110, 40}), menu()->soundToggle());
    EXPECT_FLOAT_EQ(itemAt({460, 300})->getScale(), 0.6f);
    EXPECT_EQ(menu()->background->getStartColor(), kMenuPalette[0]);
}

constexpr Vec2 kExit{460, 300};
constexpr Vec2 kReset{275, 40};
// Yes and No on the confirm panel. Yes is the left one, which is why the key and d-pad cases steer
// left to reach it.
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
        store("ghost_hidden", 1);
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
        EXPECT_EQ(stored("ghost_hidden"), 1) << "an option, never reset";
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
    while (focus->getFocusedItem() != itemAt({165, 40}))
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
    serveEverything();
    start(MenuScene::scene());
    // Tab walks the items in reading order; thirteen steps come round again.
    press(Key::Tab);
    auto* focus = childOf<MenuFocus>(menu());
    ASSERT_NE(focus, nullptr);
    MenuItem* first = focus->getFocusedItem();
    ASSERT_NE(first, nullptr);
    std::set<MenuItem*> seen{first};
    for (int i = 0; i < 12; ++i) {
        press(Key::Tab);
        seen.insert(focus->getFocusedItem());
    }
    EXPECT_EQ(seen.size(), 13u);
    press(Key::Tab);
    EXPECT_EQ(focus->getFocusedItem(), first);
    while (focus->getFocusedItem() != menu()->soundToggle())
        press(Key::Tab);
    press(Key::Enter);
    EXPECT_EQ(stored("mute"), 1);
}

// In a default build More games, Rating and the testing group would only log
// that nothing is set: such a button is not drawn and the focus skips it.
TEST_F(MenuSceneTest, AButtonWhoseServiceHasNothingSetIsNeitherShownNorFocused) {
    constexpr Vec2 kMoregames{55, 145}, kRating{55, 55}, kTesters{425, 55};
    struct Case {
        const char* what;
        std::string portfolio, store, testers;
        bool moregames, rating, testinggroup;
        std::size_t stops;
    };
    const Case cases[] = {
        {"a default build", "", "", "", false, false, false, 10},
        {"a page of the maker's games", "https://maker.test/games", "", "", true, false, false, 11},
        {"a store page", "", "https://store.test/velkaro", "", false, true, false, 11},
        {"the testing group's address", "", "", "testers@maker.test", false, false, true, 11},
        {"pages that are no web addresses", "ftp://maker.test", "store.test", "", false, false,
         false, 10},
        {"everything", "https://maker.test/games", "https://store.test/velkaro",
         "testers@maker.test", true, true, true, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        director()->reset();
        useBackend();
        serve(c.portfolio, c.store, c.testers);
        start(MenuScene::scene());
        const std::pair<Vec2, bool> buttons[] = {
            {kMoregames, c.moregames}, {kRating, c.rating}, {kTesters, c.testinggroup}};
        for (const auto& [at, shown] : buttons)
            EXPECT_EQ(itemAt(at) != nullptr, shown) << at.x << "," << at.y;
        EXPECT_EQ(focusStops(), c.stops);
    }
}

}  // namespace
