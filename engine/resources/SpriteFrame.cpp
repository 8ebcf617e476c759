/*
 * Builds autoreleased frames that keep the packed pixel rectangle beside point-based copies of the
 * geometry, divided once by the content scale in force at creation.
 */
#include "engine/resources/SpriteFrame.h"

#include "engine/base/EngineContext.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rectInPixels, bool rotated, Vec2 offset,
                                 Size originalSize) {
    const float scale = EngineContext::current().contentScale;
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rectInPixels_ = rectInPixels;
    f->rotated_ = rotated;
    // A rotated frame occupies its size swapped in the texture.
    const Size unrotated =
        rotated ? Size(rectInPixels.size.height, rectInPixels.size.width) : rectInPixels.size;
    // With a scale of 2, a rotated packed area of 30 by 80 pixels gives a rect of 40 by 15 points.
    f->rect_ = Rect(rectInPixels.origin / scale, unrotated / scale);
    f->offset_ = offset / scale;
    f->originalSize_ = originalSize / scale;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    const Size px(static_cast<float>(texture->pixelsWide()),
                  static_cast<float>(texture->pixelsHigh()));
    return create(texture, Rect({0, 0}, px), false, {0, 0}, px);
}

}  // namespace engine
