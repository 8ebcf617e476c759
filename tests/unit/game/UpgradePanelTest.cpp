// The Upgrade panel of the vehicle selection: buying a level, being refused,
// the top level, keys and Back, and the run that follows driving with what
// was bought.

#include <gtest/gtest.h>

#include <string>

#include "app/SettingsKeys.h"
#include "engine/resources/PlistReader.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/UpgradePanel.h"
#include "frontend/WorldPickerScene.h"
#include "scene/HelloWorld.h"
#include "unit/game/FrontEndFixture.h"
#include "vehicles/UpgradeSpecs.h"

using namespace engine;

namespace {

constexpr Vec2 kRight{410, 160}, kUpgrade{240, 40}, kBack{240, 28}, kPlay{430, 50};

// Where the Buy of a kind's row is pressed.
Vec2 buyAt(std::size_t kind) {
    return {424, 246 - 50 * static_cast<float>(kind)};
}

int price(std::size_t kind, int level) {
    return kUpgradeSpecs[kind].levels[static_cast<std::size_t>(level)].price;
}

std::string keyOf(int vehicle, std::size_t kind) {
    return settings_keys::upgradeKey(vehicle, kUpgradeSpecs[kind].key);
}

class UpgradePanelTest : public FrontEndFixture {
  protected:
    CharacterselectionScene* selection() { return screen<CharacterselectionScene>(); }
    UpgradePanel* panel() { return childOf<UpgradePanel>(selection()); }
};

TEST_F(UpgradePanelTest, ALevelCostsItsPriceAndReachesTheFileWithTheBalanceInOneWrite) {
    const std::size_t kind = kUpgradeKinds - 1;
    const int balance = price(kind, 0) + price(kind, 1) + 7;
    store("Score", balance);
    start(CharacterselectionScene::scene());
    tap(kUpgrade);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(settingsWritesDuring([&] { tap(buyAt(kind)); }), 1);
    const Value file = readPlistFile(scratch.file("settings.plist"));
    EXPECT_EQ(file["Score"], Value(balance - price(kind, 0)));
    EXPECT_EQ(file[keyOf(1, kind)], Value(1));
    EXPECT_EQ(played("Upgrade-Ok.wav"), 1u);
    // The next level at its own price, and the selection's balance in step.
    tap(buyAt(kind));
    EXPECT_EQ(stored(keyOf(1, kind)), 2);
    EXPECT_EQ(stored("Score"), 7);
    EXPECT_EQ(panel()->tokens(), 7);
    EXPECT_EQ(selection()->tokens, 7);
    EXPECT_EQ(selection()->balanceLabel->getString(), "07");
    // Only the kind bought, only this vehicle.
    for (std::size_t other = 0; other + 1 < kUpgradeKinds; ++other)
        EXPECT_EQ(stored(keyOf(1, other)), 0) << other;
    EXPECT_EQ(stored(keyOf(2, kind)), 0);
}

// However long a level's words, they stay left of their row's Buy and
// between the rows above and below, on as many lines as they need.
TEST_F(UpgradePanelTest, TheWordsOfEveryLevelStayClearOfBuyAndOfTheOtherRows) {
    for (int level = 0; level <= kMaxUpgradeLevel; ++level) {
        SCOPED_TRACE(level);
        for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind)
            store(keyOf(1, kind), level);
        start(CharacterselectionScene::scene());
        tap(kUpgrade);
        ASSERT_NE(panel(), nullptr);
        for (std::size_t kind = 0; kind < kUpgradeKinds; ++kind) {
            SCOPED_TRACE(kUpgradeSpecs[kind].key);
            const Rect words = panel()->effectLabel(kind)->boundingBox();
            EXPECT_FALSE(panel()->effectLabel(kind)->getString().empty());
            EXPECT_LT(words.maxX(), panel()->buyItem(kind)->boundingBox().minX());
            const float row = buyAt(kind).y;
            // The price of the row above stands 40 points up, its letters
            // reaching 5 below.
            EXPECT_LT(words.maxY(), row + 34) << "clear of the row above";
            EXPECT_GT(words.minY(), row - 3) << "clear of the price beneath";
        }
    }
}

// As for a vehicle, a purchase needs more tokens than the price.
TEST_F(UpgradePanelTest, TooFewTokensChangeNothingAndSaySo) {
    const int balance = price(0, 0);
    store("Score", balance);
    start(CharacterselectionScene::scene());
    tap(kUpgrade);
    EXPECT_EQ(settingsWritesDuring([&] { tap(buyAt(0)); }), 0);
    EXPECT_EQ(stored("Score"), balance);
    EXPECT_EQ(stored(keyOf(1, 0)), 0);
    EXPECT_EQ(panel()->levels()[0], 0);
    EXPECT_EQ(played("Purchase-Refused.wav"), 1u);
    EXPECT_EQ(played("Upgrade-Ok.wav"), 0u);
    EXPECT_NE(panel()->notice().find("1 more"), std::string::npos) << panel()->notice();
}

TEST_F(UpgradePanelTest, TheTopLevelHasNoBuyThatATouchOrAKeyCouldReach) {
    store("Score", 100000);
    store(keyOf(1, 0), kMaxUpgradeLevel);
    start(CharacterselectionScene::scene());
    tap(kUpgrade);
    MenuItem* top = panel()->buyItem(0);
    EXPECT_FALSE(top->isVisible());
    tap(buyAt(0));
    EXPECT_EQ(stored("Score"), 100000);
    MenuFocus* focus = childOf<MenuFocus>(panel());
    ASSERT_NE(focus, nullptr);
    for (std::size_t i = 0; i < 2 * kUpgradeKinds + 2; ++i) {
        press(Key::Tab);
        EXPECT_NE(focus->getFocusedItem(), top);
    }
    EXPECT_EQ(stored(keyOf(1, 0)), kMaxUpgradeLevel);
}

// The panel's keys come before the selection's: Enter buys the focused row,
// Escape closes the panel and leaves the selection where it was.
TEST_F(UpgradePanelTest, KeysBuyAndEscapeClosesThePanelOnly) {
    store("Score", 100000);
    start(CharacterselectionScene::scene());
    tap(kUpgrade);
    MenuFocus* focus = childOf<MenuFocus>(panel());
    ASSERT_NE(focus, nullptr);
    press(Key::Tab);
    ASSERT_NE(focus->getFocusedItem(), nullptr);
    ASSERT_EQ(focus->getFocusedItem(), panel()->buyItem(0));
    press(Key::Enter);
    EXPECT_EQ(stored(keyOf(1, 0)), 1);
    press(Key::Escape);
    ASSERT_NE(selection(), nullptr);
    EXPECT_EQ(panel(), nullptr);
    // The selection's buttons work again.
    tap(kRight);
    EXPECT_EQ(selection()->selectedVehicle, 2);
}

TEST_F(UpgradePanelTest, BackClosesAndTheSelectionsMenusTakeTouchesAgain) {
    start(CharacterselectionScene::scene());
    tap(kUpgrade);
    ASSERT_NE(panel(), nullptr);
    // Covered: the page turn beneath takes no touch.
    tap(kRight);
    EXPECT_EQ(selection()->selectedVehicle, 1);
    tap(kBack);
    EXPECT_EQ(panel(), nullptr);
    tap(kRight);
    EXPECT_EQ(selection()->selectedVehicle, 2);
}

// A locked vehicle is bought first; its purchase brings its Upgrade.
TEST_F(UpgradePanelTest, OnlyAVehicleThatCanBeDrivenIsUpgraded) {
    store("Score", 5000);
    start(CharacterselectionScene::scene());
    EXPECT_TRUE(selection()->upgradeMenu->isVisible());
    tap(kRight);
    EXPECT_FALSE(selection()->upgradeMenu->isVisible());
    EXPECT_FALSE(selection()->upgradeMenu->isEnabled());
    tap(kUpgrade);  // Buy's place: the vehicle is bought
    EXPECT_EQ(stored("character2"), 1);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(selection()->upgradeMenu->isVisible());
    tap(kUpgrade);
    ASSERT_NE(panel(), nullptr);
    tap(buyAt(1));
    EXPECT_EQ(stored(keyOf(2, 1)), 1);
}

// What is bought is what the next run drives with.
TEST_F(UpgradePanelTest, TheRunAfterAPurchaseDrivesWithIt) {
    store("Score", 100000);
    start(CharacterselectionScene::scene());
    tap(kUpgrade);
    tap(buyAt(0));
    tap(buyAt(0));
    tap(buyAt(2));
    tap(kBack);
    tap(kPlay);
    auto* picker = screen<WorldPickerScene>();
    ASSERT_NE(picker, nullptr);
    picker->pick(1);
    frames(2);
    const HelloWorld* game = HelloWorld::ofRunningScene();
    ASSERT_NE(game, nullptr);
    UpgradeLevels bought{};
    bought[0] = 2;
    bought[2] = 1;
    EXPECT_EQ(game->upgrades, bought);
}

}  // namespace
