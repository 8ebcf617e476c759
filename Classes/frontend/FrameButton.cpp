#include "frontend/FrameButton.h"

#include <utility>

using namespace engine;

MenuItemSprite* frameButton(const std::string& name, Vec2 at, MenuItem::Callback action) {
    auto* item =
        MenuItemSprite::createWithFrameNames(name + "1.png", name + "2.png", std::move(action));
    if (item)
        item->setPosition(at);
    return item;
}

LabelBMFont* mainFontLabel(const std::string& text, Vec2 at) {
    LabelBMFont* label = LabelBMFont::create(text, "MainFont.fnt");
    label->setPosition(at);
    return label;
}
