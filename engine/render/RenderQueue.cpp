/*
 * Collects a frame's triangles into shared vertex and index arrays, split into batches by texture
 * and blend mode, and works out how much of the frame is hidden. The add methods all end in
 * addTriangles, which extends the last batch or opens a new one. finish() then walks the batches
 * backwards, feeding opaque quads to Cover until they span the area. It must run after the last
 * item is added, since its result is an index into the finished array.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A full frame of the game fits without growing.
RenderQueue::RenderQueue() {
    vertices_.reserve(8192);
    indices_.reserve(12288);
    batches_.reserve(256);
}

void RenderQueue::clear() {
    // Clearing a vector keeps its memory, so later frames reuse it.
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    firstVisible_ = 0;
    covers_ = false;
}

DrawBatch& RenderQueue::batchFor(TextureHandle texture, BlendMode blend) {
    // Only the last batch may grow. Joining an earlier one with the same texture would change the
    // draw order.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend) {
        batches_.push_back({texture, blend, static_cast<std::uint32_t>(indices_.size()), 0});
    }
    return batches_.back();
}

void RenderQueue::addQuad(TextureHandle texture, BlendMode blend, const Vertex (&v)[4]) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    addTriangles(texture, blend, v, 4, kQuad, 6);
}

void RenderQueue::addTriangles(TextureHandle texture, BlendMode blend, const Vertex* vertices,
                               std::size_t vertexCount, const int* indices,
                               std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0)
        return;
    DrawBatch& batch = batchFor(texture, blend);
    // The caller's indices count from its own first vertex. With 8 vertices already queued, 0 1 2
    // 0 2 3 is stored as 8 9 10 8 10 11.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i)
        indices_.push_back(base + indices[i]);
    batch.indexCount += static_cast<std::uint32_t>(indexCount);
}

void RenderQueue::addColorQuad(const Vec2 (&corners)[4], Color4B color) {
    const Vertex v[4] = {
        {corners[0], color}, {corners[1], color}, {corners[2], color}, {corners[3], color}};
    addQuad(0, color.a == 255 ? BlendMode::Opaque : BlendMode::Alpha, v);
}

int RenderQueue::drawCalls() const {
    int n = 0;
    // A batch counts when its end lies past the first visible index, even if its beginning is
    // hidden.
    for (const DrawBatch& b : batches_)
        n += b.firstIndex + b.indexCount > firstVisible_;
    return n;
}

namespace {

// Spans of the area's width that full-height opaque quads cover. A handful is
// all a frame has (background tiles, a cover); more are not looked at.
class Cover {
  public:
    explicit Cover(const Rect& area) : area_(area) {}

    /// Adds the quad when it is upright and spans the area's height; true
    /// once the spans cover the area's width.
    bool add(const Vertex* v) {
        const float x0 = std::fmin(v[0].position.x, v[2].position.x);
        const float x1 = std::fmax(v[0].position.x, v[2].position.x);
        const float y0 = std::fmin(v[0].position.y, v[2].position.y);
        const float y1 = std::fmax(v[0].position.y, v[2].position.y);
        const bool upright =
            v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
            v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
        // Once kMax spans are held, further quads are ignored. That can only miss a cover, not
        // report a false one.
        if (!upright || y0 > area_.minY() || y1 < area_.maxY() || x1 <= area_.minX() ||
            x0 >= area_.maxX() || count_ == kMax) {
            return false;
        }
        spans_[count_++] = {std::fmax(x0, area_.minX()), std::fmin(x1, area_.maxX())};
        std::sort(spans_, spans_ + count_,
                  [](const Span& a, const Span& b) { return a.from < b.from; });
        // Walks the spans from left to right and stops at the first gap. For an area from 0 to
        // 480, spans 0 to 300 and 300 to 480 move reached to 300, then 480, which covers it.
        float reached = area_.minX();
        for (int i = 0; i < count_ && spans_[i].from <= reached; ++i)
            reached = std::fmax(reached, spans_[i].to);
        return reached >= area_.maxX();
    }

  private:
    struct Span {
        float from, to;
    };
    static constexpr int kMax = 8;
    Rect area_;
    Span spans_[kMax] = {};
    int count_ = 0;
};

// Reads six indices from i, so the caller must ensure that many remain.
bool isQuadAt(const std::vector<int>& idx, std::size_t i) {
    const int b = idx[i];
    return idx[i + 1] == b + 1 && idx[i + 2] == b + 2 && idx[i + 3] == b && idx[i + 4] == b + 2 &&
           idx[i + 5] == b + 3;
}

}  // namespace

void RenderQueue::finish(const Rect& area) {
    firstVisible_ = 0;
    covers_ = false;
    Cover cover(area);
    // From the last item back: the first point from which the opaque quads
    // drawn cover the area hides everything before it.
    for (auto b = batches_.rbegin(); b != batches_.rend(); ++b) {
        // Blended items hide nothing beneath them, so they are passed over without ending the
        // search.
        if (b->blend != BlendMode::Opaque || b->indexCount < 6)
            continue;
        for (std::size_t i = b->firstIndex + b->indexCount - 6;; i -= 6) {
            if (isQuadAt(indices_, i) &&
                cover.add(&vertices_[static_cast<std::size_t>(indices_[i])])) {
                firstVisible_ = static_cast<std::uint32_t>(i);
                covers_ = true;
                return;
            }
            // Tested before the subtraction because i is unsigned. A batch of 12 indices starting
            // at 12 is tried at 18, then 12, and stops there.
            if (i < b->firstIndex + 6)
                break;
        }
    }
}

}  // namespace engine
