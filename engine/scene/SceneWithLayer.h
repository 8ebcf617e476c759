#pragma once

// What every screen's scene() factory is: a new scene holding one new layer.

#include <utility>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

/// A new scene holding a new L, made by createAutoreleased<L>(args...).
template <class L, class... Args>
Scene* sceneWithLayer(Args&&... args) {
    Scene* scene = Scene::create();
    scene->addChild(createAutoreleased<L>(std::forward<Args>(args)...));
    return scene;
}

}  // namespace engine
