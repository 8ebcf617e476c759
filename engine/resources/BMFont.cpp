/*
 * Turns bitmap font text into glyph and kerning tables and keeps the loaded fonts by full path.
 * parseBMFont cuts the text into lines for a Reader, which splits them into key and value views,
 * dispatches on the tag and writes checked numbers straight into the caller's BMFontData. The
 * first failure ends the parse and resets that data. The common line has to precede the char
 * lines, since its page size bounds them. BMFont::createWithFile adds file lookup and the page
 * path; BMFontCache spares later requests the parsing.
 */
#include "engine/resources/BMFont.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

namespace {

constexpr std::uint32_t kMaxCodePoint = 0x10FFFF;

using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;

// Counting the carriage return as space keeps it out of the last unquoted value when lines end in
// CR LF.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

/// Splits "tag key=value key="quoted value" ..." into the tag and its pairs.
bool splitLine(std::string_view line, std::string_view& tag, Pairs& pairs, std::string& error) {
    pairs.clear();
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    const std::size_t tagStart = i;
    while (i < line.size() && !isSpace(line[i]))
        ++i;
    tag = line.substr(tagStart, i - tagStart);
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        const std::size_t keyStart = i;
        while (i < line.size() && !isSpace(line[i]) && line[i] != '=')
            ++i;
        const std::string_view key = line.substr(keyStart, i - keyStart);
        // Here i is at the end of the line or on a space, which the next round skips, so the loop
        // still moves forward.
        if (i >= line.size() || line[i] != '=')
            continue;  // a bare word carries nothing we read
        ++i;
        std::size_t valueStart = i;
        // Quotes let a value hold spaces, as in face="My Font"; an unquoted one ends at the first
        // space. There is no escape character, so the next quote closes the value.
        if (i < line.size() && line[i] == '"') {
            valueStart = ++i;
            while (i < line.size() && line[i] != '"')
                ++i;
            if (i >= line.size()) {
                error = "unterminated quote";
                return false;
            }
            pairs.emplace_back(key, line.substr(valueStart, i - valueStart));
            ++i;
        } else {
            while (i < line.size() && !isSpace(line[i]))
                ++i;
            pairs.emplace_back(key, line.substr(valueStart, i - valueStart));
        }
    }
    return true;
}

// With a key written twice on a line, the first one wins.
const std::string_view* find(const Pairs& pairs, std::string_view key) {
    for (const auto& [k, v] : pairs) {
        if (k == key)
            return &v;
    }
    return nullptr;
}

/// Reads the integer under key into out, which must lie in [lo, hi].
bool readInt(const Pairs& pairs, std::string_view key, long long lo, long long hi, int& out,
             std::string& error) {
    const std::string_view* v = find(pairs, key);
    if (!v) {
        error = "missing " + std::string(key);
        return false;
    }
    long long n = 0;
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    // from_chars stops at the first character it cannot use, so comparing end with the value's end
    // refuses 12px. A number too big for long long is reported here too, through ec.
    if (ec != std::errc() || end != v->data() + v->size() || v->empty()) {
        error = std::string(key) + " is not a number";
        return false;
    }
    if (n < lo || n > hi) {
        error = std::string(key) + " out of range";
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

/// Like readInt, but a missing key keeps out as it is.
bool readOptionalInt(const Pairs& pairs, std::string_view key, long long lo, long long hi, int& out,
                     std::string& error) {
    // Only absence is forgiven: a key that is present with a bad value still fails the line.
    return !find(pairs, key) || readInt(pairs, key, lo, hi, out, error);
}

/// Page names are joined to the font's folder, so only plain relative names.
bool validPageName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '/' ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // Compares whole segments between slashes, so a/../b is refused while a..b.png passes. After
    // the last segment start lies one past the size, which ends the loop.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        if (name.substr(start, slash - start) == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

struct Reader {
    BMFontData& font;
    std::string& error;
    bool haveCommon = false;
    bool havePage = false;

    bool common(const Pairs& p) {
        if (haveCommon) {
            error = "second common line";
            return false;
        }
        haveCommon = true;
        // A missing pages key counts as one page. The wide range lets pages=2 through readInt, so
        // it fails below with the message about one page, not as out of range.
        int pages = 1;
        if (!readInt(p, "lineHeight", 0, kMaxBMFontMetric, font.lineHeight, error) ||
            !readOptionalInt(p, "base", -kMaxBMFontMetric, kMaxBMFontMetric, font.base, error) ||
            !readInt(p, "scaleW", 1, kMaxBMFontPageSide, font.pageWidth, error) ||
            !readInt(p, "scaleH", 1, kMaxBMFontPageSide, font.pageHeight, error) ||
            !readOptionalInt(p, "pages", 0, 1 << 20, pages, error)) {
            return false;
        }
        if (pages != 1) {
            error = "only fonts of one page are supported";
            return false;
        }
        return true;
    }

    bool page(const Pairs& p) {
        int id = 0;
        if (!readInt(p, "id", 0, 1 << 20, id, error))
            return false;
        if (id != 0 || havePage) {
            error = "only fonts of one page are supported";
            return false;
        }
        const std::string_view* file = find(p, "file");
        if (!file || !validPageName(*file)) {
            error = "page file missing or not a plain relative name";
            return false;
        }
        havePage = true;
        font.pageFile = std::string(*file);
        return true;
    }

    bool glyph(const Pairs& p) {
        // Until the common line is read the page size is 0, and the ranges below depend on it.
        if (!haveCommon) {
            error = "char before common";
            return false;
        }
        // Checked before the insert, so once the map is full even a repeated id is refused.
        if (font.glyphs.size() >= kMaxBMFontGlyphs) {
            error = "too many chars";
            return false;
        }
        int id = 0, pageId = 0;
        BMFontGlyph g;
        constexpr int m = kMaxBMFontMetric;
        if (!readInt(p, "id", 0, kMaxCodePoint, id, error) ||
            !readInt(p, "x", 0, font.pageWidth, g.x, error) ||
            !readInt(p, "y", 0, font.pageHeight, g.y, error) ||
            !readInt(p, "width", 0, font.pageWidth, g.width, error) ||
            !readInt(p, "height", 0, font.pageHeight, g.height, error) ||
            !readInt(p, "xoffset", -m, m, g.xOffset, error) ||
            !readInt(p, "yoffset", -m, m, g.yOffset, error) ||
            !readInt(p, "xadvance", -m, m, g.xAdvance, error) ||
            !readOptionalInt(p, "page", 0, 0, pageId, error)) {
            return false;
        }
        // Each value fits the page alone, but the sum may not: on a page 256 wide, x=250 with
        // width=6 ends at the edge and passes, while width=10 reaches 260 and fails.
        if (g.x + g.width > font.pageWidth || g.y + g.height > font.pageHeight) {
            error = "char " + std::to_string(id) + " lies outside the page";
            return false;
        }
        // A repeated id replaces the earlier glyph.
        font.glyphs[static_cast<std::uint32_t>(id)] = g;
        return true;
    }

    bool kerning(const Pairs& p) {
        if (font.kerning.size() >= kMaxBMFontKerningPairs) {
            error = "too many kerning pairs";
            return false;
        }
        int first = 0, second = 0, amount = 0;
        if (!readInt(p, "first", 0, kMaxCodePoint, first, error) ||
            !readInt(p, "second", 0, kMaxCodePoint, second, error) ||
            !readInt(p, "amount", -kMaxBMFontMetric, kMaxBMFontMetric, amount, error)) {
            return false;
        }
        // The order of the pair counts: 65, 86 and 86, 65 are separate entries. Neither code point
        // needs a glyph, and a repeated pair takes the last amount.
        font.kerning[BMFontData::kerningKey(static_cast<std::uint32_t>(first),
                                            static_cast<std::uint32_t>(second))] = amount;
        return true;
    }

    bool line(std::string_view text) {
        std::string_view tag;
        Pairs pairs;
        if (!splitLine(text, tag, pairs, error))
            return false;
        // A blank line has an empty tag and is passed over like an unknown one, but an
        // unterminated quote has already failed the line whatever its tag.
        if (tag == "common")
            return common(pairs);
        if (tag == "page")
            return page(pairs);
        if (tag == "char")
            return glyph(pairs);
        if (tag == "kerning")
            return kerning(pairs);
        return true;  // info, chars, kernings and anything newer
    }
};

}  // namespace

bool parseBMFont(std::string_view text, BMFontData& out, std::string& error) {
    out = BMFontData{};
    // The reader writes into out itself, so the failure paths below must reset it to leave nothing
    // half filled.
    Reader reader{out, error};
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a newline makes find return npos, which min turns into the text's
        // size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (++lineNumber > kMaxBMFontLines) {
            error = "more than " + std::to_string(kMaxBMFontLines) + " lines";
            out = BMFontData{};
            return false;
        }
        if (!reader.line(text.substr(start, end - start))) {
            error.insert(0, "line " + std::to_string(lineNumber) + ": ");
            out = BMFontData{};
            return false;
        }
        start = end + 1;
    }
    // These two lines are enough: a font without a single char line is accepted.
    if (!reader.haveCommon || !reader.havePage) {
        error = reader.haveCommon ? "no page line" : "no common line";
        out = BMFontData{};
        return false;
    }
    return true;
}

BMFont* BMFont::createWithFile(const std::string& fntFile) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(fntFile)) {
        log("font \"%s\" not loaded: file not found", fntFile.c_str());
        return nullptr;
    }
    const std::string path = files.fullPathForFilename(fntFile);
    std::string text, error;
    auto* font = new BMFont();
    // When reading fails the parser does not run and error stays empty, which selects the fallback
    // text in the log line.
    if (!files.getContents(path, text) || !parseBMFont(text, font->data_, error)) {
        log("font \"%s\" not loaded: %s", fntFile.c_str(),
            error.empty() ? "cannot be read" : error.c_str());
        font->release();
        return nullptr;
    }
    // Keeps the path through its last slash: /data/a.fnt with page a.png gives /data/a.png.
    // Without a slash, npos + 1 wraps to 0 and the prefix is empty.
    const std::string besideFont = path.substr(0, path.rfind('/') + 1) + font->data_.pageFile;
    font->pagePath_ = files.isFileExist(besideFont) ? besideFont : font->data_.pageFile;
    font->autorelease();
    return font;
}

// The pointer leads into data_, which does not change after loading, so it is valid as long as the
// font lives.
const BMFontGlyph* BMFont::glyph(std::uint32_t codePoint) const {
    auto it = data_.glyphs.find(codePoint);
    return it == data_.glyphs.end() ? nullptr : &it->second;
}

int BMFont::kerning(std::uint32_t first, std::uint32_t second) const {
    if (data_.kerning.empty())
        return 0;
    auto it = data_.kerning.find(BMFontData::kerningKey(first, second));
    return it == data_.kerning.end() ? 0 : it->second;
}

BMFontCache* BMFontCache::getInstance() {
    static BMFontCache* cache = new BMFontCache();
    return cache;
}

BMFont* BMFontCache::fontForFile(const std::string& fntFile) {
    // Keyed by full path: the same name may mean another file once the asset
    // roots change.
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.isFileExist(fntFile) ? files.fullPathForFilename(fntFile) : "";
    // An empty path means the file was not found; the request then goes on to createWithFile,
    // which logs the failure.
    if (auto it = fonts_.find(path); !path.empty() && it != fonts_.end())
        return it->second.get();
    BMFont* font = BMFont::createWithFile(path.empty() ? fntFile : path);
    // Failures are not stored, so the next request tries the file again.
    if (font)
        fonts_[path] = font;
    return font;
}

}  // namespace engine
