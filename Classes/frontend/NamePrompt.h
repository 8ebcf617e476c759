#pragma once

// The question of the player's name on the world board, over a screen: a
// line to type it in, OK and Cancel. Enter is OK, Escape (B, Start) Cancel.
// A name the board would refuse is not handed on: the panel says why and
// stays. While it is up the screen's own menus take neither touches nor the
// focus.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextField.h"
#include "frontend/FrontEndInput.h"

class NamePrompt : public engine::Node {
  public:
    /// Z-order over every item of the screen it is added to.
    static constexpr int kZOrder = 500;

    /// Autoreleased. The field starts with name; covered are the screen's
    /// menus, off while the panel is up; done runs after the panel has gone,
    /// with the name trimmed.
    static NamePrompt* create(const std::string& name, const std::vector<engine::Menu*>& covered,
                              std::function<void(const std::string&)> done);
    bool initWithName(const std::string& name, const std::vector<engine::Menu*>& covered,
                      std::function<void(const std::string&)> done);
    const char* className() const override { return "NamePrompt"; }

    /// OK: the name typed, when the board takes it; else the reason shown.
    void submit(const std::string& typed);
    /// Cancel: the panel goes and nothing changes.
    void cancel();

    engine::TextField* field() const { return field_; }
    /// Why the last name given was refused; "" before one.
    const std::string& problem() const { return problem_->getString(); }
    engine::MenuItem* okItem() const { return ok_; }
    engine::MenuItem* cancelItem() const { return cancel_; }

  private:
    void close();

    CoveredMenus covered_;
    std::function<void(const std::string&)> done_;
    engine::TextField* field_ = nullptr;
    engine::LabelBMFont* problem_ = nullptr;
    engine::MenuItem* ok_ = nullptr;
    engine::MenuItem* cancel_ = nullptr;
    bool closed_ = false;
};
