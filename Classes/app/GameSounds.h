#pragma once

// The sounds a desktop player hears beyond the run's own effects: the menu
// click, the purchase answers, the engine's running note, the spin bonus and
// the music.

#include <array>

namespace sounds {

inline constexpr const char* kClick = "Click.wav";
inline constexpr const char* kPurchaseOk = "Purchase-Ok.wav";
inline constexpr const char* kPurchaseRefused = "Purchase-Refused.wav";
inline constexpr const char* kSpinBonus = "Spin-Bonus.wav";
inline constexpr const char* kUpgradeOk = "Upgrade-Ok.wav";
inline constexpr const char* kMenuMusic = "Music-Menu.ogg";
inline constexpr const char* kRunMusic = "Music-Run.ogg";
/// The engine's running note, lowest first: one loop per step of wheel speed.
inline constexpr std::array<const char*, 4> kEngineLoops = {
    "Truck-Engine1.wav", "Truck-Engine2.wav", "Truck-Engine3.wav", "Truck-Engine4.wav"};

/// Short effects worth loading before their first play.
inline constexpr std::array<const char*, 9> kPreloaded = {
    kClick,          kPurchaseOk,     kPurchaseRefused, kUpgradeOk, kEngineLoops[0],
    kEngineLoops[1], kEngineLoops[2], kEngineLoops[3],  kSpinBonus};

}  // namespace sounds
