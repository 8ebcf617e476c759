#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class LabelBMFont;
class Menu;
class Sprite;
}  // namespace engine

/// The vehicle selection: pages through the vehicles, shows whether the one
/// on show is locked, buys it for 1000 tokens and goes on with it to the world
/// picker. The choice reaches the game through the stored "number".
class CharacterselectionScene : public engine::Layer {
  public:
    /// Price of every vehicle but the first; a purchase needs more than this.
    static constexpr int kPrice = 1000;

    /// A scene holding a new selection.
    static engine::Scene* scene();
    /// Autoreleased; null when creation fails.
    static CharacterselectionScene* create();
    bool init() override;
    const char* className() const override { return "CharacterselectionScene"; }

    /// Shows the page of vehicle i (1 to vehicleCount()) and stores it as "number".
    void InstructionScreen(int i);
    /// The next vehicle, from the last on to 1.
    void increment(engine::Ref* sender);
    /// The previous vehicle, from 1 on to the last.
    void decrement(engine::Ref* sender);
    /// Buys the vehicle on show for 1000 tokens, or pulses the lock when the
    /// balance is 1000 or less.
    void buycounter(engine::Ref* sender);
    /// On to the world picker; a locked vehicle is replaced by vehicle 1.
    void nextscene(engine::Ref* sender);
    /// Back to a new main menu.
    void previous(engine::Ref* sender);
    /// Opens the upgrades of the vehicle on show over the page.
    void upgrades(engine::Ref* sender);

    /// The token balance, in step with the stored "Score".
    std::int32_t tokens = 0;
    /// The vehicle on show, 1 to vehicleCount().
    std::int32_t selectedVehicle = 1;
    engine::Sprite* vehiclePicture = nullptr;
    engine::LabelBMFont* priceLabel = nullptr;
    engine::Sprite* lockPicture = nullptr;
    engine::LabelBMFont* balanceLabel = nullptr;
    /// The Buy item's menu, shown (and enabled) only for a locked vehicle.
    engine::Menu* buyMenu = nullptr;
    /// "Race your best", shown for a vehicle with a best run.
    engine::Menu* raceMenu = nullptr;
    /// "Upgrade", shown for a vehicle that can be driven.
    engine::Menu* upgradeMenu = nullptr;

  private:
    void showLock(bool locked);
    void showMenu(engine::Menu* menu, bool shown);

    /// Home, the pages and Play.
    engine::Menu* pageMenu = nullptr;
};
