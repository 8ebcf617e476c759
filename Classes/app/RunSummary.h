#pragma once

#include <string>

namespace engine {
class Application;
}

/// The one JSON line --summary prints when the program ends: frames, game
/// seconds, the running screen, the frame figures, and whether everything
/// the game saved was saved ("saved", SaveReport).
/// extraFields (each with a leading comma) go at the end of the line.
std::string runSummaryJson(const engine::Application& app, const std::string& extraFields = "");
