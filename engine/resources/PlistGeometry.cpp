/*
 * Reads brace-and-comma geometry texts with a small forward-only cursor. The point and rectangle
 * readers chain the cursor's steps with && so that the first mismatch stops the parse, and require
 * atEnd() before they use the numbers. A size is read as a point and relabelled.
 */
#include "engine/resources/PlistGeometry.h"

#include <algorithm>

#include "engine/resources/NumberText.h"

namespace engine {

namespace {

class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool expect(char c) {
        skipSpaces();
        if (pos_ >= text_.size() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    // A number runs up to the next structural character; parseFloat judges it.
    bool number(float& out) {
        // Stops at the separator without consuming it, so the following expect() checks it. In
        // "{1, 2.5}" the second token is " 2.5", whose space parseFloat trims; with no separator
        // left the token runs to the end of the text.
        const std::size_t end = std::min(text_.find_first_of("{},", pos_), text_.size());
        const std::string_view token = text_.substr(pos_, end - pos_);
        pos_ = end;
        return parseFloat(token, out);
    }

    // a may already be written when a later step fails, so callers read into locals and discard
    // them on false.
    bool pair(float& a, float& b) {
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }

    bool atEnd() {
        skipSpaces();
        return pos_ == text_.size();
    }

  private:
    void skipSpaces() {
        while (pos_ < text_.size() &&
               std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos) {
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

Vec2 pointFromString(std::string_view text) {
    Cursor c(text);
    float x = 0, y = 0;
    if (c.pair(x, y) && c.atEnd())
        return {x, y};
    return {};
}

Size sizeFromString(std::string_view text) {
    const Vec2 p = pointFromString(text);
    return {p.x, p.y};
}

Rect rectFromString(std::string_view text) {
    Cursor c(text);
    float x = 0, y = 0, w = 0, h = 0;
    if (c.expect('{') && c.pair(x, y) && c.expect(',') && c.pair(w, h) && c.expect('}') &&
        c.atEnd()) {
        return {x, y, w, h};
    }
    return {};
}

}  // namespace engine
