#pragma once

// Makes a backend without exposing its platform headers to the caller.

#include <memory>

#include "engine/platform/Backend.h"

namespace engine {

/// A real window with sound, mouse, touch, keyboard and game controllers.
std::unique_ptr<Backend> createWindowBackend();
/// No window and no audio device; a fixed step; records what it is asked to do.
std::unique_ptr<Backend> createHeadlessBackend();

}  // namespace engine
