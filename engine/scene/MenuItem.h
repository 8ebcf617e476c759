#pragma once

// Buttons of a Menu. An item is a node centred on its position (anchor 0.5,
// 0.5) whose content rectangle is where a touch hits it; the menu tells it when
// a finger is on it (selected/unselected) and when it was pressed (activate).

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
  public:
    /// The item's target; sender is the activated item.
    using Callback = std::function<void(Ref* sender)>;

    bool init() override;
    bool initWithCallback(Callback callback);
    const char* className() const override { return "MenuItem"; }

    /// A finger (or the key focus pressing Enter) is on the item.
    virtual void selected();
    /// The finger left the item or lifted.
    virtual void unselected();
    /// Calls the target with this item, if the item is enabled, after the
    /// press sound.
    virtual void activate();
    /// The effect every item with a target plays when pressed; "" for none.
    static void setPressSound(std::string name) { pressSound() = std::move(name); }
    /// A disabled item takes no touch and ignores activate().
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Where a touch hits the item, in its own space.
    Rect hitRect() const { return {{0, 0}, getContentSize()}; }
    /// An item that follows a finger (a slider) is handed every place, in
    /// design coordinates, its finger goes down on and moves to, also off the
    /// item, and is never activated by a touch.
    virtual bool followsFinger() const { return false; }
    virtual void fingerAt(Vec2 /*location*/) {}
    /// The focus keys' left (-1) and right (+1) on the focused item: true when
    /// the item took them (a slider steps), false to move the focus on.
    virtual bool stepBy(int /*steps*/) { return false; }

  private:
    static std::string& pressSound();

    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// An item drawn by up to three images (usually sprites): normal, selected
/// and disabled. A missing selected or disabled image shows the normal one.
/// The item's size is the normal image's.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    /// Sprites of two frames of the sprite-frame cache ("Play1.png", "Play2.png").
    static MenuItemSprite* createWithFrameNames(const std::string& normalFrame,
                                                const std::string& selectedFrame,
                                                Callback callback);
    /// Without a normal image (a log line) the item shows nothing.
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);
    const char* className() const override { return "MenuItemSprite"; }

    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void adopt(Node* image);
    void showImages();

    // Children of the item.
    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

/// An item that cycles through sub-items (a sound on/off switch). Only the
/// sub-item at the selected index is shown; activating the toggle moves to
/// the next index (wrapping) and then calls the toggle's target, which reads
/// the new index. The sub-items' own targets are not called.
class MenuItemToggle : public MenuItem {
  public:
    // The callback is moved on; the check misreads the dependent call.
    template <class... Items>
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    static MenuItemToggle* createWithCallback(Callback callback, Items*... items) {
        return createWithCallbackAndItems(std::move(callback), {items...});
    }
    static MenuItemToggle* createWithCallbackAndItems(Callback callback,
                                                      const std::vector<MenuItem*>& items);
    bool initWithCallbackAndItems(Callback callback, const std::vector<MenuItem*>& items);
    const char* className() const override { return "MenuItemToggle"; }

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    /// Shows the sub-item at index; an index out of range is refused.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    /// The sub-item shown, or null without sub-items.
    MenuItem* selectedItem() const;

    void selected() override;
    void unselected() override;
    void activate() override;
    /// Enables or disables the toggle and all its sub-items.
    void setEnabled(bool enabled) override;

  private:
    std::vector<RefPtr<MenuItem>> items_;
    unsigned index_ = 0;
};

}  // namespace engine
