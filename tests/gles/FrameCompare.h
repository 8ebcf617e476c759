#pragma once

// Drawing a frame the GLES backend drew through another backend, and how far
// two pictures are apart.

#include <map>
#include <string>

#include "engine/platform/headless/HeadlessBackend.h"

/// A queue whose textures live in the GLES backend, redrawn by another
/// backend. The GLES backend keeps no pixels, so every texture the queue
/// names is decoded again from its file into the target, once, under the
/// target's own handle.
class RetargetedQueue {
  public:
    explicit RetargetedQueue(engine::Backend& target) : target_(target) {}
    /// The queue with the target's handles; valid until the next call.
    const engine::RenderQueue& map(const engine::RenderQueue& queue);

  private:
    engine::TextureHandle handleFor(engine::TextureHandle gles);

    engine::Backend& target_;
    std::map<engine::TextureHandle, engine::TextureHandle> handles_;
    engine::RenderQueue mapped_;
};

/// Draws a frame's queue as the headless backend does.
class HeadlessReference {
  public:
    HeadlessReference(int width, int height);
    const engine::PixelBuffer& draw(const engine::RenderQueue& queue);

  private:
    engine::HeadlessBackend backend_;
    RetargetedQueue queue_{backend_};
};

/// A pixel's distance is the largest difference of one of its colour
/// channels from the closest pixel at most one pixel away in the other picture.
struct PictureDifference {
    int maxChannel = 0;      // largest distance, 0..255
    double meanChannel = 0;  // mean distance
    double farFraction = 0;  // pixels more than kNear away
    static constexpr int kNear = 24;
    std::string describe() const;
};

/// Pictures of different sizes are 255 apart everywhere.
PictureDifference compare(const engine::PixelBuffer& a, const engine::PixelBuffer& b);
