#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {

/// A layer filled with a linear blend from a start to an end colour. By
/// default the start colour is at the top and the end colour at the bottom;
/// with equal colours it draws exactly like a LayerColor of that colour.
class LayerGradient : public LayerColor {
  public:
    /// The size of the design area.
    static LayerGradient* create(Color4B start, Color4B end);
    static LayerGradient* create(Color4B start, Color4B end, float width, float height);
    /// direction points from the start colour towards the end colour.
    static LayerGradient* create(Color4B start, Color4B end, Vec2 direction);
    bool initWithColors(Color4B start, Color4B end, float width, float height);
    const char* className() const override { return "LayerGradient"; }

    void setStartColor(Color4B color) { start_ = color; }
    Color4B getStartColor() const { return start_; }
    void setEndColor(Color4B color) { end_ = color; }
    Color4B getEndColor() const { return end_; }
    /// A zero vector keeps the current direction. Default (0, -1).
    void setVector(Vec2 direction);
    Vec2 getVector() const { return direction_; }

    /// Two triangles whose corner colours come from projecting each corner on
    /// the direction: the corner furthest back gets the start colour, the one
    /// furthest ahead the end colour. The node's opacity scales both alphas.
    void draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) override;

  private:
    Color4B start_;
    Color4B end_;
    Vec2 direction_{0, -1};
};

}  // namespace engine
