#pragma once

// The Options screen's Controls page: each action of a run with its two key
// slots and its gamepad button slot. A slot pressed waits for the next key or
// button ("Press a key..."), Escape or Start or a touch cancels the wait; an
// input another action holds is bound only after the player agrees to swap
// (a ConfirmPanel). "Defaults" puts back the first table. The menus' own keys
// are never taken, so the page can always be left.

#include <array>
#include <vector>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "vehicles/ControlBindings.h"

class ControlsPage : public engine::Node {
  public:
    /// Where the slots' columns stand and the first row, and the rows' step.
    static constexpr float kCaptionX = 34, kFirstSlotX = 165, kSlotStep = 80;
    static constexpr float kFirstRowY = 234, kRowStep = 30;
    /// Keys come before the screen's focus and back key, and its panels'.
    static constexpr int kCaptureKeyPriority = -10;

    /// Autoreleased, showing the bindings stored.
    static ControlsPage* create();
    bool init() override;
    const char* className() const override { return "ControlsPage"; }

    /// The page's slots and Defaults button, for the screen's focus.
    engine::Menu* menu() const { return menu_; }
    /// The screen's other menus, off while a wait or a question is up.
    void setScreenMenus(std::vector<engine::Menu*> menus) { screenMenus_ = std::move(menus); }

    /// The slot's button (slot 0 to controls::kPadSlot).
    engine::MenuItem* slotItem(controls::Action action, int slot) const;
    engine::MenuItem* defaultsItem() const { return defaults_; }
    /// What the slot's button shows.
    const std::string& slotText(controls::Action action, int slot) const;
    const controls::Bindings& bindings() const { return bindings_; }

    /// Waits for the slot's next key or button.
    void startCapture(controls::Action action, int slot);
    bool isCapturing() const { return capture_ != nullptr; }
    /// The wait's prompt ("Press a key..."), and its note on an input that
    /// cannot be bound; null while there is no wait.
    engine::LabelBMFont* capturePrompt() const;
    engine::LabelBMFont* captureNote() const;
    void cancelCapture();
    /// An input for the slot waited on: bound, refused with a note, or asked
    /// about when another action holds it. Ignored when it does not suit the
    /// slot (a button for a key slot).
    void captured(controls::Input input);

    /// The first table again.
    void restoreDefaults();

  private:
    class Capture;

    void addCaption(const std::string& text, engine::Vec2 at, float scale);
    void apply(const controls::Bindings& bindings);
    void refresh();
    void endCapture();

    controls::Bindings bindings_;
    engine::Menu* menu_ = nullptr;
    engine::MenuItem* defaults_ = nullptr;
    struct Slot {
        engine::MenuItem* item = nullptr;
        engine::LabelBMFont* label = nullptr;
        std::string text;
    };
    std::array<std::array<Slot, controls::kPadSlot + 1>, controls::kActionCount> slots_{};
    std::array<engine::LabelBMFont*, controls::kActionCount> extras_{};
    std::vector<engine::Menu*> screenMenus_;
    Capture* capture_ = nullptr;
    controls::Action captureAction_ = controls::Action::Forward;
    int captureSlot_ = 0;
};
