#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

/// A rectangle of a texture, as packed in an atlas. Rects, offsets and sizes
/// are in points; rectInPixels is the packed area of the texture itself.
class SpriteFrame : public Ref {
  public:
    /// rectInPixels: the packed area (already swapped when rotated);
    /// offset and originalSize in pixels, as atlases store them.
    static SpriteFrame* create(Texture* texture, Rect rectInPixels, bool rotated, Vec2 offset,
                               Size originalSize);
    /// The whole texture.
    static SpriteFrame* createWithTexture(Texture* texture);

    Texture* getTexture() const { return texture_.get(); }
    /// Size of the trimmed picture in points (unrotated).
    Rect getRect() const { return rect_; }
    Rect getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    /// Centre of the trimmed picture relative to the untrimmed one, in points.
    Vec2 getOffset() const { return offset_; }
    /// Untrimmed size in points.
    Size getOriginalSize() const { return originalSize_; }
    /// No pixel of the frame is transparent: the atlas says so, or the whole
    /// texture has no transparency.
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool isOpaque() const { return opaque_ || (texture_ && texture_->isOpaque()); }

  private:
    SpriteFrame() = default;

    RefPtr<Texture> texture_;
    Rect rect_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    bool opaque_ = false;
};

}  // namespace engine
