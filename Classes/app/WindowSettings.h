#pragma once

// The desktop window's size, place and fullscreen, kept in the stored
// settings between launches. The command line's --size and --fullscreen win
// over what is stored. The keys are in app/SettingsKeys.h.

#include "engine/platform/Backend.h"

struct LaunchOptions;

namespace window_settings {

/// Sizes outside these are not taken from the settings (a hand-edited or
/// damaged file must still give a usable window).
inline constexpr int kMinWidth = 240, kMinHeight = 160, kMaxSide = 16384;

/// The window the command line asks for, nothing stored.
engine::BackendConfig fromCommandLine(const LaunchOptions& options);
/// The window the next launch opens: the command line's, else the stored one.
engine::BackendConfig windowFor(const LaunchOptions& options);
/// Stores where the window is now, and flushes when anything changed.
void remember(const engine::WindowPlace& place);

}  // namespace window_settings
