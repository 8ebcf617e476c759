/*
 * Builds a screen of three buttons over a flat background. Two of them hand over to the shared
 * GameSharing, which decides whether a view or a message appears, and the third leaves the screen
 * through popScreen.
 */
#include "services/GameSharingScene.h"

#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "services/GameSharing.h"

using namespace engine;

Scene* GameSharingScene::scene() {
    return sceneWithLayer<GameSharingScene>();
}

bool GameSharingScene::init() {
    Layer::init();
    // Colour 6 of the menu palette, in both stops: one flat colour.
    const Color4B background{57, 237, 197, 255};
    addChild(LayerGradient::create(background, background), 0);

    auto* achievementsItem =
        frameButton("Achievements", {180, 160}, [this](Ref*) { achievements(); });
    auto* leaderboardsItem =
        frameButton("Leaderboards", {300, 160}, [this](Ref*) { leaderboards(); });
    auto* homeItem = frameButton("Home", {50, 50}, [this](Ref*) { firstscene(); });

    // The menu sits at the origin, so button positions such as {180, 160} count from the layer's
    // own corner.
    Menu* menu = Menu::create(achievementsItem, leaderboardsItem, homeItem);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    // The callback given here runs the same firstscene as the Home button, so both ways out behave
    // alike.
    addFrontEndInput(this, {menu}, achievementsItem, [this] { firstscene(); });
    return true;
}

void GameSharingScene::leaderboards() {
    GameSharing::shared().ShowLeaderboards(0);
}

void GameSharingScene::achievements() {
    GameSharing::shared().ShowAchievementsUI();
}

void GameSharingScene::firstscene() {
    popScreen(this);
}
