#pragma once

// The desktop window's size, place and fullscreen, kept in the stored
// settings between launches. The command line's --size and --fullscreen win
// over what is stored. The keys are in app/SettingsKeys.h; a stored size or
// flag out of range reads as the nearest valid one (game_options::readOption).

#include "engine/platform/Backend.h"

struct LaunchOptions;

namespace window_settings {

/// The window the command line asks for, nothing stored.
engine::BackendConfig fromCommandLine(const LaunchOptions& options);
/// The window the next launch opens: the command line's, else the stored one,
/// with the stored vsync.
engine::BackendConfig windowFor(const LaunchOptions& options);
/// Stores where the window is now, and flushes when anything changed.
void remember(const engine::WindowPlace& place);

}  // namespace window_settings
