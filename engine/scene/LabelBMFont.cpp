/*
 * Turns UTF-8 text into quads in the label's local space and queues them for rendering.
 * initWithString finds the font and its page texture before it calls setString, because layout
 * needs the font's metrics. setString rebuilds the quads and the content size together, so the two
 * always describe the same text. draw only transforms the stored quads and does no text work.
 */
#include "engine/scene/LabelBMFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/RenderQueue.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

// Short texts (counters, captions) never need to grow.
constexpr std::size_t kMinGlyphCapacity = 32;
// Lies above 0x1FFFFF, the largest value four bytes can decode to, so it cannot clash with a
// decoded code point. layout also uses it for "no previous glyph".
constexpr std::uint32_t kInvalidCodePoint = 0xFFFFFFFFu;

/// Decodes the UTF-8 sequence at text[i] and moves i past it; a malformed
/// sequence yields kInvalidCodePoint and skips one byte.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return kInvalidCodePoint;
    }
    // i is already past the lead byte, so a sequence cut off by the end of the text costs one
    // byte.
    if (i + extra > text.size())
        return kInvalidCodePoint;
    // Each continuation byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82 and then
    // 0x20AC. i stays put until all of them have passed, so C3 41 yields one invalid code point
    // and then a normal 'A'.
    for (int k = 0; k < extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return kInvalidCodePoint;
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra;
    return cp;
}

}  // namespace

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    return createInitialized<LabelBMFont>(
        [&](LabelBMFont& label) { return label.initWithString(text, fntFile); });
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile) {
    setAnchorPoint({0.5f, 0.5f});
    reserve(text.size());
    font_ = BMFontCache::getInstance()->fontForFile(fntFile);
    if (font_) {
        TextureCache* textures = TextureCache::getInstance();
        Texture* page = textures->addImage(font_->pagePath());
        // A font whose page image fails to load still draws its quads, with the placeholder
        // texture.
        texture_ = page ? page : textures->placeholder();
    }
    setString(text);
    return true;
}

// A code point takes at least one byte, so a count of bytes is also enough room for the quads.
void LabelBMFont::reserve(std::size_t glyphs) {
    const std::size_t n = std::max(glyphs, kMinGlyphCapacity);
    text_.reserve(n);
    quads_.reserve(n);
}

void LabelBMFont::setString(std::string_view text) {
    text_.assign(text);
    layout();
}

void LabelBMFont::layout() {
    quads_.clear();
    if (!font_ || text_.empty()) {
        setContentSize({0, 0});
        return;
    }
    const BMFontData& data = font_->data();
    // The lower bound keeps the divisions below finite if the content scale is zero.
    const float scale = std::max(getContext().contentScale, 1e-3f);
    // A trailing newline counts as a line too: "a\n" is two lines high.
    const int lines = 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
    const int height = lines * data.lineHeight;
    // Pixels while laying out, so rounding does not add up along a line.
    int penX = 0, lineTop = height, widest = 0;
    std::uint32_t previous = kInvalidCodePoint;
    for (std::size_t i = 0; i < text_.size();) {
        const std::uint32_t cp = nextCodePoint(text_, i);
        if (cp == '\n') {
            widest = std::max(widest, penX);
            penX = 0;
            // Local y grows upwards, so lines step down from the full height: two lines of 40
            // pixels have their tops at 80 and 40.
            lineTop -= data.lineHeight;
            previous = kInvalidCodePoint;
            continue;
        }
        const BMFontGlyph* g = font_->glyph(cp);
        // previous is left alone, so the glyphs on either side of a skipped one are kerned as
        // neighbours.
        if (!g)
            continue;
        if (previous != kInvalidCodePoint)
            penX += font_->kerning(previous, cp);
        previous = cp;
        // A blank glyph such as a space gets no quad but still moves the pen below.
        if (g->width > 0 && g->height > 0) {
            const float x = static_cast<float>(penX + g->xOffset) / scale;
            // With lineTop 40, yOffset 4, height 20 and scale 2, top is 18 and the quad spans y 8
            // to 18.
            const float top = static_cast<float>(lineTop - g->yOffset) / scale;
            const float w = static_cast<float>(g->width) / scale;
            const float h = static_cast<float>(g->height) / scale;
            const auto pw = static_cast<float>(data.pageWidth);
            const auto ph = static_cast<float>(data.pageHeight);
            quads_.push_back({Rect(x, top - h, w, h), g->x / pw, g->y / ph, (g->x + g->width) / pw,
                              (g->y + g->height) / ph});
        }
        penX += g->xAdvance;
    }
    // The last line has no newline after it, so its width is counted here.
    widest = std::max(widest, penX);
    setContentSize({static_cast<float>(widest) / scale, static_cast<float>(height) / scale});
}

void LabelBMFont::draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) {
    if (!texture_ || quads_.empty() || opacity <= 0)
        return;
    const Color3B c = getColor();
    const Color4B color{c.r, c.g, c.b, static_cast<std::uint8_t>(std::lround(opacity * 255.0f))};
    for (const GlyphQuad& q : quads_) {
        const Rect& r = q.rect;
        // v0 is the glyph's upper edge on the page, so it goes with maxY, and v1 with minY.
        const Vertex v[4] = {{toWorld.apply({r.minX(), r.minY()}), color, q.u0, q.v1},
                             {toWorld.apply({r.maxX(), r.minY()}), color, q.u1, q.v1},
                             {toWorld.apply({r.maxX(), r.maxY()}), color, q.u1, q.v0},
                             {toWorld.apply({r.minX(), r.maxY()}), color, q.u0, q.v0}};
        queue.addQuad(texture_->handle(), BlendMode::Alpha, v);
    }
}

}  // namespace engine
