#pragma once

// The world board's rows of the options' General page: the "Online board"
// switch (off by default) and the player's name there. Turning the board on
// needs its address (the setting or --board-url; without one the switch says
// so and stays off) and, the first time, the player's name, asked once.

#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "frontend/NamePrompt.h"

class OnlineBoardRow : public engine::Node {
  public:
    static constexpr const char* kSwitchCaption = "Online board";
    static constexpr const char* kNameCaption = "Board name";
    /// The switch's sub-items.
    enum Shown : unsigned { On, Off, NoAddress };

    /// Autoreleased; add it to the screen whose rows show its items, which the
    /// name prompt then lies over.
    static OnlineBoardRow* create();
    bool init() override;
    const char* className() const override { return "OnlineBoardRow"; }

    engine::MenuItemToggle* onlineSwitch() const { return switch_; }
    engine::MenuItemSprite* nameButton() const { return name_; }
    /// The name prompt while it is up, else null.
    NamePrompt* prompt() const;

    /// What the switch does when pressed: off when on, else on if it can be.
    void toggle();
    /// Asks the name (over the screen), then runs then with it stored.
    void askName(std::function<void()> then);

  private:
    /// The switch and the name as stored.
    void showStored();

    engine::MenuItemToggle* switch_ = nullptr;
    engine::MenuItemSprite* name_ = nullptr;
};
