#include "frontend/LogoScene.h"

#include "engine/runtime/Director.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "frontend/GameLogoScene.h"
#include "frontend/MenuScene.h"
#include "services/AdsBridge.h"

using namespace engine;

Scene* LogoScene::scene() {
    return sceneWithLayer<LogoScene>();
}

Scene* LogoScene::skippableScene() {
    Scene* scene = sceneWithLayer<LogoScene>();
    scene->getChildOfType<LogoScene>()->setSkippable(true);
    return scene;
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
    // A touch that skips the logo reaches nothing else.
    setSwallowsTouches(true);
    return true;
}

void LogoScene::setSkippable(bool skippable) {
    skippable_ = skippable;
    setTouchEnabled(skippable);
    setKeyboardEnabled(skippable);
}

void LogoScene::backCallback(float) {
    unschedule(&LogoScene::backCallback);
    left_ = true;
    Director::getInstance()->replaceScene(skippable_ ? GameLogoScene::skippableScene()
                                                     : GameLogoScene::scene());
}

bool LogoScene::skip() {
    if (!skippable_ || left_)
        return false;
    left_ = true;
    unschedule(&LogoScene::backCallback);
    Director::getInstance()->replaceScene(MenuScene::scene());
    return true;
}

bool LogoScene::touchBegan(const Touch&) {
    return skip();
}

bool LogoScene::keyPressed(Key, bool repeat) {
    return !repeat && skip();
}

bool LogoScene::padPressed(PadButton) {
    return skip();
}
