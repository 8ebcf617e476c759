#pragma once

// The keys and gamepad buttons of a run's five actions. Each action has two
// key slots and one button slot, set on the Controls page and stored under
// settings_keys::bindingKey; a few more keys of the first table stay as fixed
// extras (Space jumps, Q and E spin, the d-pad drives) while no slot takes
// them. Escape and the pad's Start always pause; they, the menus' Tab and
// Enter, the desktop's own keys and G (the ghost) are never bound, so no
// binding can take the way back out of a screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/InputEvent.h"

namespace controls {

enum class Action : std::uint8_t { Forward, Brake, Jump, Spin, Pause };
inline constexpr std::size_t kActionCount = 5;
inline constexpr int kKeySlots = 2;
/// The gamepad button's slot, after the key slots.
inline constexpr int kPadSlot = 2;
inline constexpr std::array<Action, kActionCount> kActions{
    Action::Forward, Action::Brake, Action::Jump, Action::Spin, Action::Pause};

/// As shown: "Forward", "Brake", "Jump", "Spin", "Pause".
const char* actionName(Action action);

/// A key or a gamepad button.
struct Input {
    bool pad = false;
    engine::Key key = engine::Key::Unknown;
    engine::PadButton button = engine::PadButton::A;

    static constexpr Input ofKey(engine::Key k) { return {false, k, engine::PadButton::A}; }
    static constexpr Input ofButton(engine::PadButton b) { return {true, engine::Key::Unknown, b}; }
    bool operator==(const Input&) const = default;
};

/// What every slot holds; a slot always holds something.
struct Bindings {
    std::array<std::array<engine::Key, kKeySlots>, kActionCount> keys{};
    std::array<engine::PadButton, kActionCount> pads{};

    /// What slot (0 to kPadSlot) of action holds.
    Input slot(Action action, int slot) const;
    bool operator==(const Bindings&) const = default;
};

/// The first table, as the game came.
const Bindings& defaults();

/// The bindings stored. A slot holding a key or button that does not exist or
/// cannot be bound, a text (an empty one among them), or an input another
/// action's slot holds already, reads as its default, with one log line, and
/// is stored so; where that does not give
/// every slot its own input, the whole keyboard (or pad) reads as the
/// defaults. So each action always has a key and a button.
Bindings stored();
/// Stores every slot (0 where it holds its default); written with the options.
void store(const Bindings& bindings);

/// Whether a slot may hold input: a key or button that exists and is not
/// kept for the menus, the pause or the desktop.
bool bindable(Input input);

/// Where input is in force: the slot holding it (0 to kPadSlot), or -1 for a
/// fixed extra of the action.
struct Holder {
    Action action;
    int slot;
    bool operator==(const Holder&) const = default;
};
std::optional<Holder> holderOf(const Bindings& bindings, Input input);
/// The first slot, in the table's order, holding input; none for an input
/// only an extra has, or nothing.
std::optional<Holder> slotHolding(const Bindings& bindings, Input input);

/// input bound to slot of action (input must suit the slot: a key for a key
/// slot). The slot that held it takes this slot's old input, so the two
/// swap; a fixed extra that held it gives it up.
Bindings bind(Bindings bindings, Action action, int slot, Input input);

/// The fixed extras of action that no slot holds.
template <class F>
void forEachExtra(const Bindings& bindings, Action action, F f);
/// Every key and button of action in force: its slots first, then its extras.
template <class F>
void forEachInput(const Bindings& bindings, Action action, F f);

/// Short names as shown on the Controls page and the help page ("Right",
/// "Left Shift", "RT", "D-pad right"); "?" for a key that has none.
const char* inputName(Input input);

/// The action's keys (or its buttons) in force as a help line: "Up  W  Space";
/// both Shift keys read "Shift".
std::string inputNames(const Bindings& bindings, Action action, bool pad);

/// The keys and buttons the first table had beyond the slots.
struct Extra {
    Action action;
    Input input;
};
inline constexpr Extra kExtras[] = {
    {Action::Forward, Input::ofButton(engine::PadButton::DpadRight)},
    {Action::Brake, Input::ofButton(engine::PadButton::DpadLeft)},
    {Action::Jump, Input::ofKey(engine::Key::Space)},
    {Action::Spin, Input::ofKey(engine::Key::Q)},
    {Action::Spin, Input::ofKey(engine::Key::E)},
    {Action::Spin, Input::ofButton(engine::PadButton::X)},
};

template <class F>
void forEachExtra(const Bindings& bindings, Action action, F f) {
    for (const Extra& extra : kExtras) {
        if (extra.action == action && !slotHolding(bindings, extra.input))
            f(extra.input);
    }
}

template <class F>
void forEachInput(const Bindings& bindings, Action action, F f) {
    for (int slot = 0; slot <= kPadSlot; ++slot)
        f(bindings.slot(action, slot));
    forEachExtra(bindings, action, f);
}

}  // namespace controls
