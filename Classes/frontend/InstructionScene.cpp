#include "frontend/InstructionScene.h"

#include <string>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/scene/Sprite.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "vehicles/ControlBindings.h"

using namespace engine;

namespace {

// Above the page picture at 5 and the background at -10, so the buttons stay visible on every
// page.
constexpr int kItemZ = 10;

// Above the controls page on the desktop: the pause's keys in force and the
// replay theatre's keys.
constexpr float kLinesAbove = 34, kLineStep = 11;
constexpr float kLineScale = 0.28f;
constexpr const char* kTheatreLines[] = {
    "Replays: Space pause  . step  , or Left / Right 5 s  Up / Down speed  R restart",
    "Gamepad: A pause  X step  LB / RB 5 s  D-pad up / down speed  Y restart",
};

void addLinesAbove(Node* page) {
    const controls::Bindings inForce = controls::stored();
    const std::string pause =
        "Pause: Esc  " + controls::inputNames(inForce, controls::Action::Pause, false) +
        "  /  gamepad Start  " + controls::inputNames(inForce, controls::Action::Pause, true);
    const Size size = page->getContentSize();
    float y = size.height + kLinesAbove;
    for (const std::string& text :
         {pause, std::string(kTheatreLines[0]), std::string(kTheatreLines[1])}) {
        LabelBMFont* label = mainFontLabel(text, {size.width / 2, y});
        label->setScale(kLineScale);
        page->addChild(label);
        y -= kLineStep;
    }
}

}  // namespace

Scene* InstructionScene::scene() {
    return sceneWithLayer<InstructionScene>();
}

bool InstructionScene::init() {
    Layer::init();
    const Color4B green{90, 170, 90, 255};
    addChild(LayerGradient::create(green, green, 480, 320), -10);
    currentPage = 1;
    InstructionScreen(1);

    MenuItemSprite* left =
        frameButton("Left", {50, 160}, [this](Ref* sender) { decrement(sender); });
    MenuItemSprite* right =
        frameButton("Right", {430, 160}, [this](Ref* sender) { increment(sender); });
    MenuItemSprite* home =
        frameButton("Home", {240, 40}, [this](Ref* sender) { firstscene(sender); });
    Menu* menu = Menu::create(left, right, home);
    menu->setPosition(0, 0);
    addChild(menu, kItemZ);

    addFrontEndInput(this, {menu}, right, [this] { firstscene(nullptr); });
    return true;
}

void InstructionScene::InstructionScreen(int p) {
    if (pagePicture)
        removeChild(pagePicture, true);
    pagePicture = Sprite::createWithSpriteFrameName("Instruction" + std::to_string(p) + ".png");
    pagePicture->setPosition(240, 160);
    addKeyNames(pagePicture, p);
    if (p == 1 && onDesktop())
        addLinesAbove(pagePicture);
    addChild(pagePicture, 5);
}

void InstructionScene::increment(Ref*) {
    // The assignment inside the call keeps the stored number and the picture in step: from page 4,
    // +1 gives 1 for both.
    InstructionScreen(currentPage = turnPage(currentPage, kPageCount, +1));
}

void InstructionScene::decrement(Ref*) {
    InstructionScreen(currentPage = turnPage(currentPage, kPageCount, -1));
}

void InstructionScene::firstscene(Ref*) {
    popScreen(this);
}
