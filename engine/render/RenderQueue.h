#pragma once

// Everything a frame draws, in draw order: textured or plain coloured
// triangles in design points. Consecutive items that share a texture and a
// blend mode form one draw call, so a sprite batch is simply children that use
// the batch's texture.

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode : std::uint8_t {
    Alpha,     // straight alpha: src * a + dst * (1 - a)
    Additive,  // src * a + dst
};

struct Vertex {
    Vec2 position;  // design points, origin bottom left
    Color4B color;
    float u = 0, v = 0;  // texture coordinates, 0..1 across the texture
};

/// One draw call: a run of indices that share texture and blend mode.
struct DrawBatch {
    TextureHandle texture = 0;  // 0 draws plain colour
    BlendMode blend = BlendMode::Alpha;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class RenderQueue {
  public:
    RenderQueue();

    void clear();
    /// Two triangles over v[0..3] given in the order bottom-left, bottom-right,
    /// top-right, top-left.
    void addQuad(TextureHandle texture, BlendMode blend, const Vertex (&v)[4]);
    /// Arbitrary triangles; indices refer to the given vertices.
    void addTriangles(TextureHandle texture, BlendMode blend, const Vertex* vertices,
                      std::size_t vertexCount, const int* indices, std::size_t indexCount);
    /// A solid quad in the given colour.
    void addColorQuad(const Vec2 (&corners)[4], Color4B color);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    /// Draw calls this queue needs: one per batch.
    int drawCalls() const { return static_cast<int>(batches_.size()); }
    Color4B clearColor() const { return clearColor_; }
    void setClearColor(Color4B c) { clearColor_ = c; }

  private:
    DrawBatch& batchFor(TextureHandle texture, BlendMode blend);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace engine
