#pragma once

// Text drawn with a bitmap font: one textured quad per glyph of the font's
// page. The text is laid out when it changes, into storage that is kept, so a
// label whose text keeps about the same length (a countdown, a score) changes
// it without touching the heap.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/resources/BMFont.h"
#include "engine/scene/Node.h"

namespace engine {

class LabelBMFont : public Node {
  public:
    /// Text (UTF-8) in the font of fntFile, found through the asset search
    /// paths. A font that cannot be read logs one line and gives a label that
    /// draws nothing and has no size; it is never null.
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    bool initWithString(const std::string& text, const std::string& fntFile);
    const char* className() const override { return "LabelBMFont"; }

    /// Lays the text out again: glyph metrics are texture pixels, divided by
    /// the content scale factor; kerning applies between neighbours; a code
    /// point the font lacks is skipped as if absent; '\n' starts a new line
    /// (lineHeight lower, lines left-aligned). The content size is the widest
    /// line's advance by the number of lines times the line height (0 x 0 for
    /// no text). Allocates only when the text outgrows the reserved storage.
    void setString(std::string_view text);
    const std::string& getString() const { return text_; }
    /// Makes room for texts of up to glyphs bytes, so later setString calls
    /// do not allocate.
    void reserve(std::size_t glyphs);
    /// False when the font could not be read.
    bool hasFont() const { return font_.get() != nullptr; }
    /// Glyph quads laid out for the current text (skipped and blank glyphs
    /// have none).
    std::size_t quadCount() const { return quads_.size(); }

    /// One quad per glyph in the label's colour and opacity, anchored like any
    /// node (default anchor 0.5, 0.5).
    void draw(RenderQueue& queue, const AffineTransform& toWorld, float opacity) override;

  private:
    struct GlyphQuad {
        Rect rect;  // local points, origin bottom left
        float u0, v0, u1, v1;
    };

    void layout();

    RefPtr<BMFont> font_;
    RefPtr<Texture> texture_;
    std::string text_;
    std::vector<GlyphQuad> quads_;
};

}  // namespace engine
