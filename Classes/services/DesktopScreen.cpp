#include "services/DesktopScreen.h"

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Menu.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"

using namespace engine;

namespace {
constexpr float kTitleScale = 0.9f;
constexpr float kRowScale = 0.6f;
}  // namespace

bool DesktopScreen::initWithTitle(const std::string& title) {
    Layer::init();
    // The game-sharing screen's colour, darkening downwards.
    addChild(LayerGradient::create({57, 237, 197, 255}, {20, 120, 110, 255}), 0);

    LabelBMFont* heading = LabelBMFont::create(title, "MainFont.fnt");
    heading->setScale(kTitleScale);
    heading->setPosition(240, 288);
    addChild(heading, 1);

    auto* homeItem = frameButton("Home", {50, 50}, [this](Ref*) { home(); });
    Menu* menu = Menu::create(homeItem);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    focus_ = addFrontEndInput(this, {menu}, homeItem, [this] { home(); });
    return true;
}

void DesktopScreen::addRow(const std::string& text, float x, float y, Color3B colour,
                           Node* parent) {
    LabelBMFont* row = LabelBMFont::create(text, "MainFont.fnt");
    row->setAnchorPoint({0, 0.5f});
    row->setScale(kRowScale);
    row->setColor(colour);
    row->setPosition(x, y);
    (parent ? parent : this)->addChild(row, 1);
}

void DesktopScreen::home() {
    popScreen(this);
}
