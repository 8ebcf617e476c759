/*
 * Names a scene's screen after its first child whose class name is neither "Node" nor "Layer",
 * falling back to the scene's own.
 */
#include "engine/scene/Scene.h"

#include <cstring>

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

const char* Scene::screenName() const {
    for (const Node* child : getChildren()) {
        if (std::strcmp(child->className(), "Node") != 0 &&
            std::strcmp(child->className(), "Layer") != 0) {
            return child->className();
        }
    }
    return className();
}

}  // namespace engine
