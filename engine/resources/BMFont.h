#pragma once

// Bitmap fonts in the widespread text ".fnt" layout: lines of "tag key=value"
// pairs (info, common, page, chars, char, kerning), one page. Every number is
// checked, because a font file is outside data: a glyph must lie inside the
// page, ids must be Unicode code points, and the counts are bounded.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

/// One glyph, all numbers in texture pixels as the file gives them.
struct BMFontGlyph {
    int x = 0, y = 0;           // top-left corner in the page, y downwards
    int width = 0, height = 0;  // size in the page
    int xOffset = 0;            // from the pen to the glyph's left edge
    int yOffset = 0;            // from the line's top to the glyph's top edge
    int xAdvance = 0;           // pen movement after the glyph
};

/// What a font file says, once checked.
struct BMFontData {
    int lineHeight = 0;
    int base = 0;
    int pageWidth = 0;  // "scaleW"
    int pageHeight = 0;
    std::string pageFile;  // as written, relative to the font's folder
    std::unordered_map<std::uint32_t, BMFontGlyph> glyphs;
    /// Pen adjustment in pixels between two glyphs, keyed by kerningKey().
    std::unordered_map<std::uint64_t, int> kerning;

    static constexpr std::uint64_t kerningKey(std::uint32_t first, std::uint32_t second) {
        return (static_cast<std::uint64_t>(first) << 32) | second;
    }
};

/// Bounds of the reader.
inline constexpr std::size_t kMaxBMFontLines = 200000;
inline constexpr std::size_t kMaxBMFontGlyphs = 65536;
inline constexpr std::size_t kMaxBMFontKerningPairs = 65536;
/// Largest page side and largest offset, advance or line height, in pixels.
inline constexpr int kMaxBMFontPageSide = 8192;
inline constexpr int kMaxBMFontMetric = 4096;

/// Reads a font from its text. False, with the reason and line number in error
/// and out left empty, when anything is missing or out of range; unknown tags
/// and keys are ignored. Never throws.
bool parseBMFont(std::string_view text, BMFontData& out, std::string& error);

/// A font read from a file: its data and the path under which the texture
/// cache finds its page.
class BMFont : public Ref {
  public:
    /// The font file found through the asset search paths; null, with one log
    /// line naming the file and the reason, when it cannot be found or read.
    static BMFont* createWithFile(const std::string& fntFile);

    const BMFontData& data() const { return data_; }
    /// The page picture: next to the font file when it exists there, else the
    /// page name as written, to be found through the search paths.
    const std::string& pagePath() const { return pagePath_; }
    /// The glyph of a code point, or null when the font has none.
    const BMFontGlyph* glyph(std::uint32_t codePoint) const;
    /// Kerning between two code points in pixels (0 when none).
    int kerning(std::uint32_t first, std::uint32_t second) const;

  private:
    BMFont() = default;

    BMFontData data_;
    std::string pagePath_;
};

/// Fonts by file name, read once. Holds no texture, so it may outlive the
/// render device.
class BMFontCache {
  public:
    static BMFontCache* getInstance();

    /// The cached font, reading it on first use; null (logged by
    /// BMFont::createWithFile each time) when it cannot be read.
    BMFont* fontForFile(const std::string& fntFile);
    void removeAll() { fonts_.clear(); }

  private:
    BMFontCache() = default;

    std::map<std::string, RefPtr<BMFont>> fonts_;
};

}  // namespace engine
