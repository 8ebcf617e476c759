// One whole game, headless, driven by touches alone as a player would: the
// logo and title screens, the menu, the vehicle selection, a run that ends by
// standing still, home through the fade, and back to the menu.

#include <gtest/gtest.h>

#include "frontend/CharacterselectionScene.h"
#include "frontend/GameLogoScene.h"
#include "frontend/LogoScene.h"
#include "frontend/MenuScene.h"
#include "frontend/WorldPickerScene.h"
#include "hud/HUD.h"
#include "scene/HelloWorld.h"
#include "unit/game/FrontEndFixture.h"

using namespace engine;

namespace {

constexpr Vec2 kMenuPlay{240, 160};
constexpr Vec2 kSelectionPlay{430, 50};
// The city's card on the world picker.
constexpr Vec2 kPickerCity{130, 202};
constexpr Vec2 kSelectionHome{40, 40};
constexpr Vec2 kResultHome{70, 60};

}  // namespace

using WholeGameTest = FrontEndFixture;

TEST_F(WholeGameTest, LogoToMenuToARunToGameOverAndHomeAgain) {
    start(LogoScene::scene());
    seconds(10.1);
    ASSERT_NE(screen<GameLogoScene>(), nullptr);
    seconds(3.1);
    ASSERT_NE(screen<MenuScene>(), nullptr);

    tap(kMenuPlay);
    ASSERT_NE(screen<CharacterselectionScene>(), nullptr);
    tap(kSelectionPlay);
    ASSERT_NE(screen<WorldPickerScene>(), nullptr);
    tap(kPickerCity);
    HelloWorld* game = screen<HelloWorld>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(stored("number"), 1);

    // Standing still: the countdown runs out, the end sound, then the result.
    ASSERT_NE(game->hud, nullptr);
    seconds(8);
    EXPECT_EQ(game->hud->runState(), HUD::RunState::GameOver);
    EXPECT_TRUE(director()->isPaused());

    tap(kResultHome);
    seconds(1.5);
    ASSERT_NE(screen<CharacterselectionScene>(), nullptr);
    EXPECT_FALSE(director()->isPaused());
    tap(kSelectionHome);
    ASSERT_NE(screen<MenuScene>(), nullptr);
    EXPECT_EQ(director()->sceneStackSize(), 1u);
}
