#include "engine/render/RenderQueue.h"

#include "engine/base/Log.h"

namespace engine {

// A full frame of the game fits without growing.
RenderQueue::RenderQueue() {
    vertices_.reserve(8192);
    indices_.reserve(12288);
    batches_.reserve(256);
}

void RenderQueue::clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    refused_ = 0;
}

DrawBatch& RenderQueue::batchFor(TextureHandle texture, BlendMode blend) {
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend) {
        batches_.push_back({texture, blend, static_cast<std::uint32_t>(indices_.size()), 0});
    }
    return batches_.back();
}

bool RenderQueue::addQuad(TextureHandle texture, BlendMode blend, const Vertex (&v)[4]) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    return addTriangles(texture, blend, v, 4, kQuad, 6);
}

bool RenderQueue::addTriangles(TextureHandle texture, BlendMode blend, const Vertex* vertices,
                               std::size_t vertexCount, const int* indices,
                               std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0)
        return true;
    if (vertexCount > kMaxVertices - vertices_.size()) {
        ++refused_;
        return false;
    }
    DrawBatch& batch = batchFor(texture, blend);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i)
        indices_.push_back(base + indices[i]);
    batch.indexCount += static_cast<std::uint32_t>(indexCount);
    return true;
}

bool RenderQueue::addColorQuad(const Vec2 (&corners)[4], Color4B color) {
    const Vertex v[4] = {
        {corners[0], color}, {corners[1], color}, {corners[2], color}, {corners[3], color}};
    return addQuad(0, BlendMode::Alpha, v);
}

void RenderQueue::reportFull(const char* element) {
    if (reportedFull_)
        return;
    reportedFull_ = true;
    log("RenderQueue: a frame reached the cap of %zu vertices while drawing %s; what did not "
        "fit is left out",
        kMaxVertices, element);
}

}  // namespace engine
