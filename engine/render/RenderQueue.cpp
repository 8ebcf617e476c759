#include "engine/render/RenderQueue.h"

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
}

DrawBatch& RenderQueue::batchFor(TextureHandle texture, BlendMode blend) {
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
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i)
        indices_.push_back(base + indices[i]);
    batch.indexCount += static_cast<std::uint32_t>(indexCount);
}

void RenderQueue::addColorQuad(const Vec2 (&corners)[4], Color4B color) {
    const Vertex v[4] = {
        {corners[0], color}, {corners[1], color}, {corners[2], color}, {corners[3], color}};
    addQuad(0, BlendMode::Alpha, v);
}

}  // namespace engine
