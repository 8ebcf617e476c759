// Buying vehicles, the balance label after a purchase, and keys that must
// never reach a hidden Buy.

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/PlistReader.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/MenuScene.h"
#include "unit/game/FrontEndFixture.h"
#include "vehicles/VehicleSpecs.h"

using namespace engine;

namespace {

constexpr Vec2 kLeft{70, 160}, kRight{410, 160}, kBuy{240, 40};

class CharacterselectionTest : public FrontEndFixture {
  protected:
    CharacterselectionScene* selection() { return screen<CharacterselectionScene>(); }
    int unlockedCount() {
        int n = 0;
        for (int i = 1; i <= vehicleCount(); ++i)
            n += stored("character" + std::to_string(i));
        return n;
    }
};

TEST_F(CharacterselectionTest, BalanceLabelPadsToFourOnEntryAndTwoAfterAPurchase) {
    struct Case {
        int score;
        const char* onEntry;
        const char* afterPurchase;
    };
    const Case cases[] = {{2534, "2534", "1534"}, {1007, "1007", "07"}, {12001, "12001", "11001"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        store("Score", c.score);
        store("character2", 0);
        start(CharacterselectionScene::scene());
        EXPECT_EQ(selection()->balanceLabel->getString(), c.onEntry);
        tap(kRight);
        tap(kBuy);
        EXPECT_EQ(selection()->balanceLabel->getString(), c.afterPurchase);
        EXPECT_EQ(stored("Score"), c.score - 1000);
    }
    store("Score", 7);
    start(CharacterselectionScene::scene());
    EXPECT_EQ(selection()->balanceLabel->getString(), "0007");
}

TEST_F(CharacterselectionTest, EachPurchaseCostsAThousandAndUnlocksOneVehicle) {
    store("Score", 3500);
    start(CharacterselectionScene::scene());
    for (int bought = 1; bought <= 3; ++bought) {
        tap(kRight);
        tap(kBuy);
        EXPECT_EQ(stored("Score"), 3500 - 1000 * bought);
        EXPECT_EQ(unlockedCount(), bought);
        EXPECT_EQ(selection()->tokens, stored("Score"));
    }
    // 500 left: the fourth is refused.
    tap(kRight);
    tap(kBuy);
    EXPECT_EQ(stored("Score"), 500);
    EXPECT_EQ(unlockedCount(), 3);
    // A bought page is playable and Play keeps its number.
    for (int i = 0; i < 3; ++i)
        tap(kLeft);
    ASSERT_EQ(selection()->selectedVehicle, 2);
    EXPECT_FALSE(selection()->buyMenu->isVisible());

    // Reset locks them again; vehicle 1 stays playable.
    start(MenuScene::scene());
    tap({275, 40});   // Reset
    tap({170, 130});  // Yes
    EXPECT_EQ(unlockedCount(), 0);
    start(CharacterselectionScene::scene());
    EXPECT_FALSE(selection()->lockPicture->isVisible());
    tap(kRight);
    EXPECT_TRUE(selection()->lockPicture->isVisible());
}

// Two writes left a moment in which a crash kept the tokens paid but not the
// vehicle: the purchase must reach the file in one replacement.
TEST_F(CharacterselectionTest, APurchaseReachesTheFileInOneWrite) {
    store("Score", 1500);
    start(CharacterselectionScene::scene());
    tap(kRight);
    EXPECT_EQ(settingsWritesDuring([&] { tap(kBuy); }), 1);
    const engine::Value file = engine::readPlistFile(scratch.file("settings.plist"));
    EXPECT_EQ(file["Score"], engine::Value(500));
    EXPECT_EQ(file["character2"], engine::Value(1));
}

TEST_F(CharacterselectionTest, BuyOnAPageWithoutALockCostsNothing) {
    store("Score", 5000);
    store("character3", 1);
    start(CharacterselectionScene::scene());
    selection()->buycounter(nullptr);  // vehicle 1's page
    tap(kRight);
    tap(kRight);
    selection()->buycounter(nullptr);  // vehicle 3, already bought
    EXPECT_EQ(stored("Score"), 5000);
    EXPECT_EQ(stored("character1"), 0);
    EXPECT_EQ(unlockedCount(), 1);
}

TEST_F(CharacterselectionTest, KeysNeverReachAHiddenBuy) {
    store("Score", 5000);
    start(CharacterselectionScene::scene());
    MenuFocus* focus = childOf<MenuFocus>(selection());
    ASSERT_NE(focus, nullptr);
    MenuItem* buy = dynamic_cast<MenuItem*>(selection()->buyMenu->getChildren().front());
    ASSERT_NE(buy, nullptr);
    // Vehicle 1: Buy is hidden, and Tab round every item never lands on it.
    for (int i = 0; i < 12; ++i) {
        press(Key::Tab);
        EXPECT_NE(focus->getFocusedItem(), buy);
    }
    // On a locked page Buy is reachable and Enter buys it.
    tap(kRight);
    bool reached = false;
    for (int i = 0; i < 6 && !reached; ++i) {
        press(Key::Tab);
        reached = focus->getFocusedItem() == buy;
    }
    ASSERT_TRUE(reached);
    press(Key::Enter);
    EXPECT_EQ(stored("character2"), 1);
    // Bought: Buy is hidden again and the focus has moved off it.
    EXPECT_NE(focus->getFocusedItem(), buy);
    EXPECT_EQ(stored("Score"), 4000);
}

TEST_F(CharacterselectionTest, EscapeGoesHome) {
    start(CharacterselectionScene::scene());
    press(Key::Escape);
    EXPECT_NE(screen<MenuScene>(), nullptr);
}

}  // namespace
