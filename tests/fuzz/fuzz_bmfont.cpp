// Any bytes given to the bitmap-font reader: no crash, no sanitizer report, and
// whatever it accepts keeps every promise the label relies on (glyphs inside
// the page, numbers and counts within their bounds, one plain page name).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/resources/BMFont.h"

namespace {

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

bool withinMetric(int v) {
    return v >= -engine::kMaxBMFontMetric && v <= engine::kMaxBMFontMetric;
}

bool plainRelative(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return false;
    const std::string padded = "/" + name + "/";
    return padded.find("/../") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::BMFontData font;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!engine::parseBMFont(text, font, error)) {
        check(!error.empty() && font.glyphs.empty() && font.pageFile.empty());
        return 0;
    }
    check(font.pageWidth >= 1 && font.pageWidth <= engine::kMaxBMFontPageSide);
    check(font.pageHeight >= 1 && font.pageHeight <= engine::kMaxBMFontPageSide);
    check(font.lineHeight >= 0 && withinMetric(font.lineHeight));
    check(plainRelative(font.pageFile));
    check(font.glyphs.size() <= engine::kMaxBMFontGlyphs);
    check(font.kerning.size() <= engine::kMaxBMFontKerningPairs);
    for (const auto& [id, g] : font.glyphs) {
        check(id <= 0x10FFFF);
        check(g.x >= 0 && g.y >= 0 && g.width >= 0 && g.height >= 0);
        check(g.x + g.width <= font.pageWidth && g.y + g.height <= font.pageHeight);
        check(withinMetric(g.xOffset) && withinMetric(g.yOffset) && withinMetric(g.xAdvance));
    }
    for (const auto& [key, amount] : font.kerning)
        check(withinMetric(amount) && (key >> 32) <= 0x10FFFF && (key & 0xFFFFFFFFu) <= 0x10FFFF);
    return 0;
}
