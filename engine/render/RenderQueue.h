#pragma once

// Everything a frame draws, in draw order: textured or plain coloured
// triangles in design points. Consecutive items that share a texture and a
// blend mode form one draw call, so a sprite batch is simply children that use
// the batch's texture.
//
// Plain data for every renderer. Once the frame is built, finish() finds the
// last run of opaque quads that covers the whole design area: whatever comes
// before it cannot be seen (firstVisibleIndex), and the area needs no clear
// (coversArea).

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode : std::uint8_t {
    Alpha,     // straight alpha: src * a + dst * (1 - a)
    Additive,  // src * a + dst
    Opaque,    // src: a picture without transparent pixels, at full opacity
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
    /// A solid quad in the given colour (opaque when its alpha is 255).
    void addColorQuad(const Vec2 (&corners)[4], Color4B color);
    /// Finds what later opaque quads hide within area (design points).
    void finish(const Rect& area);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    /// Draw calls this queue needs: one per batch that shows.
    int drawCalls() const;
    /// Indices before this one lie under a later opaque cover: not drawn.
    std::uint32_t firstVisibleIndex() const { return firstVisible_; }
    /// Opaque quads cover the whole area given to finish(): no clear needed.
    bool coversArea() const { return covers_; }
    Color4B clearColor() const { return clearColor_; }
    void setClearColor(Color4B c) { clearColor_ = c; }

  private:
    DrawBatch& batchFor(TextureHandle texture, BlendMode blend);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    Color4B clearColor_{0, 0, 0, 255};
    std::uint32_t firstVisible_ = 0;
    bool covers_ = false;
};

}  // namespace engine
