#pragma once

// A menu item that sets a value between a minimum and a maximum: a track, a
// part of it filled up to the value, and a knob standing at the value. A
// finger (or the mouse) that goes down on it drags the knob, also off the
// track; the focus keys' left and right (and the d-pad's) step it. The value
// is always a whole number of steps from the minimum. The item never
// activates: what it sets it reports through its value-changed call.

#include <functional>

#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItemSlider : public MenuItem {
  public:
    /// Called with the new value whenever a finger or a key changes it.
    using ValueChanged = std::function<void(float value)>;

    /// The track picture, the filled picture shown over it up to the value
    /// (null for none), the knob and the knob while a finger holds it (null:
    /// the knob). Without a track or a knob (a log line) the slider shows
    /// nothing there but still works. Range 0..1, step 0.1, value 0.
    static MenuItemSlider* create(Node* track, Sprite* fill, Node* knob, Node* heldKnob,
                                  ValueChanged changed);
    bool initWithPictures(Node* track, Sprite* fill, Node* knob, Node* heldKnob,
                          ValueChanged changed);
    const char* className() const override { return "MenuItemSlider"; }

    /// A range with minimum < maximum and 0 < step <= maximum - minimum; any
    /// other is refused (a soft assertion). The value is kept in it.
    void setRange(float minimum, float maximum, float step);
    float getMinimum() const { return minimum_; }
    float getMaximum() const { return maximum_; }
    float getStep() const { return step_; }
    /// Sets the value, kept in the range and on a step, without calling back
    /// (a screen showing what is stored).
    void setValue(float value);
    float getValue() const { return value_; }
    void setValueChanged(ValueChanged changed) { changed_ = std::move(changed); }

    /// The track's left end and length along x, in the item's own space.
    float trackLeft() const { return knobWidth_ / 2; }
    float trackLength() const { return trackWidth_; }
    Node* getKnob() const { return knob_; }
    ProgressTimer* getFill() const { return fill_; }

    bool followsFinger() const override { return true; }
    void fingerAt(Vec2 location) override;
    bool stepBy(int steps) override;
    void selected() override;
    void unselected() override;

  private:
    /// The nearest value of the range on a step.
    float snapped(float value) const;
    /// Moves to value (snapped) and calls back when it changed.
    void change(float value);
    void place();

    ValueChanged changed_;
    Node* track_ = nullptr;  // children of the item
    ProgressTimer* fill_ = nullptr;
    Node* knob_ = nullptr;
    Node* heldKnob_ = nullptr;
    float trackWidth_ = 0;
    float knobWidth_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    float step_ = 0.1f;
    float value_ = 0;
};

}  // namespace engine
