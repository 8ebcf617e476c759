#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace engine {

/// A textured rectangle: a sprite frame of an atlas or (part of) a texture.
/// A missing picture (file, frame, texture) logs and shows a visible
/// placeholder.
class Sprite : public Node {
  public:
    static Sprite* create();
    /// A picture file looked up through the asset search paths.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture* texture);
    /// rect in points, in the texture's space (origin top left).
    static Sprite* createWithTexture(Texture* texture, Rect rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithTexture(Texture* texture, Rect rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    const char* className() const override { return "Sprite"; }

    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    /// Shows rect (points, texture space) untrimmed; with a repeat-wrapped
    /// texture the rect may reach beyond the texture and is drawn as tiles.
    void setTextureRect(Rect rect);
    Rect getTextureRect() const { return rect_; }
    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    SpriteFrame* displayFrame() const { return frame_.get(); }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }
    /// The picture shown has no transparent pixel (its frame or texture says so).
    bool isOpaquePicture() const { return opaque_; }

    void draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) override;

  private:
    void setTextureRect(Rect rect, bool rotated, Size untrimmedSize, Vec2 offset);
    void drawTiled(RenderQueue& queue, const AffineTransform& toWorld, Color4B color);
    Color4B vertexColor(float opacity) const;
    /// An opaque picture drawn at full opacity needs no blending.
    BlendMode drawnBlend(Color4B color) const {
        return opaque_ && blend_ == BlendMode::Alpha && color.a == 255 ? BlendMode::Opaque : blend_;
    }

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;  // points, texture space
    bool rotated_ = false;
    Vec2 quadOrigin_;  // bottom-left of the drawn quad in local points
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    bool opaque_ = false;
};

}  // namespace engine
