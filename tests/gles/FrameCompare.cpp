/*
 * Redraws a GLES frame with the headless backend and measures how far two pictures differ.
 * HeadlessReference passes a queue through RetargetedQueue, which rebuilds it batch by batch with
 * texture handles of the target backend, then renders it and returns the resulting pixels.
 * compare() takes two such pictures and gives each pixel a distance that forgives a shift of one
 * pixel, then sums these up as a maximum, a mean and a share of far pixels.
 */
#include "FrameCompare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/platform/ImageCodec.h"
#include "engine/render/Texture.h"

using namespace engine;

TextureHandle RetargetedQueue::handleFor(TextureHandle gles) {
    if (gles == 0)
        return 0;
    const auto known = handles_.find(gles);
    if (known != handles_.end())
        return known->second;
    TextureHandle mine = 0;
    for (const Texture* texture : Texture::liveTextures()) {
        PixelBuffer pixels;
        std::string error;
        if (texture->handle() == gles && decodeImageFile(texture->sourcePath(), pixels, error))
            mine = target_.createTexture(std::move(pixels), texture->sourcePath());
    }
    // A failure is remembered too: if no live texture has this handle or its file does not decode,
    // 0 is stored and later batches do not try again.
    handles_[gles] = mine;
    return mine;
}

const RenderQueue& RetargetedQueue::map(const RenderQueue& queue) {
    mapped_.clear();
    mapped_.setClearColor(queue.clearColor());
    // Each batch with the vertices it uses, so the copy is no larger than the queue.
    std::vector<int> rebased;
    for (const DrawBatch& batch : queue.batches()) {
        // An empty batch has no smallest or largest index, so the dereferences below would be
        // invalid.
        if (batch.indexCount == 0)
            continue;
        const int* indices = queue.indices().data() + batch.firstIndex;
        // The batch uses the vertices from low to high. Indices 40, 41, 42, 42, 41, 43 give low 40
        // and high 43: four vertices are passed, and the indices become 0, 1, 2, 2, 1, 3.
        const auto [low, high] = std::minmax_element(indices, indices + batch.indexCount);
        rebased.clear();
        for (std::uint32_t i = 0; i < batch.indexCount; ++i)
            rebased.push_back(indices[i] - *low);
        mapped_.addTriangles(handleFor(batch.texture), batch.blend, queue.vertices().data() + *low,
                             static_cast<std::size_t>(*high - *low + 1), rebased.data(),
                             rebased.size());
    }
    return mapped_;
}

HeadlessReference::HeadlessReference(int width, int height) {
    BackendConfig config;
    config.windowWidth = width;
    config.windowHeight = height;
    backend_.init(config);
}

const PixelBuffer& HeadlessReference::draw(const RenderQueue& queue) {
    backend_.requestRaster();
    backend_.render(queue_.map(queue));
    return backend_.lastFrame();
}

std::string PictureDifference::describe() const {
    char text[128];
    std::snprintf(text, sizeof text, "max %d, mean %.3f, %.3f%% of pixels over %d", maxChannel,
                  meanChannel, farFraction * 100, kNear);
    return text;
}

namespace {

// Only red, green and blue count; a difference in alpha alone gives 0.
int channelDistance(const std::uint8_t* a, const std::uint8_t* b) {
    int worst = 0;
    for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(int{a[c]} - int{b[c]}));
    return worst;
}

// The distance of a's pixel (x, y) to the closest of b's pixels at most one
// pixel away: a sprite edge one pixel over is a rounding, not a fault.
int nearestDistance(const PixelBuffer& a, const PixelBuffer& b, int x, int y) {
    const auto at = [](const PixelBuffer& p, int px, int py) {
        return &p.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(p.width) +
                        static_cast<std::size_t>(px)) *
                       4];
    };
    // Starts at the largest possible distance. Neighbours outside the picture are skipped, but the
    // pixel's own position is in range because compare() has already matched the sizes.
    int best = 255;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < b.width && ny < b.height)
                best = std::min(best, channelDistance(at(a, x, y), at(b, nx, ny)));
        }
    }
    return best;
}

}  // namespace

// Take two black 10 x 10 pictures, one with a single white dot. From the black side a black
// neighbour is found, distance 0, but from the white side nothing is near, so the dot's pixel
// counts 255. The result is maximum 255, mean 2.55 and far fraction 0.01. Had both pictures the
// dot, one pixel apart, the result would be 0 throughout.
PictureDifference compare(const PixelBuffer& a, const PixelBuffer& b) {
    PictureDifference d;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() ||
        a.rgba.empty()) {
        return {255, 255, 1};
    }
    std::uint64_t sum = 0, far = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Both ways, so that something drawn in only one of them counts.
            const int distance = std::max(nearestDistance(a, b, x, y), nearestDistance(b, a, x, y));
            d.maxChannel = std::max(d.maxChannel, distance);
            sum += static_cast<std::uint64_t>(distance);
            // Adds 1 or 0. A distance of exactly 24 is still near; 25 is far.
            far += distance > PictureDifference::kNear;
        }
    }
    const double pixels = static_cast<double>(a.width) * a.height;
    d.meanChannel = static_cast<double>(sum) / pixels;
    d.farFraction = static_cast<double>(far) / pixels;
    return d;
}
