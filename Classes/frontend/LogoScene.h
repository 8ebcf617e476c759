#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/// The first screen: the maker's logo with the maker's sound, for ten seconds,
/// then the title screen. Made skippable (the desktop), any key, click, touch
/// or controller button goes on to the main menu at once.
class LogoScene : public engine::Layer {
  public:
    /// How long the logo is shown, in seconds.
    static constexpr float kShowTime = 10.0f;

    /// A scene holding a new instance; the first scene of the game.
    static engine::Scene* scene();
    /// The same, skippable, and so is the title screen after it.
    static engine::Scene* skippableScene();
    bool init() override;
    const char* className() const override { return "LogoScene"; }

    /// The timed hand-over to the title screen.
    void backCallback(float dt);

    bool touchBegan(const engine::Touch& touch) override;
    bool keyPressed(engine::Key key, bool repeat) override;
    bool padPressed(engine::PadButton button) override;

  private:
    void setSkippable(bool skippable);
    bool skip();

    bool skippable_ = false;
    bool left_ = false;  // the next screen is on its way
};
