#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class LabelBMFont;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

/// The world picker, between the vehicle selection and the run: a card for
/// every world of the table with its picture and, for an open world, the
/// stored vehicle's best distance there, for a locked one its price. An open
/// world's card starts a run in it, remembered as "lastWorld"; a locked one's
/// buys it, like a vehicle. Back returns to the vehicle selection.
class WorldPickerScene : public engine::Layer {
  public:
    /// A scene holding a new picker.
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "WorldPickerScene"; }

    /// Whether world (1 to worldCount()) can be played: the city always, the
    /// others once bought.
    static bool isOpen(int world);

    /// The card of world (1 to worldCount()) was pressed: plays it when it is
    /// open, else buys it, or pulses its lock when the balance is too low.
    void pick(int world);
    /// Back to a new vehicle selection.
    void back();

    /// The card of each world, its lock and its caption (best distance or
    /// price), by world number − 1.
    struct Card {
        engine::MenuItem* item = nullptr;
        engine::Sprite* lock = nullptr;
        engine::LabelBMFont* caption = nullptr;
    };
    std::vector<Card> cards;
    /// The token balance, in step with the stored "Score".
    std::int32_t tokens = 0;
    engine::LabelBMFont* balanceLabel = nullptr;
    engine::Menu* menu = nullptr;

  private:
    /// Shows world's card open (its best) or locked (its price).
    void showCard(int world);
};
