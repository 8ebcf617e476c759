// The help pages' paging and the credits' background, and both screens'
// way back to the menu beneath.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Sprite.h"
#include "frontend/AboutScene.h"
#include "frontend/InstructionScene.h"
#include "frontend/MenuScene.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

// Both points are at the same height; the paging test maps 'L' to kLeft and 'R' to kRight.
constexpr Vec2 kLeft{50, 160}, kRight{430, 160};

class HelpCreditsTest : public FrontEndFixture {
  protected:
    // Counts direct children whose dynamic type is T or derives from it. Grandchildren are left
    // out, so the paging test can count the page picture and what hangs on that picture
    // separately.
    template <class T>
    static int childrenOf(Node* node) {
        int n = 0;
        for (Node* child : node->getChildren())
            n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
};

TEST_F(HelpCreditsTest, PagesWrapRoundFourPictures) {
    struct Case {
        const char* presses;  // R right, L left
        int page;
    };
    const Case cases[] = {{"", 1},  {"R", 2},  {"RRR", 4},  {"RRRR", 1},
                          {"L", 4}, {"LL", 3}, {"RRLLL", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses);
        start(InstructionScene::scene());
        for (const char* p = c.presses; *p; ++p)
            tap(*p == 'R' ? kRight : kLeft);
        auto* help = screen<InstructionScene>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->currentPage, c.page);
        const std::string frame = "Instruction" + std::to_string(c.page) + ".png";
        EXPECT_TRUE(help->pagePicture->isFrameDisplayed(
            SpriteFrameCache::getInstance()->spriteFrameByName(frame)));
        EXPECT_EQ(childrenOf<Sprite>(help), 1) << "an old page was left behind";
        // On the desktop the controls page names the keys and buttons as well.
        EXPECT_EQ(childrenOf<LayerColor>(help->pagePicture), c.page == 1 ? 1 : 0);
    }
}

// The keys named are those in force: a key bound, and a key another action
// took from the table's extras.
TEST_F(HelpCreditsTest, TheControlsPageNamesTheKeysInForce) {
    store("bind_jump_0", static_cast<int>(Key::K));
    store("bind_pause_1", static_cast<int>(Key::Space));
    store("bind_spin_2", static_cast<int>(PadButton::Y) + 1);
    start(InstructionScene::scene());
    std::vector<std::string> texts;
    const std::function<void(Node*)> collect = [&](Node* node) {
        if (auto* label = dynamic_cast<LabelBMFont*>(node))
            texts.push_back(label->getString());
        for (Node* child : node->getChildren())
            collect(child);
    };
    collect(screen<InstructionScene>()->pagePicture);
    const auto shown = [&texts](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    for (const char* text : {"K  W", "Right  D", "Shift  Q  E", "Y  X", "RT  D-pad right"})
        EXPECT_TRUE(shown(text)) << text;
    EXPECT_FALSE(shown("Up  W  Space"));
    EXPECT_TRUE(shown("Pause: Esc  P  Space  /  gamepad Start  Back"));
}

TEST_F(HelpCreditsTest, CreditsStartInColourOneWithOneBackgroundAtATime) {
    start(AboutScene::scene());
    auto* credits = screen<AboutScene>();
    EXPECT_EQ(credits->background->getStartColor(), (Color4B{243, 226, 81, 255}));
    for (int second = 0; second < 4; ++second) {
        seconds(1);
        EXPECT_EQ(childrenOf<LayerGradient>(credits), 1);
        // A start colour equal to the end colour means the gradient has become one flat colour
        // after a second.
        EXPECT_EQ(credits->background->getStartColor(), credits->background->getEndColor());
    }
}

TEST_F(HelpCreditsTest, TwoBacksInOneFrameLeaveTheMenuBeneath) {
    start(MenuScene::scene());
    for (Scene* (*screenScene)() : {&InstructionScene::scene, &AboutScene::scene}) {
        director()->pushScene(screenScene());
        frames(1);
        // Home, then Escape before the switch: the menu must not be popped too.
        if (auto* help = screen<InstructionScene>())
            help->firstscene(nullptr);
        if (auto* credits = screen<AboutScene>())
            credits->backCallback(nullptr);
        // The key is queued before any frame runs, so the back call and Escape both take effect
        // while the same switch is pending.
        backend.queueKey(Key::Escape, true);
        frames(1);
        // The key is released again so that the second round's Escape counts as a new press.
        backend.queueKey(Key::Escape, false);
        frames(2);
        EXPECT_EQ(director()->sceneStackSize(), 1u);
        EXPECT_NE(screen<MenuScene>(), nullptr);
        EXPECT_FALSE(director()->hasEnded());
    }
}

TEST_F(HelpCreditsTest, TheMenuBeneathKeepsItsColourWhileCovered) {
    start(MenuScene::scene());
    RefPtr<MenuScene> menu = screen<MenuScene>();
    // This reference keeps the first gradient alive. Without it a replacement could be allocated
    // at the same address, and the comparison by pointer at the end would prove nothing.
    RefPtr<LayerGradient> shown = menu->background;
    director()->pushScene(InstructionScene::scene());
    // Three seconds is well beyond the 1.1 seconds that suffice for a change once the menu is
    // uncovered.
    seconds(3);
    EXPECT_EQ(menu->background, shown.get());
    screen<InstructionScene>()->firstscene(nullptr);
    seconds(1.1);
    EXPECT_NE(menu->background, shown.get());
}

}  // namespace
