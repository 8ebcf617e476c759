#include "frontend/FrontEndInput.h"

#include "engine/runtime/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/JniHelper.h"
#include "vehicles/ControlBindings.h"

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
    // Over the line "Tap and hold the pad buttons", under the four buttons:
    // each button's keys and, below them, its gamepad buttons.
    constexpr Vec2 kStripCentre{150, 27};
    constexpr Size kStripSize{270, 36};
    constexpr float kColumnStep = 72, kColumnWidth = 68;
    constexpr float kKeysY = 24, kButtonsY = 10;
    constexpr float kKeysScale = 0.3f, kButtonsScale = 0.27f;
    constexpr Color3B kKeysInk{40, 44, 70}, kButtonsInk{90, 96, 120};
    // The page's four buttons, left to right.
    constexpr controls::Action kColumns[] = {controls::Action::Forward, controls::Action::Brake,
                                             controls::Action::Jump, controls::Action::Spin};
    LayerColor* strip =
        LayerColor::create({255, 255, 255, 255}, kStripSize.width, kStripSize.height);
    strip->setPosition(kStripCentre - Vec2{kStripSize.width / 2, kStripSize.height / 2});
    helpPage->addChild(strip);
    const controls::Bindings inForce = controls::stored();
    const auto line = [strip](const std::string& text, Vec2 at, float scale, Color3B ink,
                              float width) {
        LabelBMFont* label = LabelBMFont::create(text, "MainFont.fnt");
        // A long list of keys shrinks to its column.
        const float drawn = label->getContentSize().width * scale;
        label->setScale(drawn > width ? scale * width / drawn : scale);
        label->setColor(ink);
        label->setPosition(at);
        strip->addChild(label);
    };
    float x = kStripSize.width / 2 - 1.5f * kColumnStep;
    for (controls::Action action : kColumns) {
        line(controls::inputNames(inForce, action, false), {x, kKeysY}, kKeysScale, kKeysInk,
             kColumnWidth);
        line(controls::inputNames(inForce, action, true), {x, kButtonsY}, kButtonsScale,
             kButtonsInk, kColumnWidth);
        x += kColumnStep;
    }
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
    // Compares with the direct parent, so screen must be a child of the scene itself; nested any
    // deeper it would never be popped.
    if (!stack.empty() && stack.back().get() == screen->getParent())
        director->popScene();
}
