#pragma once

// Keyboard and controller focus over the items of a screen's menus. Add it to
// the screen above its menus; while it is running it takes keys:
//   arrows / d-pad     the nearest item in that direction (wrapping round);
//                      left and right step a focused slider instead
//   Tab, Shift+Tab     the next / previous item in reading order
//   Enter, Space, A    presses the focused item as a finger would
// Nothing is shown until the first of these keys, which only shows the focus.
// A key held since before the focus came up (driving into a result panel)
// counts only once it was released and pressed again; a controller sends no
// repeats, so its held buttons never reach the focus.
// Hidden or disabled items, and items of hidden, disabled or removed menus,
// are never focused; when the focused item becomes one of them the focus moves
// on to the next item in reading order. The focus is a frame drawn round the
// item.

#include <bitset>
#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/runtime/KeyDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuFocus : public Node, public KeyHandler {
  public:
    /// The light band of the focus frame (edged in a dark one).
    static constexpr Color4B kFrameColor{255, 214, 40, 255};
    /// Items whose centres are this close in height share a row (Tab order).
    static constexpr float kRowSlack = 16;

    /// A focus over the items of these menus, walked in this order.
    static MenuFocus* create(const std::vector<Menu*>& menus);
    bool init() override;
    bool initWithMenus(const std::vector<Menu*>& menus);
    const char* className() const override { return "MenuFocus"; }

    /// Adds a menu to walk after the others (once; null is ignored).
    void addMenu(Menu* menu);
    /// Stops walking a menu; a focus on one of its items moves on.
    void removeMenu(Menu* menu);
    /// The item the first key press focuses; by default the first focusable
    /// item of the first menu.
    void setInitialItem(MenuItem* item) { initial_ = item; }
    /// Key dispatcher priority, taken when the focus enters.
    void setKeyPriority(int priority) { keyPriority_ = priority; }
    /// The focused item; null until the first key press.
    MenuItem* getFocusedItem() const { return focused_.get(); }
    /// Whether an item of this focus's menus can take the focus now.
    bool isFocusable(const MenuItem* item) const;

    void onEnter() override;
    void onExit() override;
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld,
               float parentOpacity) override;
    void draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) override;

    bool keyPressed(Key key, bool repeat) override;
    bool keyReleased(Key key) override;
    bool padPressed(PadButton button) override;

    /// Whether a focus walks or presses with this key or button.
    static bool walksWith(Key key);
    static bool walksWith(PadButton button);

  private:
    // Where an item stands in the walk of the menus, for ordering.
    struct Place {
        Vec2 centre;
        int serial = 0;
    };
    template <class F>
    void forEachFocusable(F f) const;
    Place placeOf(const MenuItem* item) const;
    static bool readsBefore(const Place& a, const Place& b);

    enum class Command { Left, Right, Up, Down, Next, Previous, Press };
    static std::optional<Command> commandOf(Key key, bool shift);
    static std::optional<Command> commandOf(PadButton button);
    /// Runs a key's command; false (the key passes on) with nothing to focus.
    bool run(Command command);
    /// Keeps the focus on a focusable item, moving on in reading order.
    void validate();
    void moveInDirection(Vec2 direction);
    void moveInReadingOrder(bool backwards);
    void focus(MenuItem* item);
    void pressFocused();
    /// Notes a press; false for the auto-repeat of a key not pressed since
    /// the focus entered.
    bool pressedHere(Key key, bool repeat);

    std::vector<RefPtr<Menu>> menus_;
    RefPtr<MenuItem> focused_;
    RefPtr<MenuItem> initial_;
    Place focusedPlace_;  // kept to move on from when the item goes away
    int keyPriority_ = 0;
    bool shown_ = false;
    bool shift_ = false;
    // Keys pressed since the focus entered, by their number.
    std::bitset<256> pressedSinceEnter_;
};

}  // namespace engine
