/*
 * Shows a centred logo with a sound effect, then hands over to GameLogoScene when the timer set in
 * init() fires.
 */
#include "frontend/LogoScene.h"

#include "engine/runtime/Director.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "frontend/GameLogoScene.h"
#include "services/AdsBridge.h"

using namespace engine;

Scene* LogoScene::scene() {
    return sceneWithLayer<LogoScene>();
}

bool LogoScene::init() {
    Layer::init();
    AdsBridge::hideAd();
    const Size win = Director::getInstance()->getWinSize();
    Sprite* logo = Sprite::createWithSpriteFrameName("Logo.png");
    logo->setPosition(win.width / 2, win.height / 2);
    addChild(logo);
    AudioEngine::getInstance()->playEffect("Tolvane.wav");
    schedule(&LogoScene::backCallback, kShowTime);
    return true;
}

void LogoScene::backCallback(float) {
    // The timer would repeat, so it is stopped before the hand-over. Replacing the scene instead
    // of pushing leaves no logo screen to come back to.
    unschedule(&LogoScene::backCallback);
    Director::getInstance()->replaceScene(GameLogoScene::scene());
}
