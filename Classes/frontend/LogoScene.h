#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/// The first screen: the maker's logo with the maker's sound, for ten seconds,
/// then the title screen.
class LogoScene : public engine::Layer {
  public:
    /// How long the logo is shown, in seconds.
    static constexpr float kShowTime = 10.0f;

    /// A scene holding a new instance; the first scene of the game.
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "LogoScene"; }

    /// The timed hand-over to the title screen.
    void backCallback(float dt);
};
