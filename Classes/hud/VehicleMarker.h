#pragma once

// The view never moves up: while the vehicle flies above the top of the
// screen, this marker sits on the top edge over it and tells how high it is.

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Node.h"

class VehicleMarker : public engine::Node {
  public:
    /// Top of the screen, design points.
    static constexpr float kScreenTop = 320;

    /// Autoreleased.
    static VehicleMarker* create();
    bool init() override;
    const char* className() const override { return "VehicleMarker"; }

    /// Follows the vehicle's place on the screen (design points): shown only
    /// while it is above the top, at its x (kept on the screen).
    void follow(engine::Vec2 vehicleOnScreen);
    /// The height shown, whole metres above the top; 0 while hidden.
    int shownHeight() const { return shownHeight_; }
    /// Where the marker's tip points, design points.
    float tipX() const { return getPosition().x; }

    void draw(engine::RenderQueue& queue, const engine::AffineTransform& toWorld,
              float opacity) override;

  private:
    engine::LabelBMFont* label_ = nullptr;
    int shownHeight_ = 0;
};
