#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of what the director shows: a node the size of the design area.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override {
        fillWindow();
        return true;
    }
    const char* className() const override { return "Scene"; }
    /// Name of the screen for summaries: the class of its first child that
    /// names itself, else "Scene".
    virtual const char* screenName() const;
    /// Transitions are scenes too; the director lets them drive the enter and
    /// exit calls of the scenes they join.
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
