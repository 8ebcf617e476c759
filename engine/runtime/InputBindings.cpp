#include "engine/runtime/InputBindings.h"

#include "engine/runtime/TouchDispatcher.h"

namespace engine {

InputBindings* InputBindings::create() {
    return createAutoreleased<InputBindings>();
}

bool InputBindings::init() {
    // Enough for a pad and its alternatives; key handling then never allocates.
    bindings_.reserve(32);
    return true;
}

TouchDispatcher& InputBindings::touches() const {
    return *context_->touchDispatcher;
}

InputBindings::~InputBindings() {
    cancelHeld();
}

void InputBindings::bindKey(Key key, Vec2 point) {
    bindings_.push_back({false, key, PadButton::A, point, false});
}

void InputBindings::bindPad(PadButton button, Vec2 point) {
    bindings_.push_back({true, Key::Unknown, button, point, false});
}

void InputBindings::clear() {
    cancelHeld();
    bindings_.clear();
}

void InputBindings::setEnabled(bool enabled) {
    if (!enabled)
        cancelHeld();
    enabled_ = enabled;
}

void InputBindings::attach(int priority) {
    context_->keyDispatcher->addHandler(this, priority, this);
}

void InputBindings::detach() {
    cancelHeld();
    context_->keyDispatcher->removeHandler(this);
}

void InputBindings::cancelHeld() {
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        if (b.held) {
            // Cleared before the call, so a touch handler that leads back here does not cancel the
            // same finger twice.
            b.held = false;
            touches().touchCancelled(kFirstTouchId + static_cast<int>(i), b.point);
        }
    }
}

bool InputBindings::isBack(bool pad, Key key, PadButton button) const {
    if (pad)
        return button == PadButton::Start || (padBIsBack_ && button == PadButton::B);
    return key == Key::Escape;
}

bool InputBindings::matches(const Binding& b, bool pad, Key key, PadButton button) {
    // Compares only the field of the binding's own device; the other holds a filler, such as
    // PadButton::A in a key binding, and must not count.
    return b.pad == pad && (pad ? b.button == button : b.key == key);
}

bool InputBindings::isBound(bool pad, Key key, PadButton button) const {
    for (const Binding& b : bindings_) {
        if (matches(b, pad, key, button))
            return true;
    }
    return false;
}

bool InputBindings::hold(bool pad, Key key, PadButton button, bool held) {
    bool bound = false;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        if (!matches(b, pad, key, button))
            continue;
        bound = true;
        // Already in the wanted state: a second press starts no second touch, and a release after
        // cancelHeld ends none. The key still counts as bound, so the event is consumed.
        if (b.held == held)
            continue;
        b.held = held;
        // The third binding, index 2, is touch 1002 on press and release alike.
        const int id = kFirstTouchId + static_cast<int>(i);
        if (held)
            touches().touchBegan(id, b.point);
        else
            touches().touchEnded(id, b.point);
    }
    return bound;
}

bool InputBindings::press(bool pad, Key key, PadButton button) {
    if (!enabled_)
        return false;
    const bool bound = hold(pad, key, button, true);
    if (!bound && back_ && isBack(pad, key, button)) {
        // A copy: the handler may install another one while it runs.
        const std::function<void()> handler = back_;
        handler();
        return true;
    }
    return bound;
}

bool InputBindings::lift(bool pad, Key key, PadButton button) {
    if (!enabled_)
        return false;
    // The release of a back key is consumed though it runs nothing, so later handlers do not see a
    // release without its press.
    return hold(pad, key, button, false) || (back_ && isBack(pad, key, button));
}

bool InputBindings::keyPressed(Key key, bool repeat) {
    // Auto-repeat is no new finger, but the key is still this handler's.
    if (repeat)
        return enabled_ &&
               (isBound(false, key, PadButton::A) || (back_ && isBack(false, key, PadButton::A)));
    return press(false, key, PadButton::A);
}

bool InputBindings::keyReleased(Key key) {
    return lift(false, key, PadButton::A);
}

bool InputBindings::padPressed(PadButton button) {
    return press(true, Key::Unknown, button);
}

bool InputBindings::padReleased(PadButton button) {
    return lift(true, Key::Unknown, button);
}

}  // namespace engine
