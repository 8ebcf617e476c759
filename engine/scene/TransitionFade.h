#pragma once

// Scene transitions. A transition is a scene the director runs in place of the
// incoming scene. It joins the scene running when it is made (the outgoing
// one) to the incoming scene over its duration, and holds touches and key
// presses meanwhile. Lifecycle, with the switch half way:
//   start:  outgoing onExitTransitionDidStart
//   switch: outgoing onExit (and cleanup when the transition replaced it),
//           incoming onEnter
//   end:    the transition replaces itself with the incoming scene, which
//           then gets onEnterTransitionDidFinish.
// The transition's timing runs on the scheduler, so it stands still while the
// director is paused.

#include "engine/runtime/KeyDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
  public:
    /// Without an incoming scene (a log line) it goes to an empty one.
    bool initWithDuration(float duration, Scene* scene);
    bool isTransition() const override { return true; }
    const char* className() const override { return "TransitionScene"; }

    Scene* getInScene() const { return in_.get(); }
    /// The scene that was running when the transition was made; may be null.
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    /// Whether the incoming scene has taken over the screen.
    bool hasSwitched() const { return switched_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    /// Draws the outgoing scene before the switch and the incoming one after
    /// it, then the transition's own children over it.
    void visit(RenderQueue& queue, const AffineTransform& parentToWorld,
               float parentOpacity) override;

  protected:
    /// Shows the transition at progress 0..1.
    virtual void progressed(float progress) = 0;

  private:
    // Takes every key press (not releases, so held keys can still let go).
    struct KeyHold : KeyHandler {
        bool keyPressed(Key, bool) override { return true; }
        bool padPressed(PadButton) override { return true; }
    };

    void switchScenes();
    void leaveOutScene();

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    KeyHold keyHold_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool cleanupOut_ = true;
    bool switched_ = false;
    bool finished_ = false;
};

/// Through a colour (black by default): the outgoing scene darkens to the
/// colour in the first half, the incoming scene appears from it in the second.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, Color3B color);
    bool initWithDuration(float duration, Scene* scene, Color3B color);
    const char* className() const override { return "TransitionFade"; }

  protected:
    void progressed(float progress) override;

  private:
    LayerColor* cover_ = nullptr;  // child
};

}  // namespace engine
