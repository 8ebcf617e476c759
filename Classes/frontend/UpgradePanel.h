#pragma once

// The upgrades of one vehicle, over the vehicle selection: a row per kind of
// the upgrade table with its badge, its level as a bar, what the next level
// does in words and what it costs, and a Buy button. While it is up the
// selection's own menus take neither touches nor the focus; the panel's
// buttons take touches, focus keys and the gamepad, and Back (the button,
// Escape, B, Start) closes it.

#include <array>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "frontend/FrontEndInput.h"
#include "vehicles/UpgradeSpecs.h"

namespace engine {
class LabelBMFont;
class Sprite;
class SpriteFrame;
}  // namespace engine

class UpgradePanel : public engine::Node {
  public:
    /// Z-order over every item of the screen it is added to.
    static constexpr int kZOrder = 400;

    /// Called with the token balance after each purchase.
    using Spent = std::function<void(int tokens)>;

    /// Autoreleased: the upgrades of vehicle (number 1 up), bought from the
    /// stored balance. covered are the screen's menus, off while the panel
    /// is up.
    static UpgradePanel* create(int vehicle, const std::vector<engine::Menu*>& covered,
                                Spent spent);
    bool initWithVehicle(int vehicle, const std::vector<engine::Menu*>& covered, Spent spent);
    const char* className() const override { return "UpgradePanel"; }

    /// Buys the next level of kind (buyWithTokens: more tokens than its price):
    /// the tokens paid and the level go to the store in one write. With too
    /// few tokens, or at the top level, nothing changes; too few plays the
    /// refused sound and says what is missing.
    void buy(std::size_t kind);
    /// Takes the panel away and gives the screen its menus back; once only.
    void close();

    const UpgradeLevels& levels() const { return levels_; }
    int tokens() const { return tokens_; }
    engine::MenuItem* buyItem(std::size_t kind) const { return rows_[kind].buy; }
    /// What the next level of kind does, or the top level did, in words.
    engine::LabelBMFont* effectLabel(std::size_t kind) const { return rows_[kind].effect; }
    engine::MenuItem* backItem() const { return back_; }
    /// What the panel last said about a purchase ("" before any).
    const std::string& notice() const;

  private:
    struct Row {
        std::vector<engine::Sprite*> segments;
        engine::LabelBMFont* effect = nullptr;
        engine::LabelBMFont* price = nullptr;
        engine::MenuItem* buy = nullptr;
    };
    /// Lays the row of kind; answers its Buy.
    engine::MenuItem* addRow(std::size_t kind);
    void showRow(std::size_t kind);
    void showBalance();

    int vehicle_ = 1;
    int tokens_ = 0;
    UpgradeLevels levels_{};
    Spent spent_;
    CoveredMenus covered_;
    std::array<Row, kUpgradeKinds> rows_{};
    engine::LabelBMFont* balance_ = nullptr;
    engine::LabelBMFont* notice_ = nullptr;
    engine::MenuItem* back_ = nullptr;
    // The level bar's segment, bought and not.
    engine::RefPtr<engine::SpriteFrame> full_, empty_;
    bool closed_ = false;
};
