#pragma once

// A line the player types (a name): typed text adds to it, Backspace takes
// the last character off, Enter hands it on and Escape gives up. It holds at
// most a set number of characters (code points), and only characters that
// show (engine/base/Utf8.h). While it runs it takes the keys before the
// screen's menus and text input is on; the arrows, Tab and the gamepad still
// reach the menus, so the buttons beside it can be focused.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/runtime/KeyDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class LabelBMFont;

class TextField : public Node, public KeyHandler {
  public:
    /// The caret drawn after the text.
    static constexpr std::string_view kCaret = "_";

    /// Text in the font of fntFile, anchored at its left middle, taking keys
    /// at keyPriority while running. Autoreleased.
    static TextField* create(const std::string& fntFile, std::size_t maxCharacters,
                             int keyPriority);
    bool initWithFont(const std::string& fntFile, std::size_t maxCharacters, int keyPriority);
    const char* className() const override { return "TextField"; }

    /// Enter calls submit with the text; Escape calls cancel.
    void setSubmit(std::function<void(const std::string&)> submit) { submit_ = std::move(submit); }
    void setCancel(std::function<void()> cancel) { cancel_ = std::move(cancel); }
    /// Typing or Backspace changed the text.
    void setChange(std::function<void()> change) { change_ = std::move(change); }

    const std::string& getText() const { return text_; }
    /// Replaces the text by what of text this field would take typed.
    void setText(std::string_view text);
    /// Adds the characters of utf8 that show, while there is room; false when
    /// none was added (malformed UTF-8 adds nothing from the bad byte on).
    bool type(std::string_view utf8);
    /// Takes the last character off; false when there is none.
    bool erase();
    LabelBMFont* label() const { return label_; }

    void onEnter() override;
    void onExit() override;

    bool keyPressed(Key key, bool repeat) override;
    bool keyReleased(Key key) override;
    bool textEntered(std::string_view utf8) override;

  private:
    void show();

    LabelBMFont* label_ = nullptr;
    std::string text_;
    std::string shown_;
    std::size_t maxCharacters_ = 0;
    int keyPriority_ = 0;
    std::function<void(const std::string&)> submit_;
    std::function<void()> cancel_;
    std::function<void()> change_;
};

}  // namespace engine
