#pragma once

// The keys of the stored settings. Settings files already on players'
// machines use these exact strings: never change one.

#include <string>

namespace settings_keys {

/// The token balance.
inline constexpr const char* kScore = "Score";
/// The chosen vehicle, 1 to 7.
inline constexpr const char* kVehicle = "number";
/// 1 silences music and effects.
inline constexpr const char* kMute = "mute";
/// The social network picked for sharing (1 to 3).
inline constexpr const char* kSocial = "social";
/// 1 once the player has chosen not to see ghosts.
inline constexpr const char* kGhostHidden = "ghost_hidden";

/// The desktop window's place, size and fullscreen.
inline constexpr const char* kWindowX = "windowX";
inline constexpr const char* kWindowY = "windowY";
inline constexpr const char* kWindowWidth = "windowWidth";
inline constexpr const char* kWindowHeight = "windowHeight";
inline constexpr const char* kWindowFullscreen = "windowFullscreen";
/// 1 once a place has been stored: 0 is a real x and y.
inline constexpr const char* kWindowPlaced = "windowPlaced";

/// 1 once vehicle i is unlocked: "character1" to "character7".
inline std::string unlockKey(int i) {
    return "character" + std::to_string(i);
}

}  // namespace settings_keys
