#include "frontend/GameLogoScene.h"

#include <chrono>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/HttpClient.h"
#include "frontend/FrontEndInput.h"
#include "frontend/MenuScene.h"
#include "services/PopupBridge.h"

using namespace engine;

namespace {

Vec2 centre() {
    const Size win = Director::getInstance()->getWinSize();
    return {win.width / 2, win.height / 2};
}

std::string picturePath() {
    return FileUtils::getInstance().folderPath(Folder::Cache) + GameLogoScene::kPictureFile;
}

}  // namespace

Scene* GameLogoScene::scene() {
    return sceneWithLayer<GameLogoScene>();
}

Scene* GameLogoScene::skippableScene() {
    Scene* scene = sceneWithLayer<GameLogoScene>();
    auto* title = scene->getChildOfType<GameLogoScene>();
    title->skippable_ = true;
    title->listenForSkip();
    return scene;
}

bool GameLogoScene::init() {
    Layer::init();
    Sprite* title = Sprite::createWithSpriteFrameName("RAMP INTERFACE.png");
    title->setPosition(centre());
    addChild(title, 0);
    schedule(&GameLogoScene::backCallback, kShowTime);
    // A touch that skips the wait for the picture reaches nothing else.
    setSwallowsTouches(true);
    return true;
}

void GameLogoScene::backCallback(float) {
    // A scheduled callback repeats at its interval; without this stop a second request would go
    // out kShowTime seconds after the first.
    unschedule(&GameLogoScene::backCallback);
    downLoadImage();
}

void GameLogoScene::toMenu() {
    leaving_ = true;
    waiting_ = false;
    listenForSkip();
    Director::getInstance()->replaceScene(MenuScene::scene());
}

void GameLogoScene::downLoadImage() {
    const std::string& url = PopupBridge::record().pictureUrl;
    if (url.empty()) {
        toMenu();
        return;
    }
    HttpRequest* request = HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::Get);
    request->setTag(kPictureFile);
    request->setTimeout(std::chrono::seconds(kPictureSeconds));
    request->setResponseCallback(this, &GameLogoScene::onImageDownLoaded);
    HttpClient::getInstance()->send(request);
    setWaiting(true);
}

void GameLogoScene::setWaiting(bool waiting) {
    waiting_ = waiting;
    listenForSkip();
}

void GameLogoScene::listenForSkip() {
    // Off once the answer is in, so Yes and No get their keys as on every
    // screen.
    const bool listen = !leaving_ && !answers_ && (waiting_ || skippable_);
    setTouchEnabled(listen);
    setKeyboardEnabled(listen);
}

bool GameLogoScene::skipWait() {
    if (leaving_ || answers_ || !(waiting_ || skippable_))
        return false;
    if (waiting_)
        log("GameLogoScene: the player went on before the promotion picture arrived");
    toMenu();
    return true;
}

bool GameLogoScene::touchBegan(const Touch&) {
    return skipWait();
}

bool GameLogoScene::keyPressed(Key, bool repeat) {
    // Repeats from a held key are turned down first, so a key still down from an earlier screen
    // does not skip the wait.
    return !repeat && skipWait();
}

bool GameLogoScene::padPressed(PadButton) {
    return skipWait();
}

void GameLogoScene::onImageDownLoaded(HttpClient*, HttpResponse* response) {
    if (!isRunning() || leaving_) {
        // The screen was left while the request was out: nothing to show it on.
        log("GameLogoScene: promotion picture arrived after the title screen closed");
        return;
    }
    setWaiting(false);
    if (!response) {
        log("No Response");
        toMenu();
        return;
    }
    if (!response->isSucceed()) {
        log("response failed");
        log("error buffer: %s", response->getErrorBuffer());
        toMenu();
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    RefPtr<Image> image = Image::create();
    if (!image->initWithImageData(reinterpret_cast<const unsigned char*>(body.data()),
                                  body.size())) {
        log("GameLogoScene: the promotion picture is not a picture (%zu bytes)", body.size());
        toMenu();
        return;
    }
    if (!image->saveToFile(picturePath(), true)) {
        toMenu();
        return;
    }
    showPicture();
}

void GameLogoScene::showPicture() {
    // Shown from the saved file, as the popup's later showings would be.
    RefPtr<Image> saved = Image::create();
    Texture* texture =
        saved->initWithImageFile(picturePath()) ? saved->createTexture(picturePath()) : nullptr;
    if (!texture) {
        toMenu();
        return;
    }
    picture_ = Sprite::createWithTexture(texture);
    picture_->setPosition(centre());
    addChild(picture_, 1);

    auto* yes =
        MenuItemSprite::createWithFrameNames("Yes1.png", "Yes2.png", [this](Ref*) { Taketo(); });
    yes->setPosition(80, 50);
    auto* no = MenuItemSprite::createWithFrameNames("No1.png", "No2.png", [this](Ref*) { Exit(); });
    no->setPosition(400, 50);
    answers_ = Menu::create(yes, no);
    answers_->setPosition(0, 0);
    addChild(answers_, 2);
    listenForSkip();
    addFrontEndInput(this, {answers_}, no, nullptr);
}

void GameLogoScene::Taketo() {
    // A picture can be configured without a popup title; Yes then does the same as No.
    if (PopupBridge::record().title.empty()) {
        toMenu();
        return;
    }
    PopupBridge::show();
}

void GameLogoScene::Exit() {
    toMenu();
}
