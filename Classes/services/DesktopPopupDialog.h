#pragma once

// The desktop program's promotion popup: an in-game dialog over the running
// scene with the title, the message and the two buttons. OK opens the link in
// the browser, but only a web address; either button closes the dialog.

#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

class DesktopPopupDialog : public engine::Layer {
  public:
    /// Z-order over the running scene's layers.
    static constexpr int kZOrder = 1000;

    /// Adds a dialog to the running scene; null when there is none.
    static DesktopPopupDialog* show(const std::string& title, const std::string& message,
                                    const std::string& cancelText, const std::string& okText,
                                    const std::string& link);
    using engine::Layer::init;
    bool init(const std::string& title, const std::string& message, const std::string& cancelText,
              const std::string& okText, const std::string& link);
    const char* className() const override { return "DesktopPopupDialog"; }

    /// Closes the dialog.
    void cancel();
    /// Opens the link when it is a web address, then closes.
    void confirm();

    engine::MenuItemSprite* cancelItem() const { return cancelItem_; }
    engine::MenuItemSprite* okItem() const { return okItem_; }

    // Every touch and key is the dialog's while it is shown.
    bool touchBegan(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    bool keyPressed(engine::Key key, bool repeat) override;
    bool padPressed(engine::PadButton button) override;

  private:
    std::string link_;
    engine::MenuItemSprite* cancelItem_ = nullptr;
    engine::MenuItemSprite* okItem_ = nullptr;
};
