#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/// The screen shown at start until the front end takes over: the shared
/// atlases' vehicles and buttons on a sky, so a start-up can be checked by eye.
class StartScene : public engine::Layer {
  public:
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "StartScene"; }
};
