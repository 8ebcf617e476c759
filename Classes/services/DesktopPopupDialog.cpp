/*
 * Shows a modal dialog as a child of the running scene and takes all touch, key and pad input
 * until it closes. The buttons are plain children instead of members of a Menu, so touchEnded
 * finds the one that was hit and activates it. Every input path ends in cancel or confirm, and
 * both remove the dialog from its parent. Since that removal can drop the last reference, each
 * method on the way holds one of its own until it returns.
 */
#include "services/DesktopPopupDialog.h"

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"
#include "engine/services/OpenUrl.h"
#include "services/ServiceSettings.h"

using namespace engine;

namespace {

constexpr const char* kFont = "MainFont.fnt";

// Makes a text button whose pressed look is a second label in another colour. The action takes no
// argument, so a small lambda drops the sender that the menu item passes.
MenuItemSprite* button(const std::string& text, Vec2 at, std::function<void()> action) {
    LabelBMFont* normal = LabelBMFont::create(text, kFont);
    LabelBMFont* selected = LabelBMFont::create(text, kFont);
    selected->setColor({255, 220, 90});
    auto* item =
        MenuItemSprite::create(normal, selected, [action = std::move(action)](Ref*) { action(); });
    item->setPosition(at);
    return item;
}

}  // namespace

DesktopPopupDialog* DesktopPopupDialog::show(const std::string& title, const std::string& message,
                                             const std::string& cancelText,
                                             const std::string& okText, const std::string& link) {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running)
        return nullptr;
    auto* dialog = createAutoreleased<DesktopPopupDialog>(title, message, cancelText, okText, link);
    running->addChild(dialog, kZOrder);
    return dialog;
}

bool DesktopPopupDialog::init(const std::string& title, const std::string& message,
                              const std::string& cancelText, const std::string& okText,
                              const std::string& link) {
    Layer::init();
    link_ = link;
    addChild(LayerColor::create({0, 0, 0, 160}), 0);
    LayerColor* panel = LayerColor::create({40, 40, 60, 240}, 400, 200);
    panel->setPosition(40, 60);
    addChild(panel, 1);
    LabelBMFont* titleLabel = LabelBMFont::create(title, kFont);
    LabelBMFont* messageLabel = LabelBMFont::create(message, kFont);
    titleLabel->setPosition(240, 225);
    addChild(titleLabel, 2);
    messageLabel->setPosition(240, 170);
    messageLabel->setScale(0.7f);
    addChild(messageLabel, 2);
    // The buttons sit 90 to either side of x = 240, the middle of the panel (40 + 400 / 2). An
    // empty caption falls back to a fixed word so that the button keeps something to hit.
    cancelItem_ =
        button(cancelText.empty() ? "Cancel" : cancelText, {150, 100}, [this] { cancel(); });
    okItem_ = button(okText.empty() ? "OK" : okText, {330, 100}, [this] { confirm(); });
    addChild(cancelItem_, 2);
    addChild(okItem_, 2);
    // One step ahead of the menus: with swallowing on, the dialog takes a touch before a menu in
    // the scene beneath can react.
    setTouchPriority(TouchDispatcher::kMenuPriority - 1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeyPriority(-1000);
    setKeyboardEnabled(true);
    return true;
}

void DesktopPopupDialog::cancel() {
    const RefPtr<DesktopPopupDialog> keep(this);
    removeFromParent();
}

void DesktopPopupDialog::confirm() {
    // Holds the dialog until the end of the method, so that removeFromParent cannot destroy it
    // while it is still running.
    const RefPtr<DesktopPopupDialog> keep(this);
    if (isWebAddress(link_))
        openUrl(link_);
    else
        log("Promotion popup: the link is not a web address and is not opened");
    removeFromParent();
}

// Claims each touch wherever it lands. That is what brings the matching touchEnded here, even for
// a touch outside the panel.
bool DesktopPopupDialog::touchBegan(const Touch&) {
    return true;
}

void DesktopPopupDialog::touchEnded(const Touch& touch) {
    // The button closes the dialog, which owns the button: both stay until it returns.
    const RefPtr<DesktopPopupDialog> keep(this);
    // The touch is converted into each item's own space before the test. The loop ends at the
    // first hit, because activating it has already closed the dialog.
    for (MenuItemSprite* item : {cancelItem_, okItem_}) {
        if (item->hitRect().containsPoint(item->convertToNodeSpace(touch.location))) {
            item->activate();
            return;
        }
    }
}

bool DesktopPopupDialog::keyPressed(Key key, bool) {
    const RefPtr<DesktopPopupDialog> keep(this);
    if (key == Key::Escape || key == Key::Backspace)
        cancel();
    else if (key == Key::Enter || key == Key::Space)
        confirm();
    // Other keys are consumed too, so nothing beneath reacts to them while the dialog is open.
    return true;
}

bool DesktopPopupDialog::padPressed(PadButton button) {
    const RefPtr<DesktopPopupDialog> keep(this);
    if (button == PadButton::A)
        confirm();
    else if (button == PadButton::B)
        cancel();
    return true;
}
