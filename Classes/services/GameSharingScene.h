#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/// The leaderboards and achievements screen, pushed over the main menu.
class GameSharingScene : public engine::Layer {
  public:
    /// A scene holding a new instance.
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "GameSharingScene"; }

    /// Shows leaderboard 0.
    void leaderboards();
    /// Shows the achievements.
    void achievements();
    /// Back to the main menu beneath.
    void firstscene();
};
