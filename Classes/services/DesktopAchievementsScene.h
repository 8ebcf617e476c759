#pragma once

#include "engine/scene/Scene.h"
#include "services/DesktopGameServices.h"
#include "services/DesktopScreen.h"

/// The desktop program's achievements: one per vehicle bought, unlocked or not.
class DesktopAchievementsScene : public DesktopScreen {
  public:
    /// A scene showing the achievements of services.
    static engine::Scene* scene(DesktopGameServices& services);
    using DesktopScreen::init;
    bool init(DesktopGameServices& services);
    const char* className() const override { return "DesktopAchievementsScene"; }
};
