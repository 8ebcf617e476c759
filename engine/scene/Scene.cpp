#include "engine/scene/Scene.h"

#include <cstring>

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    fillWindow();
    return true;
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
