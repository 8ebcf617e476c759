#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr std::pair<SDL_Scancode, Key> kNamedKeys[] = {
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_KP_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_KP_PLUS, Key::Equals},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_0, Key::Num0},
};

constexpr std::pair<SDL_GameControllerButton, PadButton> kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};

// Needs Key to number A to Z, Num1 to Num9 and F1 to F12 without gaps and in order: SDL_SCANCODE_C
// is 2 past SDL_SCANCODE_A, so it becomes the value 2 past Key::A.
Key offsetKey(Key first, int offset) {
    return static_cast<Key>(static_cast<int>(first) + offset);
}

}  // namespace

// Goes by position, not by the printed letter: on a French keyboard the key marked A yields
// Key::Q. Runs are computed, the rest looked up in kNamedKeys; F13 and above fall through to
// Key::Unknown.
Key keyFromScancode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return offsetKey(Key::A, scancode - SDL_SCANCODE_A);
    }
    // SDL orders the digit row 1..9, 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return offsetKey(Key::Num1, scancode - SDL_SCANCODE_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return offsetKey(Key::F1, scancode - SDL_SCANCODE_F1);
    }
    for (const auto& [code, key] : kNamedKeys) {
        if (code == scancode)
            return key;
    }
    return Key::Unknown;
}

bool padButtonFromSdl(SDL_GameControllerButton button, PadButton& out) {
    for (const auto& [sdl, pad] : kPadButtons) {
        if (sdl == button) {
            out = pad;
            return true;
        }
    }
    return false;
}

SdlInput::SdlInput() {
    pads_.reserve(8);
}

// Controllers have to be closed before SDL_Quit; SdlBackend::shutdown() does so, after which pads_
// is empty and this closes nothing.
SdlInput::~SdlInput() {
    closeControllers();
}

void SdlInput::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        openController(i);
}

void SdlInput::closeControllers() {
    for (const Pad& pad : pads_)
        SDL_GameControllerClose(pad.controller);
    pads_.clear();
}

void SdlInput::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Pad& pad : pads_) {
        if (pad.id == id)
            return;  // the added event of a controller opened at start
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log("game controller %d: cannot open: %s", deviceIndex, SDL_GetError());
        return;
    }
    pads_.push_back({controller, id, {false, false}});
    logInfo("game controller: %s", SDL_GameControllerName(controller));
}

void SdlInput::closeController(SDL_JoystickID id) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (it->id == id) {
            SDL_GameControllerClose(it->controller);
            pads_.erase(it);
            return;
        }
    }
}

void SdlInput::setMapping(const ShowAllViewport& viewport, Size drawablePixels, Size windowUnits) {
    viewport_ = viewport;
    drawable_ = drawablePixels;
    window_ = windowUnits;
}

// Scales window units to drawable pixels first: with a window 960 units wide and 1920 pixels
// across, x 100 becomes 200. A zero window size uses a factor of 1 instead of dividing by zero.
Vec2 SdlInput::fromWindow(float x, float y) const {
    const float sx = window_.width > 0 ? drawable_.width / window_.width : 1;
    const float sy = window_.height > 0 ? drawable_.height / window_.height : 1;
    return windowToDesign(viewport_, {x * sx, y * sy});
}

Vec2 SdlInput::fromNormalized(float x, float y) const {
    return windowToDesign(viewport_, {x * drawable_.width, y * drawable_.height});
}

void SdlInput::addTouch(InputEvent::Type type, int id, Vec2 location,
                        std::vector<InputEvent>& out) {
    InputEvent event;
    event.type = type;
    event.id = id;
    event.location = location;
    out.push_back(event);
}

void SdlInput::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    InputEvent simple;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            translateMouse(event, out);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            translateFinger(event, out);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(event.key, out);
            return;
        case SDL_TEXTINPUT:
            out.push_back(InputEvent::textInput(event.text.text));
            return;
        case SDL_WINDOWEVENT:
            translateWindow(event.window, out);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            openController(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(event.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!padButtonFromSdl(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                                  simple.button)) {
                return;
            }
            simple.type = event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadDown
                                                                 : InputEvent::Type::PadUp;
            simple.id = event.cbutton.which;
            break;
        case SDL_CONTROLLERAXISMOTION:
            translateTrigger(event.caxis, out);
            return;
        case SDL_QUIT:
            simple.type = InputEvent::Type::Quit;
            break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET:
            simple.type = InputEvent::Type::RenderDeviceReset;
            break;
        default:
            return;
    }
    out.push_back(simple);
}

void SdlInput::translateMouse(const SDL_Event& event, std::vector<InputEvent>& out) {
    // Touch screens also make mouse events; the fingers already reported them.
    if (event.type == SDL_MOUSEMOTION) {
        // Motion counts only while the left button is held, so hovering reports nothing.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
            return;
        mouseLocation_ =
            fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        addTouch(InputEvent::Type::TouchMoved, 0, mouseLocation_, out);
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Also drops the release that follows cancelTouches(), whose touch has already ended.
    if (down == mouseDown_)
        return;  // a release whose press went to another window
    mouseDown_ = down;
    mouseLocation_ = fromWindow(static_cast<float>(button.x), static_cast<float>(button.y));
    addTouch(down ? InputEvent::Type::TouchBegan : InputEvent::Type::TouchEnded, 0, mouseLocation_,
             out);
}

// Each finger holds a slot until lifted or cancelled, and its touch id is kFirstFingerId plus the
// slot. Two fingers down get ids 1 and 2; if the first lifts, the next one down takes id 1 again
// while the other keeps 2.
void SdlInput::translateFinger(const SDL_Event& event, std::vector<InputEvent>& out) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    int slot = -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        // Released slots keep their old id, so fingerActive_ must be checked as well.
        if (fingerActive_[i] && fingerIds_[i] == finger.fingerId)
            slot = i;
    }
    if (event.type == SDL_FINGERDOWN && slot < 0) {
        for (int i = 0; i < kMaxFingers && slot < 0; ++i) {
            if (!fingerActive_[i])
                slot = i;
        }
        // With all ten slots taken an eleventh finger gets none, and its moves and release are
        // dropped further down for the same reason.
        if (slot < 0)
            return;  // more fingers than the game tracks
        fingerActive_[slot] = true;
        fingerIds_[slot] = finger.fingerId;
        fingerLocations_[slot] = fromNormalized(finger.x, finger.y);
        addTouch(InputEvent::Type::TouchBegan, kFirstFingerId + slot, fingerLocations_[slot], out);
        return;
    }
    if (slot < 0 || event.type == SDL_FINGERDOWN)
        return;
    fingerLocations_[slot] = fromNormalized(finger.x, finger.y);
    const bool up = event.type == SDL_FINGERUP;
    if (up)
        fingerActive_[slot] = false;
    addTouch(up ? InputEvent::Type::TouchEnded : InputEvent::Type::TouchMoved,
             kFirstFingerId + slot, fingerLocations_[slot], out);
}

void SdlInput::translateKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out) {
    InputEvent event;
    event.key = keyFromScancode(key.keysym.scancode);
    if (event.key == Key::Unknown)
        return;
    event.type = key.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    event.repeat = key.repeat != 0;
    out.push_back(event);
}

void SdlInput::translateWindow(const SDL_WindowEvent& window, std::vector<InputEvent>& out) {
    InputEvent event;
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Cancelled touches go ahead of FocusLost in the list, so the receiver sees them end
            // first.
            cancelTouches(out);
            event.type = InputEvent::Type::FocusLost;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.type = InputEvent::Type::FocusGained;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            event.type = InputEvent::Type::Minimized;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            event.type = InputEvent::Type::Restored;
            break;
        default:
            return;
    }
    out.push_back(event);
}

void SdlInput::translateTrigger(const SDL_ControllerAxisEvent& axis, std::vector<InputEvent>& out) {
    int side;
    if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
        side = 0;
    } else if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        side = 1;
    } else {
        return;
    }
    for (Pad& pad : pads_) {
        if (pad.id != axis.which)
            continue;
        bool& down = pad.triggerDown[side];
        // The limit depends on the present state: a rising value presses at 16385, values back
        // down to 12288 keep it pressed, and 12287 releases it.
        const bool next = down ? axis.value >= kTriggerRelease : axis.value > kTriggerPress;
        // The axis can report many values in one pull; only a change of state becomes an event.
        if (next == down)
            return;
        down = next;
        InputEvent event;
        event.type = down ? InputEvent::Type::PadDown : InputEvent::Type::PadUp;
        event.id = pad.id;
        event.button = side == 0 ? PadButton::LeftTrigger : PadButton::RightTrigger;
        out.push_back(event);
        return;
    }
}

// Uses the last known locations, since no event brings a new one. Clearing the flags leaves later
// moves and releases of these touches nothing to match, so no touch ends twice.
void SdlInput::cancelTouches(std::vector<InputEvent>& out) {
    if (mouseDown_) {
        mouseDown_ = false;
        addTouch(InputEvent::Type::TouchCancelled, 0, mouseLocation_, out);
    }
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!fingerActive_[i])
            continue;
        fingerActive_[i] = false;
        addTouch(InputEvent::Type::TouchCancelled, kFirstFingerId + i, fingerLocations_[i], out);
    }
}

}  // namespace engine
