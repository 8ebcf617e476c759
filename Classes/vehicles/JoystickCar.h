#pragma once

// The on-screen control pad: four buttons along the bottom of the screen that
// only record which are held. The vehicle polls it every frame. Keys and
// controller buttons press the same buttons as fingers at their centres: the
// bindings in force (vehicles/ControlBindings.h), read each time the pad
// enters, so what the Controls page set over a paused run holds once it goes on.

#include <array>
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/runtime/InputBindings.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

/// One button of the pad.
struct PadButton {
    /// Touch area in design points: the unscaled picture centred on the button.
    engine::Rect rect;
    /// The touch holding the button (the dispatcher's record); null when released.
    const engine::Touch* touch = nullptr;
    bool enabled = false;
    bool pressed = false;
    /// The button's picture, a child of the pad.
    engine::Sprite* sprite = nullptr;
};

class JoystickCar : public engine::Layer {
  public:
    /// Button indices.
    enum Button : unsigned { kForward = 0, kStop = 1, kSpin = 2, kJump = 3 };
    static constexpr unsigned kButtonCount = 4;
    /// Touch priority: before the HUD (100), after menus.
    static constexpr int kTouchPriority = 10;

    /// Autoreleased; null when creation fails.
    static JoystickCar* create();
    bool init() override;
    const char* className() const override { return "JoystickCar"; }

    /// Centre of a button in design points.
    static engine::Vec2 buttonCentre(unsigned index);

    /// The stored pad position; nothing else uses it.
    virtual engine::Vec2 getpadPosition() const { return padPosition; }
    virtual void setpadPosition(engine::Vec2 p) { padPosition = p; }
    /// Always true.
    virtual bool isPadEnabled() const { return true; }
    /// Enables or disables all four buttons and their keys; buttons held by
    /// fingers stay held, those held by keys are released.
    virtual void setPadEnabled(bool enabled);
    using Node::setPosition;
    /// Does nothing.
    virtual void setPosition(engine::Vec2, unsigned) {}
    /// index 0..3; false for any other index.
    virtual bool isButtonPressed(unsigned index) const;
    /// index 0..3; false for any other index.
    virtual bool isButtonEnabled(unsigned index) const;
    /// Does nothing.
    virtual void setButton(unsigned, bool) {}
    /// Same as getCurrentNormalizedVelocity.
    virtual engine::Vec2 getCurrentVelocity() const { return getCurrentNormalizedVelocity(); }
    /// (-1, 0) while Forward is held, else (0, 0).
    virtual engine::Vec2 getCurrentNormalizedVelocity() const;
    /// Always (0, 0).
    virtual engine::Vec2 getCurrentDegreeVelocity() const { return {0, 0}; }
    /// Does nothing.
    void setPadPosition(engine::Vec2) {}

    bool touchBegan(const engine::Touch& touch) override;
    void touchEnded(const engine::Touch& touch) override;
    void touchCancelled(const engine::Touch& touch) override { touchEnded(touch); }

    /// Keys take effect only while the pad is in a running scene.
    void onEnter() override;
    void onExit() override;

    const PadButton& button(unsigned index) const { return buttons[index]; }
    /// The held buttons as bits (bit i: button i), as a recording keeps them.
    std::uint8_t heldButtons() const;
    /// Holds exactly the buttons in bits, as a played recording drives the
    /// pad; touches and keys no longer press it once this is called.
    void holdButtons(std::uint8_t bits);

  private:
    void bindInput();

    engine::Vec2 padPosition;
    std::array<PadButton, kButtonCount> buttons{};
    engine::RefPtr<engine::InputBindings> bindings;
    bool padEnabled = true;
};
