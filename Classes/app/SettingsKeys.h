#pragma once

// The keys of the stored settings. Settings files already on players'
// machines use these exact strings: never change one. kOptionKeys says which
// of them are options, kept apart from the progress (see engine/resources/Settings.h).

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace settings_keys {

/// The token balance.
inline constexpr const char* kScore = "Score";
/// The chosen vehicle, 1 to vehicleCount().
inline constexpr const char* kVehicle = "number";
/// 1 silences music and effects.
inline constexpr const char* kMute = "mute";
/// The social network picked for sharing (1 to 3).
inline constexpr const char* kSocial = "social";
/// 1 once the player has chosen not to see ghosts.
inline constexpr const char* kGhostHidden = "ghost_hidden";
/// 1: the city's view follows the vehicle up, as the other worlds' do.
inline constexpr const char* kCameraFollow = "cameraFollow";
/// The world last played, 1 (the city) to worldCount().
inline constexpr const char* kLastWorld = "lastWorld";

/// The music's and the effects' volume, 0 to 100 % (100 when not stored).
inline constexpr const char* kMusicVolume = "musicVolume";
inline constexpr const char* kEffectsVolume = "effectsVolume";
/// 1 (the default): the frame waits for the display.
inline constexpr const char* kVsync = "vsync";
/// 1 shows the frame rate in a corner.
inline constexpr const char* kShowFps = "showFps";

/// 1: runs go to the world board and its screens fetch it (0 when not stored).
inline constexpr const char* kBoardOnline = "boardOnline";
/// The world board's address, http:// or https:// ("" when not stored: no
/// board); --board-url stands in for it for one launch.
inline constexpr const char* kBoardUrl = "boardUrl";
/// The player's name on the board, 1 to 16 characters ("" until asked).
inline constexpr const char* kBoardName = "boardName";
/// The player's key on the board, 32 lowercase hex digits made the first
/// time a run is sent: a secret, never logged or shown.
inline constexpr const char* kBoardKey = "boardKey";

/// The desktop window's place, size and fullscreen.
inline constexpr const char* kWindowX = "windowX";
inline constexpr const char* kWindowY = "windowY";
inline constexpr const char* kWindowWidth = "windowWidth";
inline constexpr const char* kWindowHeight = "windowHeight";
inline constexpr const char* kWindowFullscreen = "windowFullscreen";
/// 1 once a place has been stored: 0 is a real x and y.
inline constexpr const char* kWindowPlaced = "windowPlaced";

/// The options: how the player set the game up, kept in the options file in
/// the config folder and never touched by Reset. Every other key is progress,
/// kept in the settings file in the data folder.
inline constexpr const char* kOptionKeys[] = {
    kMute,              // the sound switch
    kMusicVolume,       // the music's volume
    kEffectsVolume,     // the effects' volume
    kVsync,             // the frame waits for the display
    kShowFps,           // the frame rate counter
    kGhostHidden,       // the ghost switch
    kWindowX,           // the window's place, left
    kWindowY,           // and top
    kWindowWidth,       // its width
    kWindowHeight,      // and height
    kWindowPlaced,      // whether a place is stored
    kWindowFullscreen,  // fullscreen or a window
    kCameraFollow,      // the city's view following the vehicle up
    kBoardOnline,       // the world board switch
    kBoardUrl,          // its address
    kBoardName,         // the player's name there
    kBoardKey,          // and key
};

/// The actions a player binds keys and gamepad buttons to, in the Controls
/// page's order.
inline constexpr const char* kBindingActions[] = {"forward", "brake", "jump", "spin", "pause"};
/// Slots 0 and 1 hold a key's code, slot 2 a gamepad button's code + 1 (the
/// first button's code is 0); 0 or missing is that slot's default.
inline constexpr int kBindingSlots = 3;

/// The binding of an action's slot: "bind_<action>_<slot>".
inline std::string bindingKey(std::string_view action, int slot) {
    return "bind_" + std::string(action) + "_" + std::to_string(slot);
}

/// The bindings are options too.
inline constexpr const char* kBindingKeys[] = {
    "bind_forward_0", "bind_forward_1", "bind_forward_2", "bind_brake_0", "bind_brake_1",
    "bind_brake_2",   "bind_jump_0",    "bind_jump_1",    "bind_jump_2",  "bind_spin_0",
    "bind_spin_1",    "bind_spin_2",    "bind_pause_0",   "bind_pause_1", "bind_pause_2",
};

inline bool isOption(std::string_view key) {
    const auto in = [key](const auto& list) {
        return std::find(std::begin(list), std::end(list), key) != std::end(list);
    };
    return in(kOptionKeys) || in(kBindingKeys);
}

/// 1 once vehicle i is unlocked: "character1", "character2" and on.
inline std::string unlockKey(int i) {
    return "character" + std::to_string(i);
}

/// 1 once world w is bought: "world2" and on (the city is always open).
inline std::string worldUnlockKey(int w) {
    return "world" + std::to_string(w);
}

/// The level (0 to 5) of an upgrade of vehicle i: "upgrade<i>_<kind>", kind
/// the upgrade row's key ("engine", "suspension", "tyres", "tank"). Progress,
/// cleared by Reset with the balance and the unlocks.
inline std::string upgradeKey(int i, const char* kind) {
    return "upgrade" + std::to_string(i) + "_" + kind;
}

}  // namespace settings_keys
