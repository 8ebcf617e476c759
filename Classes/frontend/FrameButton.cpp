#include "frontend/FrameButton.h"

#include <utility>

using namespace engine;

namespace {
// The item is the text as drawn, so the focus frame and a finger find it
// there and not over its neighbours.
void fitToText(MenuItemSprite* item, const LabelBMFont& text) {
    const Size drawn = text.getContentSize();
    item->setContentSize({drawn.width * text.getScaleX(), drawn.height * text.getScaleY()});
}
}  // namespace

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
    fitToText(item, *normal);
    item->setPosition(at);
    return item;
}

void setTextButtonText(MenuItemSprite* button, const std::string& text) {
    for (Node* image : {button->getNormalImage(), button->getSelectedImage()}) {
        if (auto* label = dynamic_cast<LabelBMFont*>(image))
            label->setString(text);
    }
    if (const auto* label = dynamic_cast<LabelBMFont*>(button->getNormalImage()))
        fitToText(button, *label);
}

void tintTextButton(MenuItemSprite* button, Color3B colour) {
    for (Node* image : {button->getNormalImage(), button->getSelectedImage()}) {
        if (image)
            image->setColor(colour);
    }
}
