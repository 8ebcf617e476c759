/*
 * Lays the credits picture and a Home button over a changing background; the button and the back
 * key both leave through backCallback.
 */
#include "frontend/AboutScene.h"

#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/scene/Sprite.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/MenuScene.h"

using namespace engine;

Scene* AboutScene::scene() {
    return sceneWithLayer<AboutScene>();
}

bool AboutScene::init() {
    Layer::init();
    startChangingBackground(this, 1, MenuScene::kColourInterval);

    Sprite* credits = Sprite::createWithSpriteFrameName("CreditsScreen-1.png");
    credits->setPosition(240, 130);
    addChild(credits, 0);

    auto* home = frameButton("Home", {40, 40}, [this](Ref* sender) { backCallback(sender); });
    Menu* menu = Menu::create(home);
    menu->setPosition(0, 0);
    addChild(menu, 20);

    // Home is also the item the first key press focuses. The null sender is fine, as backCallback
    // ignores it.
    addFrontEndInput(this, {menu}, home, [this] { backCallback(nullptr); });
    return true;
}

void AboutScene::backCallback(Ref*) {
    // Does nothing unless this screen's scene is on top of the stack.
    popScreen(this);
}

void AboutScene::changecolor(float) {
    replacePaletteBackground(this, background, menuPalette, nextPaletteIndex());
}
