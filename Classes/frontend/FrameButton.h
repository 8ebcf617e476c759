#pragma once

// The buttons and captions of the front-end screens, the pause and result
// panels: every button's art is a pair of frames named <name>1.png and
// <name>2.png, every caption in the main font.

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/MenuItem.h"

/// The press callback that runs screen's handler with the sender.
template <class Screen>
engine::MenuItem::Callback pressCall(Screen* screen, void (Screen::*handler)(engine::Ref*)) {
    return [screen, handler](engine::Ref* sender) { (screen->*handler)(sender); };
}

/// A button showing <name>1.png, and <name>2.png while held, at a design point;
/// null when the frames are missing.
engine::MenuItemSprite* frameButton(const std::string& name, engine::Vec2 at,
                                    engine::MenuItem::Callback action);

/// A button that is its text in the main font, scaled by scale, tinted by
/// colour and a little larger while held, at a design point; null when the
/// font is missing.
engine::MenuItemSprite* textButton(const std::string& text, engine::Vec2 at, float scale,
                                   engine::Color3B colour, engine::MenuItem::Callback action);
/// A textButton shows text from now on, its size that of the text drawn.
void setTextButtonText(engine::MenuItemSprite* button, const std::string& text);
/// A textButton's text in colour.
void tintTextButton(engine::MenuItemSprite* button, engine::Color3B colour);

/// Text in the main font at a design point.
engine::LabelBMFont* mainFontLabel(const std::string& text, engine::Vec2 at);
