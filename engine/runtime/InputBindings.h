#pragma once

// Keys and controller buttons that act as fingers. Each binding puts a finger
// of its own at a design point while its key is held: the press is a touch
// that begins there, the release ends it, delivered straight to the touch
// dispatcher in the same frame, so every touch handler (a pad button, a menu
// item) sees exactly what a finger would give it. Escape and the controller's
// Start button (and B, when asked) are the screen's "back".

#include <functional>
#include <vector>

#include "engine/base/EngineContext.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/KeyDispatcher.h"

namespace engine {

class TouchDispatcher;

class InputBindings : public Ref, public KeyHandler {
  public:
    /// Touch id of the first binding; the n-th binding uses kFirstTouchId + n,
    /// clear of the mouse (0) and of the fingers of a touch screen.
    static constexpr int kFirstTouchId = 1000;

    static InputBindings* create();
    bool init();

    /// Holding key touches point (design coordinates).
    void bindKey(Key key, Vec2 point);
    /// Holding button touches point (design coordinates).
    void bindPad(PadButton button, Vec2 point);
    /// Lifts the fingers of held keys (as cancelled touches) and forgets
    /// every binding; the back handler stays.
    void clear();
    std::size_t bindingCount() const { return bindings_.size(); }

    /// Called when Escape or the controller's Start is pressed.
    void onBack(std::function<void()> handler) { back_ = std::move(handler); }
    /// Makes the controller's B a back button as well (front-end screens).
    void setPadBIsBack(bool isBack) { padBIsBack_ = isBack; }

    /// While disabled, keys pass through untouched; disabling lifts the
    /// fingers of held keys (as cancelled touches), so nothing stays pressed.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    /// Registers with the key dispatcher of the context current when this was
    /// made (its fingers go to that context's touches), which keeps this
    /// object alive until detach().
    void attach(int priority = 0);
    /// Unregisters, lifting the fingers of held keys.
    void detach();

    bool keyPressed(Key key, bool repeat) override;
    bool keyReleased(Key key) override;
    bool padPressed(PadButton button) override;
    bool padReleased(PadButton button) override;

  protected:
    ~InputBindings() override;

  private:
    struct Binding {
        bool pad;
        Key key;
        PadButton button;
        Vec2 point;
        bool held;
    };

    static bool matches(const Binding& b, bool pad, Key key, PadButton button);
    bool isBound(bool pad, Key key, PadButton button) const;
    /// Puts the fingers of the bindings of the key or button down (held) or
    /// up, each only once; false when none is bound to it.
    bool hold(bool pad, Key key, PadButton button, bool held);
    bool press(bool pad, Key key, PadButton button);
    bool lift(bool pad, Key key, PadButton button);
    void cancelHeld();
    bool isBack(bool pad, Key key, PadButton button) const;

    TouchDispatcher& touches() const;

    EngineContext* context_ = &EngineContext::current();
    std::vector<Binding> bindings_;
    std::function<void()> back_;
    bool padBIsBack_ = false;
    bool enabled_ = true;
};

}  // namespace engine
