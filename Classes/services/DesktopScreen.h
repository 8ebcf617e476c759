#pragma once

// The base of the desktop leaderboard and achievement screens: their
// background, a title, rows of text and a Home button back to the screen
// beneath.

#include <string>

#include "engine/base/Color.h"
#include "engine/runtime/MenuFocus.h"
#include "engine/scene/Layer.h"

class DesktopScreen : public engine::Layer {
  public:
    /// Vertical distance between rows, in points.
    static constexpr float kRowStep = 26;
    /// Height of the first row below the title.
    static constexpr float kFirstRowY = 236;

    /// Goes back to the screen beneath.
    void home();

  protected:
    /// Background, the title at the top and the Home button.
    bool initWithTitle(const std::string& title);
    /// One line of text whose left end is at (x, y), in parent (the screen
    /// when null).
    void addRow(const std::string& text, float x, float y, engine::Color3B colour,
                engine::Node* parent = nullptr);
    /// The keys' focus over the screen's menus; more menus may join it.
    engine::MenuFocus* focus() const { return focus_; }

  private:
    engine::MenuFocus* focus_ = nullptr;
};
