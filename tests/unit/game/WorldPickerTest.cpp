// The world picker: buying a world as a vehicle is bought, playing an open
// one, the way back, and the keys.

#include <gtest/gtest.h>

#include <string>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/PlistReader.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "frontend/CharacterselectionScene.h"
#include "frontend/MenuScene.h"
#include "frontend/WorldPickerScene.h"
#include "replay/BestRuns.h"
#include "scene/HelloWorld.h"
#include "scene/WorldSpecs.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

class WorldPickerTest : public FrontEndFixture {
  protected:
    WorldPickerScene* picker() { return screen<WorldPickerScene>(); }
    const WorldPickerScene::Card& card(int world) {
        return picker()->cards.at(static_cast<std::size_t>(world - 1));
    }
    void tapCard(int world) { tap(card(world).item->getPosition()); }
};

TEST_F(WorldPickerTest, EveryWorldHasACardTheCityOpenTheOthersAtTheirPrice) {
    start(WorldPickerScene::scene());
    ASSERT_EQ(picker()->cards.size(), static_cast<std::size_t>(worldCount()));
    for (int w = 1; w <= worldCount(); ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(card(w).lock->isVisible(), w != 1);
        EXPECT_EQ(card(w).caption->getString(),
                  w == 1 ? "PLAY" : std::to_string(worldSpec(w).price) + " Tokens");
    }
}

// Bought as a vehicle is: the balance must be above the price; the tokens paid
// and the world bought reach the file in one write, a refusal writes nothing.
TEST_F(WorldPickerTest, APurchaseIsOneWriteAndTooFewTokensChangeNothing) {
    const int last = worldCount();
    const int price = worldSpec(last).price;
    struct Case {
        int score;
        bool bought;
    };
    for (const Case c :
         {Case{price + 1, true}, Case{price, false}, Case{0, false}, Case{price * 3, true}}) {
        SCOPED_TRACE(c.score);
        store("Score", c.score);
        store(settings_keys::worldUnlockKey(last), 0);
        start(WorldPickerScene::scene());
        backend.recordedAudio().clearPlayed();
        EXPECT_EQ(settingsWritesDuring([&] { tapCard(last); }), c.bought ? 1 : 0);
        const int left = c.bought ? c.score - price : c.score;
        EXPECT_EQ(stored("Score"), left);
        EXPECT_EQ(stored(settings_keys::worldUnlockKey(last)), c.bought ? 1 : 0);
        EXPECT_EQ(picker()->tokens, left);
        EXPECT_EQ(card(last).lock->isVisible(), !c.bought);
        EXPECT_EQ(played("Purchase-Ok.wav"), c.bought ? 1u : 0u);
        EXPECT_EQ(played("Purchase-Refused.wav"), c.bought ? 0u : 1u);
        EXPECT_NE(picker(), nullptr) << "buying does not start a run";
        if (c.bought) {
            const Value file = readPlistFile(scratch.file("settings.plist"));
            EXPECT_EQ(file["Score"], Value(left));
            EXPECT_EQ(file[settings_keys::worldUnlockKey(last)], Value(1));
            EXPECT_EQ(card(last).caption->getString(), "PLAY");
        }
    }
}

TEST_F(WorldPickerTest, AnOpenWorldsCardPlaysItAndIsRemembered) {
    store(settings_keys::worldUnlockKey(3), 1);
    start(WorldPickerScene::scene());
    tapCard(3);
    HelloWorld* game = screen<HelloWorld>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->worldNumber, 3);
    EXPECT_EQ(stored("lastWorld"), 3);
}

TEST_F(WorldPickerTest, ALockedWorldIsNeverPlayed) {
    store("Score", 0);
    start(WorldPickerScene::scene());
    for (int w = 2; w <= worldCount(); ++w) {
        tapCard(w);
        EXPECT_NE(picker(), nullptr);
    }
    EXPECT_EQ(stored("lastWorld"), 0);
}

// The vehicle's best in a world stands on the world's card.
TEST_F(WorldPickerTest, AnOpenCardShowsTheVehiclesBestThere) {
    RunRecording best;
    best.gameVersion = gameVersion();
    best.vehicle = 2;
    best.world = 2;
    best.levelName = "Velkaro1.svg";
    best.levelDigest = levelDigest("Velkaro1.svg");
    best.addStep(1);
    best.figures = {2, 314, 1, 414, "game_over", 2};
    ASSERT_TRUE(BestRuns::offer(best));
    store("number", 2);
    store(settings_keys::worldUnlockKey(2), 1);
    start(WorldPickerScene::scene());
    EXPECT_EQ(card(2).caption->getString(), "Best 314");
    EXPECT_EQ(card(1).caption->getString(), "PLAY");
}

TEST_F(WorldPickerTest, BackAndEscapeReturnToTheVehicleSelection) {
    start(WorldPickerScene::scene());
    tap({40, 290});
    EXPECT_NE(screen<CharacterselectionScene>(), nullptr);
    start(WorldPickerScene::scene());
    press(Key::Escape);
    EXPECT_NE(screen<CharacterselectionScene>(), nullptr);
}

// The first key focuses the world last played; a stored world that does not
// exist focuses the nearest, saying so once.
TEST_F(WorldPickerTest, TheFirstKeyFocusesTheWorldLastPlayed) {
    struct Case {
        int stored;
        int focused;
    };
    for (int w = 2; w <= worldCount(); ++w)
        store(settings_keys::worldUnlockKey(w), 1);
    for (const Case c : {Case{2, 2}, Case{worldCount() + 5, worldCount()}, Case{-1, 1}}) {
        SCOPED_TRACE(c.stored);
        store("lastWorld", c.stored);
        LogCapture log;
        start(WorldPickerScene::scene());
        EXPECT_EQ(log.count("lastWorld"), c.stored == c.focused ? 0u : 1u);
        press(Key::Right);
        const MenuFocus* focus = childOf<MenuFocus>(picker());
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->getFocusedItem(), card(c.focused).item);
        press(Key::Enter);
        ASSERT_NE(screen<HelloWorld>(), nullptr);
        EXPECT_EQ(screen<HelloWorld>()->worldNumber, c.focused);
    }
}

// Reset locks the worlds again with the vehicles, and the city is played.
TEST_F(WorldPickerTest, ResetLocksTheWorldsAgain) {
    for (int w = 2; w <= worldCount(); ++w)
        store(settings_keys::worldUnlockKey(w), 1);
    store("lastWorld", worldCount());
    start(MenuScene::scene());
    tap({275, 40});   // Reset
    tap({170, 130});  // Yes
    for (int w = 2; w <= worldCount(); ++w)
        EXPECT_EQ(stored(settings_keys::worldUnlockKey(w)), 0) << w;
    EXPECT_EQ(stored("lastWorld"), 1);
    start(WorldPickerScene::scene());
    for (int w = 2; w <= worldCount(); ++w)
        EXPECT_TRUE(card(w).lock->isVisible()) << w;
}

}  // namespace
