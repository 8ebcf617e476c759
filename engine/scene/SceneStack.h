#pragma once

namespace engine {

class Scene;

/// The scene stack as a transition sees it: what runs now, and the switch to
/// the next scene. The director is it.
class SceneStack {
  public:
    virtual Scene* getRunningScene() const = 0;
    /// Whether the scene being left is cleaned up (replace, pop) or kept (push).
    virtual bool isSendCleanupToScene() const = 0;
    /// The switch happens at the end of the current frame's update.
    virtual void replaceScene(Scene* scene) = 0;

  protected:
    ~SceneStack() = default;
};

}  // namespace engine
