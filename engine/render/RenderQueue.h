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

#include <algorithm>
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
    /// Most vertices one frame holds (65,536 quads). No frame of a level the
    /// reader accepts comes near it; it keeps a runaway drawing from taking
    /// memory without bound.
    static constexpr std::size_t kMaxVertices = 1u << 18;

    RenderQueue();

    /// Empties the queue for the next frame; the viewport stays.
    void clear();
    /// Two triangles over v[0..3] given in the order bottom-left, bottom-right,
    /// top-right, top-left. False, nothing queued, when the frame is full.
    bool addQuad(TextureHandle texture, BlendMode blend, const Vertex (&v)[4]);
    /// Arbitrary triangles; indices refer to the given vertices. False, nothing
    /// queued, when they would take the frame past kMaxVertices.
    bool addTriangles(TextureHandle texture, BlendMode blend, const Vertex* vertices,
                      std::size_t vertexCount, const int* indices, std::size_t indexCount);
    /// A solid quad in the given colour (opaque when its alpha is 255). False,
    /// nothing queued, when the frame is full.
    bool addColorQuad(const Vec2 (&corners)[4], Color4B color);
    /// Finds what later opaque quads hide within area (design points).
    void finish(const Rect& area);

    /// The part of design space the frame shows (design points); drawing may
    /// leave out what lies wholly outside. Unbounded until set.
    void setViewport(const Rect& viewport) { viewport_ = viewport; }
    const Rect& viewport() const { return viewport_; }
    /// Items refused this frame because it was full.
    std::size_t refusedItems() const { return refused_; }
    /// Logs, once in the queue's life, that the cap was reached while drawing
    /// element; the queue's frames go on, drawn up to the cap.
    void reportFull(const char* element);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    /// Draw calls this queue needs: one per batch that shows.
    int drawCalls() const;
    /// Indices before this one lie under a later opaque cover: not drawn.
    std::uint32_t firstVisibleIndex() const { return firstVisible_; }
    /// The indices [from, end) of batch that are drawn; none (from == end)
    /// when the cover hides the whole batch.
    struct IndexRange {
        std::uint32_t from, end;
    };
    IndexRange visibleIndices(const DrawBatch& batch) const {
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        return {std::min(std::max(batch.firstIndex, firstVisible_), end), end};
    }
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
    Rect viewport_{-1e30f, -1e30f, 2e30f, 2e30f};
    std::size_t refused_ = 0;
    bool reportedFull_ = false;
};

}  // namespace engine
