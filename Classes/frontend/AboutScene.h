#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scene.h"
#include "frontend/MenuPalette.h"

/// The credits, pushed over the main menu: one picture over the menu's
/// changing background, Home back to the menu.
class AboutScene : public engine::Layer {
  public:
    /// A scene holding a new instance.
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "AboutScene"; }

    /// Back to the main menu beneath.
    void backCallback(engine::Ref* sender);
    /// Replaces the background with one of a colour picked at random.
    void changecolor(float dt);

    MenuPalette menuPalette{};
    /// The background shown now; a child of the layer.
    engine::LayerGradient* background = nullptr;
};
