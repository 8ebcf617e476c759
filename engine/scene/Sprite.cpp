/*
 * Turns a texture, or a frame cut from one, into quads for the render queue. The factories that
 * take a picture replace a missing one with a placeholder and then run one of the init methods,
 * which store the texture and pass through the private setTextureRect. That method fixes rect_,
 * the content size and quadOrigin_, and drawing reads them later without recomputing. draw emits a
 * single quad, or hands over to drawTiled when a repeating texture is asked for more than its own
 * area. Texture space has y growing downwards and node space upwards, so v runs against y
 * throughout.
 */
#include "engine/scene/Sprite.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

// There is no texture yet, so draw returns at once until one is set.
Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

// A failed load is swapped for the placeholder texture here, ahead of the null branch that would
// log a second message.
Sprite* Sprite::create(const std::string& filename) {
    Texture* texture = TextureCache::getInstance()->addImage(filename);
    return createWithTexture(texture ? texture : TextureCache::getInstance()->placeholder());
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture)
        return createWithSpriteFrame(nullptr);
    Sprite* s = createWithTexture(texture, Rect({0, 0}, texture->contentSize()));
    // A picture trimmed by the asset pipeline keeps its whole size: the kept
    // pixels are drawn where they were in it.
    if (texture->isTrimmed())
        s->setTextureRect(s->rect_, false, texture->untrimmedSize(), texture->trimOffset());
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, Rect rect) {
    if (!texture)
        return createWithSpriteFrame(nullptr);
    return createInitialized<Sprite>(
        [&](Sprite& s) { return s.initWithTexture(texture, rect, false); });
}

// The null paths of the texture factories end here too, so the missing picture is logged in one
// place.
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: made without a picture; it shows the placeholder");
        frame = SpriteFrameCache::getInstance()->placeholder();
    }
    return createInitialized<Sprite>([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    return createWithSpriteFrame(frame ? frame : SpriteFrameCache::getInstance()->placeholder());
}

// Centres the anchor. It is virtual and initWithTexture calls it first, so a subclass's override
// runs before any texture or rect is set.
bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithTexture(Texture* texture, Rect rect, bool rotated) {
    if (!texture)
        return false;
    init();
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size, {0, 0});
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) {
        return false;
    }
    // Replaces the untrimmed size and zero offset that initWithTexture has just set with the
    // frame's original size and trim offset.
    setDisplayFrame(frame);
    return true;
}

// Changes the texture and its opaque flag only; the rect, content size and frame_ stay as they
// were. Null is accepted and stops drawing.
void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    opaque_ = texture && texture->isOpaque();
}

void Sprite::setTextureRect(Rect rect) {
    setTextureRect(rect, false, rect.size, {0, 0});
}

// The untrimmed size becomes the content size, so trimming does not shift the anchor. The offset
// is measured between the centres of the whole and the kept picture. With a whole size of 100x60,
// a rect of 40x20 and an offset of (5, -10), quadOrigin_ is (5 + 30, -10 + 20) = (35, 10).
void Sprite::setTextureRect(Rect rect, bool rotated, Size untrimmedSize, Vec2 offset) {
    rect_ = rect;
    rotated_ = rotated;
    setContentSize(untrimmedSize);
    quadOrigin_ = {offset.x + (untrimmedSize.width - rect.size.width) / 2,
                   offset.y + (untrimmedSize.height - rect.size.height) / 2};
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    frame_ = frame;
    texture_ = frame->getTexture();
    // Taken from the frame, not the texture: an atlas with clear pixels elsewhere can still hold
    // an opaque frame.
    opaque_ = frame->isOpaque();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize(),
                   frame->getOffset());
}

// Compares identity, not content. Null matches a sprite that has had no frame set, such as one
// made straight from a texture.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame_.get() == frame;
}

Color4B Sprite::vertexColor(float opacity) const {
    const Color3B c = getColor();
    // Rounds to the nearest step, so 0.5 gives 128 and full opacity gives exactly 255, the value
    // drawnBlend tests for before it turns blending off.
    return {c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(opacity * 255.0f))};
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) {
    if (!texture_ || opacity <= 0)
        return;
    const Color4B color = vertexColor(opacity);
    const Size tex = texture_->contentSize();
    // The sizes are divisors below and in drawTiled.
    if (tex.width <= 0 || tex.height <= 0)
        return;
    if (texture_->isRepeat() && !rotated_ &&
        (rect_.minX() < 0 || rect_.minY() < 0 || rect_.maxX() > tex.width ||
         rect_.maxY() > tex.height)) {
        drawTiled(queue, toWorld, color);
        return;
    }
    float u0 = rect_.minX() / tex.width, v0 = rect_.minY() / tex.height;
    float u1, v1;
    if (rotated_) {
        // rect_ keeps the upright size, so width and height trade places in the texture. A 40x20
        // rect at (10, 30) in a 100x100 texture covers u 0.1 to 0.3 and v 0.3 to 0.7.
        u1 = (rect_.minX() + rect_.size.height) / tex.width;
        v1 = (rect_.minY() + rect_.size.width) / tex.height;
    } else {
        u1 = rect_.maxX() / tex.width;
        v1 = rect_.maxY() / tex.height;
    }
    const float x0 = quadOrigin_.x, y0 = quadOrigin_.y;
    const float x1 = x0 + rect_.size.width, y1 = y0 + rect_.size.height;
    // Texture coordinates of the picture's corners: bottom-left, bottom-right,
    // top-right, top-left. A rotated frame is packed turned a quarter clockwise.
    float uv[4][2] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    if (rotated_) {
        const float r[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        std::memcpy(uv, r, sizeof uv);
    }
    // The entries are in picture-corner order even for a rotated frame, so the same swaps serve
    // both cases. Only texture coordinates move; the quad keeps its place.
    if (flipX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY_) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    const Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {toWorld.apply(p[i]), color, uv[i][0], uv[i][1]};
    queue.addQuad(texture_->handle(), drawnBlend(color), v);
}

void Sprite::drawTiled(RenderQueue& queue, const AffineTransform& toWorld, Color4B color) {
    const Size tex = texture_->contentSize();
    // Only the part of the rect that can be on screen: a platform may be far
    // wider than any view of it.
    const float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    // A zero determinant, as from a scale of 0, has no inverse. The negated test also turns away
    // NaN.
    if (!(std::fabs(det) > 0))
        return;
    const Rect seen = toWorld.inverse().applyRect(queue.viewport());
    const float top = rect_.minY();
    // Moves the visible span from node space to texture space and clips it to the rect. With both
    // origins at 0 and a 1000 wide rect, a view from 300 to 620 stays 300 to 620.
    const float x0Tex = std::fmax(rect_.minX(), seen.minX() - quadOrigin_.x + rect_.minX());
    const float x1Tex = std::fmin(rect_.maxX(), seen.maxX() - quadOrigin_.x + rect_.minX());
    // The rect's top edge lies at the highest y, so the ends change over. For a rect 200 high with
    // top and origin 0, seeing y 20 to 150 gives texture rows 50 to 180.
    const float y0Tex = std::fmax(top, top + rect_.size.height - (seen.maxY() - quadOrigin_.y));
    const float y1Tex =
        std::fmin(rect_.maxY(), top + rect_.size.height - (seen.minY() - quadOrigin_.y));
    // Walk the texture-space cells the visible part covers; each piece is one
    // quad. Cells are counted in integers: a float step can stall far out.
    const double rows = std::floor(y0Tex / tex.height), rowEnd = std::ceil(y1Tex / tex.height);
    // For 300 to 620 and a 128 wide texture this gives columns 2, 3 and 4, cut into 300-384,
    // 384-512 and 512-620.
    const double cols = std::floor(x0Tex / tex.width), colEnd = std::ceil(x1Tex / tex.width);
    for (double row = rows; row < rowEnd; ++row) {
        const float cy = static_cast<float>(row * tex.height);
        const float ty0 = std::fmax(cy, y0Tex), ty1 = std::fmin(cy + tex.height, y1Tex);
        for (double col = cols; col < colEnd; ++col) {
            const float cx = static_cast<float>(col * tex.width);
            const float tx0 = std::fmax(cx, x0Tex);
            const float tx1 = std::fmin(cx + tex.width, x1Tex);
            // A span that is empty after clipping can still touch one cell: 40 to 20 gives column
            // 0, and is dropped here.
            if (tx1 <= tx0 || ty1 <= ty0)
                continue;
            // Measured from the cell's own corner, so each piece stays within 0 to 1; a piece
            // starting at 300 in the cell at 256 has u0 = 44 / 128.
            const float u0 = (tx0 - cx) / tex.width, u1 = (tx1 - cx) / tex.width;
            const float v0 = (ty0 - cy) / tex.height, v1 = (ty1 - cy) / tex.height;
            // Texture space grows downwards, the node's space upwards.
            const float x0 = quadOrigin_.x + tx0 - rect_.minX();
            const float x1 = quadOrigin_.x + tx1 - rect_.minX();
            const float y1 = quadOrigin_.y + rect_.size.height - (ty0 - top);
            const float y0 = quadOrigin_.y + rect_.size.height - (ty1 - top);
            const Vertex v[4] = {{toWorld.apply({x0, y0}), color, u0, v1},
                                 {toWorld.apply({x1, y0}), color, u1, v1},
                                 {toWorld.apply({x1, y1}), color, u1, v0},
                                 {toWorld.apply({x0, y1}), color, u0, v0}};
            // A refused quad ends the whole tiling, not just this row.
            if (!queue.addQuad(texture_->handle(), drawnBlend(color), v))
                return;
        }
    }
}

}  // namespace engine
