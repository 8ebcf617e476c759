#pragma once

// A layer of buttons. It takes touches at the menu priority, before every
// other handler, and claims (and swallows) only a touch that begins on one of
// its items. That item is selected while the finger is on it and activated
// when the finger lifts on it; a finger that lifts anywhere else activates
// nothing. An item that follows the finger (a slider) is handed where it goes
// instead, until it lifts. One touch at a time.

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Menu : public Layer {
  public:
    static constexpr float kDefaultPadding = 5;

    /// A menu of the given items, placed at the centre of the design area
    /// (set its position to the origin to use layer coordinates).
    template <class... Items>
    static Menu* create(Items*... items) {
        return createWithArray({items...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    const char* className() const override { return "Menu"; }

    /// A disabled menu takes no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Whether the menu and all its ancestors are visible.
    bool isShown() const;
    /// The enabled, visible item under a point in design coordinates, tested
    /// in each item's own space; null when the menu is hidden or disabled.
    MenuItem* itemAt(Vec2 location);

    /// Stacks the items top to bottom, centred on the menu's origin.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    /// Lines the items up left to right, centred on the menu's origin.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    void onExit() override;

  private:
    /// Lines the items up along one axis, centred on the menu's origin.
    void alignItems(float padding, bool vertical);
    static constexpr int kNoTouch = -1;

    void stopTracking();

    RefPtr<MenuItem> tracked_;  // the item the tracked touch began on
    int trackedTouch_ = kNoTouch;
    bool enabled_ = true;
};

}  // namespace engine
