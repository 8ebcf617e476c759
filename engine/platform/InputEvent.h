#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {

/// Keys the engine knows by name; backends map their own codes to these.
enum class Key : std::uint16_t {
    Unknown,
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    /// The Android back key: its own key, which no screen handles (it is not
    /// the desktop's Escape).
    AndroidBack,
    // Added after the others, so stored key codes keep their meaning.
    Period,
    Comma,
    Minus,
    Equals,
    Delete,
};

/// Game-controller buttons, named by position on the common layout.
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,  // analogue triggers reported as buttons past half travel
    Count,
};

struct InputEvent {
    enum class Type : std::uint8_t {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        KeyDown,
        KeyUp,
        PadDown,
        PadUp,
        Quit,
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        RenderDeviceReset,
        /// Characters typed while text input is on (Backend::setTextInput);
        /// the keys that typed them still come as KeyDown and KeyUp.
        TextInput,
    };
    /// Room for the text of one TextInput event, its closing NUL included.
    static constexpr std::size_t kTextBytes = 32;
    Type type = Type::Quit;
    int id = 0;     // touch id (mouse is touch 0) or controller instance
    Vec2 location;  // design points, origin bottom left (touches)
    Key key = Key::Unknown;
    PadButton button = PadButton::A;
    bool repeat = false;  // key auto-repeat
    /// TextInput: UTF-8, NUL-terminated.
    std::array<char, kTextBytes> text{};

    /// A touch of the given kind at a design point.
    static InputEvent touch(Type type, int id, Vec2 at) {
        InputEvent event;
        event.type = type;
        event.id = id;
        event.location = at;
        return event;
    }
    /// A key going down (or its auto-repeat) or up.
    static InputEvent keyPress(Key key, bool down, bool repeat = false) {
        InputEvent event;
        event.type = down ? Type::KeyDown : Type::KeyUp;
        event.key = key;
        event.repeat = repeat;
        return event;
    }
    /// Typed text: as much of utf8 as fits in whole code points.
    static InputEvent textInput(std::string_view utf8) {
        InputEvent event;
        event.type = Type::TextInput;
        std::size_t length = utf8.size() < kTextBytes ? utf8.size() : kTextBytes - 1;
        // A code point cut in two is left out whole.
        while (length > 0 && length < utf8.size() &&
               (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
            --length;
        utf8.copy(event.text.data(), length);
        return event;
    }
    std::string_view typed() const { return text.data(); }
    /// A controller button going down or up.
    static InputEvent padPress(PadButton button, bool down) {
        InputEvent event;
        event.type = down ? Type::PadDown : Type::PadUp;
        event.button = button;
        return event;
    }
};

}  // namespace engine
