#include "frontend/ControlsPage.h"

#include <string>
#include <utility>

#include "engine/runtime/TouchDispatcher.h"
#include "frontend/ConfirmPanel.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"

using controls::Action;
using controls::Input;
using engine::Color3B;
using engine::Color4B;
using engine::Key;
using engine::LabelBMFont;
using engine::LayerColor;
using engine::Menu;
using engine::MenuItem;
using engine::MenuItemSprite;
using engine::PadButton;
using engine::Ref;
using engine::Size;
using engine::Touch;
using engine::TouchDispatcher;
using engine::Vec2;

namespace {

constexpr Color3B kInk{40, 44, 70};
constexpr Color3B kHeaderInk{70, 76, 110};
constexpr float kCaptionScale = 0.45f;
constexpr float kHeaderScale = 0.35f;
constexpr float kSlotScale = 0.36f;
constexpr float kExtrasScale = 0.3f;
constexpr Size kSlotSize{74, 22};
constexpr Color4B kSlotColour{250, 250, 250, 235};
constexpr Color4B kSlotHeldColour{255, 226, 120, 255};
constexpr float kExtrasX = 376;
constexpr float kHeaderY = 258;
constexpr Vec2 kHintAt{240, 76};
constexpr Vec2 kDefaultsAt{410, 40};
constexpr float kDefaultsScale = 0.5f;
constexpr int kItemZ = 20;

// The wait: a light shade over the page, through which the slot waited on
// shows lit, and a box below the rows with the prompt and its note.
constexpr Color4B kShade{20, 24, 48, 120};
constexpr Color4B kBoxColour{30, 36, 66, 240};
constexpr Vec2 kBoxOrigin{70, 10};
constexpr Size kBoxSize{340, 84};
constexpr Vec2 kPromptAt{240, 74};
constexpr Vec2 kNoteAt{240, 50};
constexpr Vec2 kCancelHintAt{240, 28};
constexpr float kPromptScale = 0.7f;
constexpr float kNoteScale = 0.4f;
constexpr int kCaptureZ = 400;

// Why a key or button pressed in a wait cannot be bound, for its note.
const char* whyKept(Input input) {
    if (input.pad)
        return input.button == PadButton::Guide ? "That button is the system's"
                                                : "That button cannot be bound";
    switch (input.key) {
        case Key::Tab:
        case Key::Enter:
            return "Tab and Enter stay the menus' keys";
        case Key::G:
            return "G shows or hides the ghost";
        default:
            return input.key >= Key::F1 && input.key <= Key::F12 ? "The F keys are the desktop's"
                                                                 : "That key cannot be bound";
    }
}

}  // namespace

// The wait for a key or button: over the whole screen, so nothing else
// takes the input it waits for.
class ControlsPage::Capture : public engine::Layer {
  public:
    static Capture* create(ControlsPage* page, const std::string& prompt,
                           const std::vector<Menu*>& covered) {
        return engine::createInitialized<Capture>(
            [&](Capture& c) { return c.initWith(page, prompt, covered); });
    }
    bool initWith(ControlsPage* page, const std::string& prompt,
                  const std::vector<Menu*>& covered) {
        Layer::init();
        page_ = page;
        covered_.cover(covered);
        addChild(LayerColor::create(kShade), 0);
        LayerColor* box = LayerColor::create(kBoxColour, kBoxSize.width, kBoxSize.height);
        box->setPosition(kBoxOrigin);
        addChild(box, 0);
        prompt_ = mainFontLabel(prompt, kPromptAt);
        prompt_->setScale(kPromptScale);
        addChild(prompt_, 1);
        note_ = mainFontLabel("", kNoteAt);
        note_->reserve(48);
        note_->setScale(kNoteScale);
        addChild(note_, 1);
        LabelBMFont* cancel = mainFontLabel("Escape, Start or a click cancels", kCancelHintAt);
        cancel->setScale(kNoteScale);
        addChild(cancel, 1);
        setKeyPriority(kCaptureKeyPriority);
        setKeyboardEnabled(true);
        setTouchPriority(TouchDispatcher::kMenuPriority - 1);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        return true;
    }
    const char* className() const override { return "KeyCapture"; }

    void uncover() { covered_.uncover(); }
    LabelBMFont* prompt() const { return prompt_; }
    LabelBMFont* note() const { return note_; }

    bool keyPressed(Key key, bool repeat) override {
        // A key held since before the wait is not the one asked for.
        if (repeat)
            return true;
        if (key == Key::Escape)
            page_->cancelCapture();
        else
            page_->captured(Input::ofKey(key));
        return true;
    }
    bool padPressed(PadButton button) override {
        if (button == PadButton::Start)
            page_->cancelCapture();
        else
            page_->captured(Input::ofButton(button));
        return true;
    }
    bool touchBegan(const Touch&) override {
        page_->cancelCapture();
        return true;
    }

  private:
    ControlsPage* page_ = nullptr;
    CoveredMenus covered_;
    LabelBMFont* prompt_ = nullptr;
    LabelBMFont* note_ = nullptr;
};

ControlsPage* ControlsPage::create() {
    return engine::createAutoreleased<ControlsPage>();
}

bool ControlsPage::init() {
    if (!Node::init())
        return false;
    bindings_ = controls::stored();
    menu_ = Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_, kItemZ);

    addCaption("Keys", {kFirstSlotX + kSlotStep / 2, kHeaderY}, kHeaderScale);
    addCaption("Gamepad", {kFirstSlotX + 2 * kSlotStep, kHeaderY}, kHeaderScale);
    LabelBMFont* also = mainFontLabel("Also", {kExtrasX, kHeaderY});
    also->setAnchorPoint({0, 0.5f});
    also->setScale(kHeaderScale);
    also->setColor(kHeaderInk);
    addChild(also, kItemZ);

    for (Action action : controls::kActions) {
        const auto row = static_cast<std::size_t>(action);
        const float y = kFirstRowY - kRowStep * static_cast<float>(row);
        LabelBMFont* caption = mainFontLabel(controls::actionName(action), {kCaptionX, y});
        caption->setAnchorPoint({0, 0.5f});
        caption->setScale(kCaptionScale);
        caption->setColor(kInk);
        addChild(caption, kItemZ);
        for (int s = 0; s <= controls::kPadSlot; ++s) {
            Slot& slot = slots_[row][static_cast<std::size_t>(s)];
            slot.item = MenuItemSprite::create(
                LayerColor::create(kSlotColour, kSlotSize.width, kSlotSize.height),
                LayerColor::create(kSlotHeldColour, kSlotSize.width, kSlotSize.height),
                [this, action, s](Ref*) { startCapture(action, s); });
            slot.item->setContentSize(kSlotSize);
            slot.item->setAnchorPoint({0.5f, 0.5f});
            slot.item->setPosition(kFirstSlotX + kSlotStep * static_cast<float>(s), y);
            slot.label = mainFontLabel("", {kSlotSize.width / 2, kSlotSize.height / 2});
            slot.label->reserve(16);
            slot.label->setScale(kSlotScale);
            slot.label->setColor(kInk);
            slot.item->addChild(slot.label, 1);
            menu_->addChild(slot.item);
        }
        LabelBMFont* extras = mainFontLabel("", {kExtrasX, y});
        extras->reserve(32);
        extras->setAnchorPoint({0, 0.5f});
        extras->setScale(kExtrasScale);
        extras->setColor(kHeaderInk);
        addChild(extras, kItemZ);
        extras_[row] = extras;
    }

    LabelBMFont* hint = mainFontLabel("Pick a slot, then press the key or button for it", kHintAt);
    hint->setScale(kExtrasScale);
    hint->setColor(kHeaderInk);
    addChild(hint, kItemZ);
    defaults_ = textButton("Defaults", kDefaultsAt, kDefaultsScale, kInk,
                           [this](Ref*) { restoreDefaults(); });
    menu_->addChild(defaults_);
    refresh();
    return true;
}

void ControlsPage::addCaption(const std::string& text, Vec2 at, float scale) {
    LabelBMFont* label = mainFontLabel(text, at);
    label->setScale(scale);
    label->setColor(kHeaderInk);
    addChild(label, kItemZ);
}

MenuItem* ControlsPage::slotItem(Action action, int slot) const {
    return slots_[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)].item;
}

const std::string& ControlsPage::slotText(Action action, int slot) const {
    return slots_[static_cast<std::size_t>(action)][static_cast<std::size_t>(slot)].text;
}

void ControlsPage::refresh() {
    for (Action action : controls::kActions) {
        const auto row = static_cast<std::size_t>(action);
        for (int s = 0; s <= controls::kPadSlot; ++s) {
            Slot& slot = slots_[row][static_cast<std::size_t>(s)];
            slot.text = controls::inputName(bindings_.slot(action, s));
            slot.label->setString(slot.text);
        }
        std::string also = action == Action::Pause ? "Esc  Start" : "";
        controls::forEachExtra(bindings_, action, [&also](Input input) {
            if (!also.empty())
                also += "  ";
            also += controls::inputName(input);
        });
        extras_[row]->setString(also);
    }
}

void ControlsPage::apply(const controls::Bindings& bindings) {
    bindings_ = bindings;
    controls::store(bindings_);
    refresh();
}

void ControlsPage::restoreDefaults() {
    apply(controls::defaults());
}

void ControlsPage::startCapture(Action action, int slot) {
    if (capture_)
        return;
    captureAction_ = action;
    captureSlot_ = slot;
    std::vector<Menu*> covered = screenMenus_;
    covered.push_back(menu_);
    const std::string prompt =
        std::string(slot == controls::kPadSlot ? "Press a button for " : "Press a key for ") +
        controls::actionName(action) + "...";
    capture_ = Capture::create(this, prompt, covered);
    addChild(capture_, kCaptureZ);
    // The slot waited on shows lit through the shade.
    slotItem(action, slot)->selected();
}

LabelBMFont* ControlsPage::capturePrompt() const {
    return capture_ ? capture_->prompt() : nullptr;
}

LabelBMFont* ControlsPage::captureNote() const {
    return capture_ ? capture_->note() : nullptr;
}

void ControlsPage::endCapture() {
    if (!capture_)
        return;
    slotItem(captureAction_, captureSlot_)->unselected();
    capture_->uncover();
    capture_->removeFromParent();
    capture_ = nullptr;
}

void ControlsPage::cancelCapture() {
    endCapture();
}

void ControlsPage::captured(Input input) {
    if (!capture_ || input.pad != (captureSlot_ == controls::kPadSlot))
        return;
    if (!controls::bindable(input)) {
        capture_->note()->setString(whyKept(input));
        return;
    }
    const Action action = captureAction_;
    const int slot = captureSlot_;
    endCapture();
    const std::optional<controls::Holder> holder = controls::holderOf(bindings_, input);
    const controls::Bindings bound = controls::bind(bindings_, action, slot, input);
    if (!holder || holder->action == action) {
        apply(bound);
        return;
    }
    // Another action's input: asked first, the other action taking this
    // slot's old one (a fixed extra just gives it up).
    const std::string name = controls::inputName(input);
    const std::string other = controls::actionName(holder->action);
    const std::string question = holder->slot < 0
                                     ? name + " also does " + other + ". Use it here?"
                                     : name + " is " + other + "'s. Swap with " +
                                           controls::inputName(bindings_.slot(action, slot)) + "?";
    std::vector<Menu*> covered = screenMenus_;
    covered.push_back(menu_);
    getParent()->addChild(ConfirmPanel::create(question, covered, [this, bound] { apply(bound); }),
                          ConfirmPanel::kZOrder);
}
