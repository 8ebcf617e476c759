#pragma once

// A question over a screen, answered Yes or No. While it is up the screen's
// own menus take neither touches nor the focus; the panel's buttons take
// touches, focus keys and the gamepad, and Back (Escape, B, Start) answers No.
// No changes nothing.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "frontend/FrontEndInput.h"

class ConfirmPanel : public engine::Node {
  public:
    /// Z-order over every item of the screen it is added to.
    static constexpr int kZOrder = 500;

    /// Autoreleased. covered are the screen's menus, off while the panel is
    /// up; yes runs after the panel has gone.
    static ConfirmPanel* create(const std::string& question,
                                const std::vector<engine::Menu*>& covered,
                                std::function<void()> yes);
    bool initWithQuestion(const std::string& question, const std::vector<engine::Menu*>& covered,
                          std::function<void()> yes);
    const char* className() const override { return "ConfirmPanel"; }

    /// Closes the panel, then runs the Yes action when yes; once only.
    void answer(bool yes);

    engine::MenuItem* yesItem() const { return yes_; }
    engine::MenuItem* noItem() const { return no_; }

  private:
    CoveredMenus covered_;
    std::function<void()> onYes_;
    engine::MenuItem* yes_ = nullptr;
    engine::MenuItem* no_ = nullptr;
    bool answered_ = false;
};
