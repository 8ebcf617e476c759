#include "engine/scene/TextField.h"

#include "engine/base/EngineContext.h"
#include "engine/base/Utf8.h"
#include "engine/platform/Backend.h"
#include "engine/scene/LabelBMFont.h"

namespace engine {

TextField* TextField::create(const std::string& fntFile, std::size_t maxCharacters,
                             int keyPriority) {
    return createInitialized<TextField>(
        [&](TextField& field) { return field.initWithFont(fntFile, maxCharacters, keyPriority); });
}

bool TextField::initWithFont(const std::string& fntFile, std::size_t maxCharacters,
                             int keyPriority) {
    maxCharacters_ = maxCharacters;
    keyPriority_ = keyPriority;
    // Four bytes a character at most, and the caret: typing never grows it.
    text_.reserve(maxCharacters * 4);
    shown_.reserve(maxCharacters * 4 + kCaret.size());
    label_ = LabelBMFont::create("", fntFile);
    label_->reserve(shown_.capacity());
    label_->setAnchorPoint({0, 0.5f});
    addChild(label_);
    show();
    return true;
}

void TextField::setText(std::string_view text) {
    text_.clear();
    if (!type(text))
        show();
}

bool TextField::type(std::string_view utf8) {
    std::size_t characters = codePointCount(text_);
    bool added = false;
    for (std::size_t i = 0; i < utf8.size() && characters < maxCharacters_;) {
        const auto [cp, length] = codePointAt(utf8, i);
        if (length == 0)
            break;
        if (isShownCharacter(cp)) {
            text_.append(utf8.substr(i, length));
            ++characters;
            added = true;
        }
        i += length;
    }
    if (added)
        show();
    return added;
}

bool TextField::erase() {
    if (text_.empty())
        return false;
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
        --end;
    text_.resize(end);
    show();
    return true;
}

void TextField::show() {
    shown_.assign(text_);
    shown_.append(kCaret);
    label_->setString(shown_);
}

void TextField::onEnter() {
    Node::onEnter();
    EngineContext& context = getContext();
    context.keyDispatcher->addHandler(this, keyPriority_, nullptr);
    if (context.backend)
        context.backend->setTextInput(true);
}

void TextField::onExit() {
    EngineContext& context = getContext();
    context.keyDispatcher->removeHandler(this);
    if (context.backend)
        context.backend->setTextInput(false);
    Node::onExit();
}

namespace {

// Keys that move the focus to the buttons beside the field.
bool movesFocus(Key key) {
    return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right ||
           key == Key::Tab;
}

}  // namespace

bool TextField::keyPressed(Key key, bool /*repeat*/) {
    switch (key) {
        case Key::Backspace:
            if (erase() && change_)
                change_();
            return true;
        case Key::Enter:
            if (submit_)
                submit_(text_);
            return true;
        case Key::Escape:
            if (cancel_)
                cancel_();
            return true;
        default:
            // The keys that type go to the text, never to a shortcut.
            return !movesFocus(key);
    }
}

bool TextField::keyReleased(Key key) {
    return !movesFocus(key);
}

bool TextField::textEntered(std::string_view utf8) {
    if (type(utf8) && change_)
        change_();
    return true;
}

}  // namespace engine
