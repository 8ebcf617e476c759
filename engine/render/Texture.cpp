/*
 * Holds a picture's device handle, pixel sizes and trim placement, and keeps a list of the live
 * textures. create() enters a texture in the list; the destructor takes it out and releases its
 * handle. Sizes in points are computed on each call from the current content scale, so they follow
 * a change of it.
 */
#include "engine/render/Texture.h"

#include "engine/base/EngineContext.h"

namespace engine {

namespace {
// Never destroyed: textures released during static destruction still reach it.
std::vector<Texture*>& registry() {
    static auto* live = new std::vector<Texture*>();
    return *live;
}
}  // namespace

const std::vector<Texture*>& Texture::liveTextures() {
    return registry();
}

Texture* Texture::create(TextureHandle handle, int pixelsWide, int pixelsHigh,
                         std::string sourcePath) {
    auto* t = new Texture();
    t->handle_ = handle;
    t->pixelsWide_ = pixelsWide;
    t->pixelsHigh_ = pixelsHigh;
    t->sourcePath_ = std::move(sourcePath);
    t->autorelease();
    registry().push_back(t);
    return t;
}

Texture::~Texture() {
    std::erase(registry(), this);
    TextureDevice* device = EngineContext::current().textures;
    // With no device in the current context there is nothing to release the handle through.
    if (device && handle_)
        device->destroyTexture(handle_);
}

void Texture::setPlacement(int canvasWide, int canvasHigh, int left, int top) {
    canvasWide_ = canvasWide;
    canvasHigh_ = canvasHigh;
    left_ = left;
    top_ = top;
}

Size Texture::untrimmedSize() const {
    if (!isTrimmed())
        return contentSize();
    const float scale = EngineContext::current().contentScale;
    return Size(static_cast<float>(canvasWide_), static_cast<float>(canvasHigh_)) / scale;
}

Vec2 Texture::trimOffset() const {
    if (!isTrimmed())
        return {};
    const float scale = EngineContext::current().contentScale;
    // Distance between the two centres. A 40x30 part at left 10, top 20 of a 100x80 picture gives
    // x = 10 - 30 = -20 and y = 25 - 20 = 5, before scaling.
    const float x = static_cast<float>(left_) + static_cast<float>(pixelsWide_ - canvasWide_) / 2;
    const float y = static_cast<float>(canvasHigh_ - pixelsHigh_) / 2 - static_cast<float>(top_);
    return Vec2(x, y) / scale;
}

Size Texture::contentSize() const {
    const float scale = EngineContext::current().contentScale;
    return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)) / scale;
}

}  // namespace engine
