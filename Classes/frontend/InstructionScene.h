#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

/// The help pages, pushed over the main menu: four pictures paged through
/// with Left and Right, Home back to the menu.
class InstructionScene : public engine::Layer {
  public:
    static constexpr int kPageCount = 4;

    /// A scene holding a new instance, open on page 1.
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "InstructionScene"; }

    /// Shows page p (1 to 4).
    void InstructionScreen(int p);
    /// The next page, from 4 on to 1.
    void increment(engine::Ref* sender);
    /// The previous page, from 1 on to 4.
    void decrement(engine::Ref* sender);
    /// Back to the main menu beneath.
    void firstscene(engine::Ref* sender);

    /// The page on show, 1 to 4.
    int currentPage = 1;
    engine::Sprite* pagePicture = nullptr;
};
