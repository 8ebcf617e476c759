#pragma once

// The player's options, read and set in one place: the volumes and the sound
// switch, vsync, the frame rate counter, fullscreen and the window's size.
// Each is stored under its key of app/SettingsKeys.h and applied at once;
// save() writes what was set. The ghost switch is the replay's (ghostShown).

#include <vector>

#include "engine/platform/WindowPlacement.h"

namespace game_options {

/// The option stored under key: fallback where none is; a value outside
/// minimum..maximum (a hand-edited or damaged file) reads as the nearest of
/// them, with one log line, and is kept so from then on.
int readOption(const char* key, int fallback, int minimum, int maximum);
/// A 0/1 option read as readOption does.
bool readSwitch(const char* key, bool fallback);

inline constexpr int kFullVolume = 100;

/// Percent, 0 to 100.
int musicVolume();
int effectsVolume();
/// The sound switch: silences both while on, keeping the volumes.
bool muted();
void setMusicVolume(int percent);
void setEffectsVolume(int percent);
void setMuted(bool muted);
/// Hands the volumes to the sound engine: the stored ones, or none while muted.
void applySound();

bool vsync();
void setVsync(bool on);
/// The frame rate counter in a corner of every screen.
bool showFps();
void setShowFps(bool on);
/// Applies the stored vsync and frame rate counter to the window.
void applyDisplay();

/// The city's view follows the vehicle up, as the other worlds' does; from
/// the next run on.
bool cameraFollows();
void setCameraFollows(bool on);

/// Window sizes outside these are not stored, and a stored one outside them
/// reads as the nearest inside.
inline constexpr int kMinWindowWidth = 240, kMinWindowHeight = 160, kMaxWindowSide = 16384;
/// The stored window size, fallback where none is stored.
engine::PixelSize storedWindowSize(engine::PixelSize fallback);

/// The window's fullscreen and size as they are now (the stored ones without
/// a window).
bool fullscreen();
void setFullscreen(bool on);
engine::PixelSize windowSize();
/// Resizes the window (kept on its display and fitting it) and stores the
/// size it took; nothing while fullscreen.
void setWindowSize(engine::PixelSize size);
/// The sizes the player may pick on this machine, smallest first.
std::vector<engine::PixelSize> windowSizes();

/// Writes the options set since the last save.
void save();

}  // namespace game_options
