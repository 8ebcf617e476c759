#include "frontend/FrontEndInput.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/JniHelper.h"

using namespace engine;

BackKey* BackKey::create(std::function<void()> back, int keyPriority) {
    return createInitialized<BackKey>(
        [&](BackKey& key) { return key.initWithBack(std::move(back), keyPriority); });
}

bool BackKey::initWithBack(std::function<void()> back, int keyPriority) {
    if (!Node::init())
        return false;
    keyPriority_ = keyPriority;
    bindings_ = InputBindings::create();
    bindings_->setPadBIsBack(true);
    bindings_->onBack(std::move(back));
    return true;
}

void BackKey::onEnter() {
    Node::onEnter();
    bindings_->attach(keyPriority_);
}

void BackKey::onExit() {
    bindings_->detach();
    Node::onExit();
}

MenuFocus* addFrontEndInput(Node* screen, const std::vector<Menu*>& menus, MenuItem* initial,
                            std::function<void()> back, int keyPriority) {
    MenuFocus* focus = MenuFocus::create(menus);
    if (initial)
        focus->setInitialItem(initial);
    focus->setKeyPriority(keyPriority);
    screen->addChild(focus, kFocusZOrder);
    if (back)
        screen->addChild(BackKey::create(std::move(back), keyPriority));
    return focus;
}

bool onDesktop() {
    return JniHelper::getJavaVM() == nullptr;
}

void addKeyNames(Node* helpPage, int pageNumber) {
    if (pageNumber != 1 || !helpPage || !onDesktop())
        return;
    // Over the line "Tap and hold the pad buttons", under the four buttons.
    constexpr Vec2 kStripCentre{150, 27};
    Sprite* strip = Sprite::create("HelpKeys.png");
    strip->setPosition(kStripCentre);
    helpPage->addChild(strip);
}

void CoveredMenus::cover(const std::vector<Menu*>& menus) {
    for (Menu* menu : menus) {
        if (menu && menu->isEnabled()) {
            menu->setEnabled(false);
            menus_.emplace_back(menu);
        }
    }
}

void CoveredMenus::uncover() {
    for (const auto& menu : menus_)
        menu->setEnabled(true);
    menus_.clear();
}

void popScreen(Node* screen) {
    Director* director = Director::getInstance();
    const auto& stack = director->getSceneStack();
    if (!stack.empty() && stack.back().get() == screen->getParent())
        director->popScene();
}
