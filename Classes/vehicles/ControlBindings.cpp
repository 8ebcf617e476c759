#include "vehicles/ControlBindings.h"

#include <algorithm>
#include <utility>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/resources/Settings.h"

using engine::Key;
using engine::PadButton;

namespace controls {

namespace {

constexpr const char* kActionNames[kActionCount] = {"Forward", "Brake", "Jump", "Spin", "Pause"};

std::size_t indexOf(Action action) {
    return static_cast<std::size_t>(action);
}

// Escape pauses and goes back, Tab and Enter walk the menus, G shows the
// ghost: a binding would hide them. The F keys are the desktop's (F1 to F12).
constexpr Key kKeptKeys[] = {Key::Unknown, Key::Escape,      Key::Tab,
                             Key::Enter,   Key::AndroidBack, Key::G};
// Start pauses and goes back; Guide is the system's.
constexpr PadButton kKeptButtons[] = {PadButton::Start, PadButton::Guide};

constexpr Key kLastKey = Key::Delete;

struct KeyName {
    Key key;
    const char* name;
};
constexpr KeyName kKeyNames[] = {
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Space, "Space"},
    {Key::Enter, "Enter"},
    {Key::Escape, "Esc"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::LeftShift, "Left Shift"},
    {Key::RightShift, "Right Shift"},
    {Key::Period, "."},
    {Key::Comma, ","},
    {Key::Minus, "-"},
    {Key::Equals, "="},
    {Key::Delete, "Delete"},
};

constexpr const char* kButtonNames[] = {
    "A",          "B",          "X",           "Y",  "Back", "Guide",
    "Start",      "Left stick", "Right stick", "LB", "RB",   "D-pad up",
    "D-pad down", "D-pad left", "D-pad right", "LT", "RT",
};
static_assert(std::size(kButtonNames) == static_cast<std::size_t>(PadButton::Count));

// The letters, digits and F keys are named by a table of single names.
constexpr const char* kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                    "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                    "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kFKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                  "F7", "F8", "F9", "F10", "F11", "F12"};

int code(Key key) {
    return static_cast<int>(key);
}

// What a slot holds, as stored: the key's code, the button's code + 1.
int storedValue(Input input) {
    return input.pad ? static_cast<int>(input.button) + 1 : code(input.key);
}

static_assert(std::size(settings_keys::kBindingActions) == kActionCount);

// Where slot of action is stored.
std::string settingKey(Action action, int slot) {
    return settings_keys::bindingKey(settings_keys::kBindingActions[indexOf(action)], slot);
}

// The slots of the one kind, keys or the pad's: [first, end).
constexpr int firstSlot(bool pad) {
    return pad ? kPadSlot : 0;
}
constexpr int endSlot(bool pad) {
    return pad ? kPadSlot + 1 : kKeySlots;
}

const char* slotName(int slot) {
    return slot == kPadSlot ? "gamepad button" : "key";
}

// The input a stored value names in a slot, or none when it names nothing
// that slot may hold.
std::optional<Input> fromStored(int value, int slot) {
    if (slot == kPadSlot) {
        if (value < 1 || value > static_cast<int>(PadButton::Count))
            return std::nullopt;
        const Input input = Input::ofButton(static_cast<PadButton>(value - 1));
        return bindable(input) ? std::optional(input) : std::nullopt;
    }
    if (value < 1 || value > code(kLastKey))
        return std::nullopt;
    const Input input = Input::ofKey(static_cast<Key>(value));
    return bindable(input) ? std::optional(input) : std::nullopt;
}

void setSlot(Bindings& b, Action action, int slot, Input input) {
    if (slot == kPadSlot)
        b.pads[indexOf(action)] = input.button;
    else
        b.keys[indexOf(action)][static_cast<std::size_t>(slot)] = input.key;
}

// Whether slots of the one kind (keys, or the pad's) all hold inputs of their own.
bool allDistinct(const Bindings& b, bool pad) {
    for (Action a : kActions) {
        for (int s = firstSlot(pad); s < endSlot(pad); ++s) {
            const std::optional<Holder> first = slotHolding(b, b.slot(a, s));
            if (!first || *first != Holder{a, s})
                return false;
        }
    }
    return true;
}

}  // namespace

const char* actionName(Action action) {
    return kActionNames[indexOf(action)];
}

Input Bindings::slot(Action action, int slot) const {
    if (slot == kPadSlot)
        return Input::ofButton(pads[indexOf(action)]);
    return Input::ofKey(keys[indexOf(action)][static_cast<std::size_t>(slot)]);
}

const Bindings& defaults() {
    static const Bindings table{
        .keys = {{{Key::Right, Key::D},
                  {Key::Left, Key::S},
                  {Key::Up, Key::W},
                  {Key::LeftShift, Key::RightShift},
                  {Key::P, Key::Backspace}}},
        .pads = {PadButton::RightTrigger, PadButton::LeftTrigger, PadButton::A, PadButton::B,
                 PadButton::Back},
    };
    return table;
}

bool bindable(Input input) {
    if (input.pad) {
        return input.button < PadButton::Count &&
               std::find(std::begin(kKeptButtons), std::end(kKeptButtons), input.button) ==
                   std::end(kKeptButtons);
    }
    const bool fKey = input.key >= Key::F1 && input.key <= Key::F12;
    return code(input.key) <= code(kLastKey) && !fKey &&
           std::find(std::begin(kKeptKeys), std::end(kKeptKeys), input.key) == std::end(kKeptKeys);
}

std::optional<Holder> slotHolding(const Bindings& b, Input input) {
    for (Action a : kActions) {
        for (int s = 0; s <= kPadSlot; ++s) {
            if (b.slot(a, s) == input)
                return Holder{a, s};
        }
    }
    return std::nullopt;
}

std::optional<Holder> holderOf(const Bindings& b, Input input) {
    if (std::optional<Holder> slot = slotHolding(b, input))
        return slot;
    for (const Extra& extra : kExtras) {
        if (extra.input == input)
            return Holder{extra.action, -1};
    }
    return std::nullopt;
}

Bindings bind(Bindings b, Action action, int slot, Input input) {
    const Input old = b.slot(action, slot);
    if (const std::optional<Holder> held = slotHolding(b, input))
        setSlot(b, held->action, held->slot, old);
    setSlot(b, action, slot, input);
    return b;
}

Bindings stored() {
    engine::Settings& settings = engine::Settings::getInstance();
    const Bindings& first = defaults();
    const auto useDefault = [&](Bindings& b, Action a, int s) {
        setSlot(b, a, s, first.slot(a, s));
        settings.setIntegerForKey(settingKey(a, s), 0);
    };
    Bindings b = first;
    for (Action a : kActions) {
        for (int s = 0; s <= kPadSlot; ++s) {
            const std::string key = settingKey(a, s);
            // A text where a code belongs, an empty one among them.
            if (settings.getStringForKey(key, "a") == settings.getStringForKey(key, "b")) {
                engine::log("settings: %s holds a text, not a %s's code; the default %s is used",
                            key.c_str(), slotName(s), inputName(first.slot(a, s)));
                useDefault(b, a, s);
                continue;
            }
            const int value = settings.getIntegerForKey(key, 0);
            if (value == 0)
                continue;
            if (const std::optional<Input> input = fromStored(value, s)) {
                setSlot(b, a, s, *input);
                continue;
            }
            engine::log("settings: %s %d is no %s that can be bound; the default %s is used",
                        key.c_str(), value, slotName(s), inputName(first.slot(a, s)));
            useDefault(b, a, s);
        }
    }
    // Two slots on one input: the later one reads as its default.
    for (Action a : kActions) {
        for (int s = 0; s <= kPadSlot; ++s) {
            const Input input = b.slot(a, s);
            if (slotHolding(b, input) == Holder{a, s})
                continue;
            engine::log("settings: %s %s is bound twice; the default %s is used",
                        settingKey(a, s).c_str(), inputName(input), inputName(first.slot(a, s)));
            useDefault(b, a, s);
        }
    }
    // That default may be another slot's input in turn.
    for (const bool pad : {false, true}) {
        if (allDistinct(b, pad))
            continue;
        engine::log("settings: the %s bindings overlap; the defaults are used",
                    pad ? "gamepad" : "key");
        for (Action a : kActions) {
            for (int s = firstSlot(pad); s < endSlot(pad); ++s)
                useDefault(b, a, s);
        }
    }
    return b;
}

void store(const Bindings& b) {
    engine::Settings& settings = engine::Settings::getInstance();
    for (Action a : kActions) {
        for (int s = 0; s <= kPadSlot; ++s) {
            const Input input = b.slot(a, s);
            settings.setIntegerForKey(settingKey(a, s),
                                      input == defaults().slot(a, s) ? 0 : storedValue(input));
        }
    }
}

const char* inputName(Input input) {
    if (input.pad) {
        const auto i = static_cast<std::size_t>(input.button);
        return i < std::size(kButtonNames) ? kButtonNames[i] : "?";
    }
    const int c = code(input.key);
    if (c >= code(Key::A) && c <= code(Key::Z))
        return kLetters[c - code(Key::A)];
    if (c >= code(Key::Num0) && c <= code(Key::Num9))
        return kDigits[c - code(Key::Num0)];
    if (c >= code(Key::F1) && c <= code(Key::F12))
        return kFKeys[c - code(Key::F1)];
    for (const KeyName& k : kKeyNames) {
        if (k.key == input.key)
            return k.name;
    }
    return "?";
}

std::string inputNames(const Bindings& b, Action action, bool pad) {
    bool leftShift = false, rightShift = false;
    forEachInput(b, action, [&](Input input) {
        leftShift |= !input.pad && input.key == Key::LeftShift;
        rightShift |= !input.pad && input.key == Key::RightShift;
    });
    std::string line;
    forEachInput(b, action, [&](Input input) {
        if (input.pad != pad)
            return;
        const bool shift = !pad && (input.key == Key::LeftShift || input.key == Key::RightShift);
        if (shift && leftShift && rightShift && input.key == Key::RightShift)
            return;
        if (!line.empty())
            line += "  ";
        line += shift && leftShift && rightShift ? "Shift" : inputName(input);
    });
    return line;
}

}  // namespace controls
