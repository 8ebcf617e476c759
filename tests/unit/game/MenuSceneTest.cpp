// The main menu's layout, its token label and its Exit.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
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

TEST_F(MenuSceneTest, ExitEndsTheDirectorAndEscapeDoesNot) {
    start(MenuScene::scene());
    press(Key::Escape);
    EXPECT_FALSE(director()->hasEnded());
    tap({460, 300});
    EXPECT_TRUE(director()->hasEnded());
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
