#pragma once

#include <vector>

#include "engine/scene/Scene.h"
#include "services/DesktopGameServices.h"
#include "services/DesktopScreen.h"

/// The desktop program's leaderboard: rank, score and date of the best runs.
class DesktopLeaderboardScene : public DesktopScreen {
  public:
    /// A scene showing scores, best first.
    static engine::Scene* scene(const std::vector<ScoreEntry>& scores);
    using DesktopScreen::init;
    bool init(const std::vector<ScoreEntry>& scores);
    const char* className() const override { return "DesktopLeaderboardScene"; }
};
