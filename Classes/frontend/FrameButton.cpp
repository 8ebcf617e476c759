#include "frontend/FrameButton.h"

#include <utility>

using namespace engine;

MenuItemSprite* frameButton(const std::string& name, Vec2 at, MenuItem::Callback action) {
    auto* item =
        MenuItemSprite::createWithFrameNames(name + "1.png", name + "2.png", std::move(action));
    item->setPosition(at);
    return item;
}

LabelBMFont* mainFontLabel(const std::string& text, Vec2 at) {
    LabelBMFont* label = LabelBMFont::create(text, "MainFont.fnt");
    label->setPosition(at);
    return label;
}

MenuItemSprite* textButton(const std::string& text, Vec2 at, float scale, Color3B colour,
                           MenuItem::Callback action) {
    constexpr float kHeldScale = 1.1f;
    LabelBMFont* normal = LabelBMFont::create(text, "MainFont.fnt");
    LabelBMFont* held = LabelBMFont::create(text, "MainFont.fnt");
    normal->setScale(scale);
    held->setScale(scale * kHeldScale);
    normal->setColor(colour);
    held->setColor(colour);
    auto* item = MenuItemSprite::create(normal, held, std::move(action));
    // The item is the text as drawn, so the focus frame and a finger find it
    // there and not over its neighbours.
    const Size drawn = normal->getContentSize();
    item->setContentSize({drawn.width * scale, drawn.height * scale});
    item->setPosition(at);
    return item;
}
