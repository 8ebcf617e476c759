/*
 * Pages through numbered help pictures. The Left and Right handlers get the new number from
 * turnPage(), store it in currentPage and hand it to InstructionScreen(), which swaps the picture
 * sprite. Home and the back action both end in firstscene(), which pops the screen.
 */
#include "frontend/InstructionScene.h"

#include <string>

#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "engine/scene/Sprite.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"

using namespace engine;

namespace {

// Above the page picture at 5 and the background at -10, so the buttons stay visible on every
// page.
constexpr int kItemZ = 10;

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

// The number picks the sprite frame, so 3 shows Instruction3.png. It is not checked here; callers
// keep it within 1 to kPageCount.
void InstructionScene::InstructionScreen(int p) {
    if (pagePicture)
        removeChild(pagePicture, true);
    pagePicture = Sprite::createWithSpriteFrameName("Instruction" + std::to_string(p) + ".png");
    pagePicture->setPosition(240, 160);
    addKeyNames(pagePicture, p);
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
