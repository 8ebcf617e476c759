#pragma once

// A sprite shown in part, as a gauge: a pie that sweeps clockwise from twelve
// o'clock around a midpoint (radial), or a rectangle that grows from the
// midpoint (bar). The sprite is held, not a child: only its picture, colour
// and opacity are used, never its transform.

#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node {
  public:
    /// Radial, 0 %, midpoint (0.5, 0.5); the timer takes the sprite's content
    /// size and an anchor of (0.5, 0.5). Shows nothing (logged)
    /// when sprite is null.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    const char* className() const override { return "ProgressTimer"; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }
    /// Clamped to 0..100 (NaN counts as 0).
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    /// Normalised point of the sprite's untrimmed picture; clamped to 0..1.
    /// The centre of the pie, or where a bar grows from.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    /// Bar only: per axis, 1 lets the percentage shrink that side, 0 keeps it
    /// whole. Clamped to 0..1. Radial ignores it.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    /// Radial only: sweep counter-clockwise instead.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    /// Textured triangles of the sprite's frame (an atlas sub-rectangle, also
    /// trimmed or rotated) covering the shown part in one call: for radial a
    /// fan from the midpoint over percentage of the full turn. 0 % draws
    /// nothing, 100 % the whole picture.
    void draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) override;

  private:
    static constexpr int kMaxPolygon = 12;
    static constexpr int kMaxVertices = 64;
    using Polygon = std::array<Vec2, kMaxPolygon>;

    /// Where the sprite's picture lies and how local points map into it.
    struct Picture {
        Rect quad;  // the drawn (trimmed) picture in local points
        float u0, v0, u1, v1;
        bool rotated, flipX, flipY;
    };

    bool picture(Picture& out) const;
    void buildRadial(const Picture& pic, Size size);
    void buildBar(const Picture& pic, Size size);
    /// Clips a convex polygon to the picture and adds it as a fan.
    void addClipped(const Picture& pic, const Vec2* points, int count);
    Vertex vertexAt(const Picture& pic, Vec2 p) const;

    RefPtr<Sprite> sprite_;
    ProgressTimerType type_ = ProgressTimerType::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;

    // Geometry of the frame being drawn; fixed size, so drawing never allocates.
    std::array<Vertex, kMaxVertices> vertices_;
    std::array<int, std::size_t{kMaxVertices} * 3> indices_;
    int vertexCount_ = 0;
    int indexCount_ = 0;
    Color4B drawColor_;
};

}  // namespace engine
