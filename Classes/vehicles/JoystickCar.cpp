/*
 * An on-screen pad of four buttons that is polled rather than sending events. Touches set and
 * clear each button's pressed flag, and keys and controller buttons take the same path, as fingers
 * placed at the button centres. The vehicle reads the flags through isButtonPressed and
 * getCurrentNormalizedVelocity. heldButtons packs the flags into bits, and holdButtons sets them
 * from such bits with touch input switched off.
 */
#include "vehicles/JoystickCar.h"

#include "engine/base/Color.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/runtime/Director.h"

using engine::Key;
using engine::Vec2;

namespace {

struct ButtonLook {
    const char* frame;
    Vec2 centre;
};

// Indexed by button number, so the rows must stay in the order of the button constants. The
// centres also place the touch areas and the fingers of bound keys, so moving a button here moves
// all three together.
constexpr ButtonLook kButtonLooks[JoystickCar::kButtonCount] = {
    {"Forward.png", {50, 40}},
    {"Stop.png", {160, 40}},
    {"Spin.png", {430, 40}},
    {"Jump.png", {320, 40}},
};

constexpr float kPictureScale = 0.75f;
constexpr int kButtonZ = 10;
constexpr engine::Color3B kHeldTint{40, 160, 40};
constexpr engine::Color3B kReleasedTint{255, 255, 255};

struct KeyBinding {
    Key key;
    unsigned button;
};

// Several keys may share a button; each row becomes a binding of its own.
constexpr KeyBinding kKeyBindings[] = {
    {Key::Right, JoystickCar::kForward},   {Key::D, JoystickCar::kForward},
    {Key::Left, JoystickCar::kStop},       {Key::S, JoystickCar::kStop},
    {Key::Up, JoystickCar::kJump},         {Key::W, JoystickCar::kJump},
    {Key::Space, JoystickCar::kJump},      {Key::LeftShift, JoystickCar::kSpin},
    {Key::RightShift, JoystickCar::kSpin}, {Key::Q, JoystickCar::kSpin},
    {Key::E, JoystickCar::kSpin},
};

struct ControllerBinding {
    engine::PadButton pad;
    unsigned button;
};

constexpr ControllerBinding kControllerBindings[] = {
    {engine::PadButton::RightTrigger, JoystickCar::kForward},
    {engine::PadButton::DpadRight, JoystickCar::kForward},
    {engine::PadButton::LeftTrigger, JoystickCar::kStop},
    {engine::PadButton::DpadLeft, JoystickCar::kStop},
    {engine::PadButton::A, JoystickCar::kJump},
    {engine::PadButton::B, JoystickCar::kSpin},
    {engine::PadButton::X, JoystickCar::kSpin},
};

}  // namespace

JoystickCar* JoystickCar::create() {
    return engine::createAutoreleased<JoystickCar>();
}

Vec2 JoystickCar::buttonCentre(unsigned index) {
    return index < kButtonCount ? kButtonLooks[index].centre : Vec2{0, 0};
}

bool JoystickCar::init() {
    Layer::init();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (unsigned i = 0; i < kButtonCount; ++i) {
        const ButtonLook& look = kButtonLooks[i];
        PadButton& b = buttons[i];
        b.sprite = engine::Sprite::createWithSpriteFrameName(look.frame);
        // The touch area is the picture's unscaled size, so it is larger
        // than what the player sees.
        engine::Size size;
        // Without its picture a button keeps an empty size, and its touch area shrinks to nothing
        // around the centre.
        if (b.sprite) {
            size = b.sprite->getContentSize();
            b.sprite->setPosition(look.centre);
            // A picture 100 points wide is drawn 75 wide but takes touches across the full 100.
            b.sprite->setScale(kPictureScale);
            addChild(b.sprite, kButtonZ);
        }
        b.enabled = true;
        b.pressed = false;
        b.touch = nullptr;
        b.rect = engine::Rect(look.centre.x - size.width * 0.5f, look.centre.y - size.height * 0.5f,
                              size.width, size.height);
    }
    return true;
}

// Only new presses are refused: touchEnded doesn't look at enabled, so a button held at this
// moment can still be released.
void JoystickCar::setPadEnabled(bool enabled) {
    for (PadButton& b : buttons)
        b.enabled = enabled;
    // Keys reach the pad as fingers at its button centres: left bound under
    // a pause or result panel they would press that panel's buttons. Held
    // keys are lifted, so none stays pressed behind the panel.
    padEnabled = enabled;
    // Before the first onEnter there are no bindings yet; bindInput applies the remembered
    // padEnabled when it makes them.
    if (bindings)
        bindings->setEnabled(enabled);
}

bool JoystickCar::isButtonPressed(unsigned index) const {
    return index < kButtonCount && buttons[index].pressed;
}

bool JoystickCar::isButtonEnabled(unsigned index) const {
    return index < kButtonCount && buttons[index].enabled;
}

// Heromain::readJoystick takes x == 0 to mean that Forward is up, so a held Forward has to give a
// nonzero x.
Vec2 JoystickCar::getCurrentNormalizedVelocity() const {
    return buttons[kForward].pressed ? Vec2{-1, 0} : Vec2{0, 0};
}

// The first enabled button under the finger takes it. Returning true claims the touch, which the
// layer then swallows; a touch that hits no button is left for others.
bool JoystickCar::touchBegan(const engine::Touch& touch) {
    for (PadButton& b : buttons) {
        if (!b.enabled || !b.rect.containsPoint(touch.location))
            continue;
        b.pressed = true;
        // Remembers which finger holds the button, for touchEnded to compare by address. A later
        // finger on the same button replaces it.
        b.touch = &touch;
        if (b.sprite)
            b.sprite->setColor(kHeldTint);
        return true;
    }
    return false;
}

// Goes by the finger and not by its position, so lifting it outside the button still releases the
// button.
void JoystickCar::touchEnded(const engine::Touch& touch) {
    for (PadButton& b : buttons) {
        if (b.touch != &touch)
            continue;
        b.touch = nullptr;
        b.pressed = false;
        if (b.sprite)
            b.sprite->setColor(kReleasedTint);
        return;
    }
}

// Bit i stands for button i: with buttons 0 and 3 held the result is 1 + 8 = 9.
std::uint8_t JoystickCar::heldButtons() const {
    std::uint8_t bits = 0;
    for (unsigned i = 0; i < kButtonCount; ++i)
        bits |= static_cast<std::uint8_t>(buttons[i].pressed ? 1u << i : 0u);
    return bits;
}

void JoystickCar::holdButtons(std::uint8_t bits) {
    // Touch goes off first, so that real fingers don't change the state being set here.
    setTouchEnabled(false);
    for (unsigned i = 0; i < kButtonCount; ++i) {
        PadButton& b = buttons[i];
        const bool held = (bits >> i) & 1u;
        if (b.pressed == held)
            continue;
        b.pressed = held;
        // Drops the finger that held the button, so its later touchEnded finds no match and leaves
        // the given state alone.
        b.touch = nullptr;
        if (b.sprite)
            b.sprite->setColor(held ? kHeldTint : kReleasedTint);
    }
}

void JoystickCar::onEnter() {
    Layer::onEnter();
    // The bindings are made once, on the first entry; later entries only attach them again after
    // onExit has detached them.
    if (!bindings)
        bindInput();
    bindings->attach();
}

void JoystickCar::onExit() {
    if (bindings)
        bindings->detach();
    Layer::onExit();
}

void JoystickCar::bindInput() {
    bindings = engine::InputBindings::create();
    // Carries over a setPadEnabled call made before the bindings existed.
    bindings->setEnabled(padEnabled);
    for (const KeyBinding& k : kKeyBindings)
        bindings->bindKey(k.key, kButtonLooks[k.button].centre);
    for (const ControllerBinding& c : kControllerBindings)
        bindings->bindPad(c.pad, kButtonLooks[c.button].centre);
}
