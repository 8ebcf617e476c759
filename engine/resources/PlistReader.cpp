#include "engine/resources/PlistReader.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/NumberText.h"
#include "engine/resources/SAXParser.h"

namespace engine {

namespace {

// The order must match kTagNames, since lookUpTag casts an index to a Tag and tagText does the
// reverse. The static_assert compares only the counts, and it relies on Data being the last tag.
enum class Tag { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data };

// Indexed by Tag.
constexpr std::string_view kTagNames[] = {"plist", "dict", "array", "key",  "string", "integer",
                                          "real",  "true", "false", "date", "data"};
static_assert(std::size(kTagNames) == static_cast<std::size_t>(Tag::Data) + 1);

bool lookUpTag(std::string_view name, Tag& tag) {
    for (std::size_t i = 0; i < std::size(kTagNames); ++i) {
        if (kTagNames[i] == name) {
            tag = static_cast<Tag>(i);
            return true;
        }
    }
    return false;
}

std::string tagText(Tag tag) {
    std::string text = "<";
    text += kTagNames[static_cast<std::size_t>(tag)];
    text += '>';
    return text;
}

// These elements are leaves: placementProblem rejects a child inside them, so the builder's single
// text_ buffer is enough.
bool holdsText(Tag tag) {
    return tag == Tag::Key || tag == Tag::String || tag == Tag::Integer || tag == Tag::Real ||
           tag == Tag::Date || tag == Tag::Data;
}

bool isBlank(const char* text, int len) {
    for (int i = 0; i < len; ++i) {
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            return false;
    }
    return true;
}

std::string withoutSpaces(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            out += c;
    }
    return out;
}

// One open element. Containers collect their children here until they close.
struct Frame {
    explicit Frame(Tag t) : tag(t) {}

    Tag tag;
    ValueArray array;
    ValueDict dict;
    std::string key;
    bool hasKey = false;    // a dict's <key> waiting for its value
    bool hasValue = false;  // <plist> already holds its one value
};

// Builds the Value tree from the parse events. A frame stays on stack_ from an element's start to
// its end, so stack_.back() is the innermost open element. Use one builder per document: nothing
// resets done_ or error_.
class PlistBuilder final : public SAXDelegator {
  public:
    explicit PlistBuilder(SAXParser& parser) : parser_(parser) {}

    void startElement(const char* name, const char**) override {
        // expat can still deliver events after XML_StopParser, such as the end of an empty
        // element. Ignoring them keeps the first error and avoids popping a frame that was never
        // pushed.
        if (!error_.empty())
            return;
        Tag tag{};
        if (!lookUpTag(name, tag))
            return fail("unknown element <" + std::string(name) + ">");
        if (stack_.size() >= kMaxPlistDepth)
            return fail("nested deeper than " + std::to_string(kMaxPlistDepth) + " levels");
        if (std::string problem = placementProblem(tag); !problem.empty())
            return fail(problem);
        stack_.emplace_back(tag);
        text_.clear();
    }

    void endElement(const char*) override {
        if (!error_.empty())
            return;
        // The frame leaves the stack first so that stack_.back() is the parent for the key
        // assignment and for attach(). The stack cannot be empty here, because expat reports only
        // matching ends and each start without an error pushed a frame.
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        if (frame.tag == Tag::Key) {
            // placementProblem lets a <key> open only in a <dict> with no key pending, so the
            // parent is a dict and no waiting key is overwritten.
            stack_.back().key = std::move(text_);
            stack_.back().hasKey = true;
        } else if (frame.tag == Tag::Plist) {
            if (!frame.hasValue)
                return fail("<plist> holds no value");
            done_ = true;
        } else if (frame.tag == Tag::Dict && frame.hasKey) {
            return fail("<key> '" + frame.key + "' has no value");
        } else {
            attach(finishValue(frame));
        }
        // Moving text_ out leaves its content unspecified, so it is cleared before the next
        // element appends to it.
        text_.clear();
    }

    void textHandler(const char* text, int len) override {
        if (!error_.empty() || stack_.empty())
            return;
        const Tag tag = stack_.back().tag;
        if (holdsText(tag)) {
            text_.append(text, static_cast<std::size_t>(len));
        } else if (!isBlank(text, len)) {
            fail("text inside " + tagText(tag));
        }
    }

    // Call once, after the parse, since it moves root_ out. error_ is tested first because an
    // aborted parse also arrives as not parsed; for malformed XML SAXParser has already logged, so
    // null is returned without another line.
    Value result(bool parsed, std::string_view origin) {
        const int n = static_cast<int>(origin.size());
        if (!error_.empty()) {
            log("%.*s: not a valid plist (line %lu): %s", n, origin.data(), errorLine_,
                error_.c_str());
            return {};
        }
        if (!parsed || !done_)
            return {};
        if (badNumbers_ > 0) {
            log("%.*s: %zu numbers are not finite decimal numbers and read as 0", n, origin.data(),
                badNumbers_);
        }
        return std::move(root_);
    }

  private:
    // Returns why tag may not open at this point, or an empty string when it may. It runs before
    // the new frame is pushed, so stack_.back() is the future parent.
    std::string placementProblem(Tag tag) const {
        if (stack_.empty()) {
            return tag == Tag::Plist ? "" : "the root element is " + tagText(tag) + ", not <plist>";
        }
        const Frame& parent = stack_.back();
        if (tag == Tag::Plist)
            return "<plist> inside " + tagText(parent.tag);
        switch (parent.tag) {
            case Tag::Plist:
                if (parent.hasValue)
                    return "<plist> holds more than one value";
                return tag == Tag::Key ? "<key> outside a <dict>" : "";
            case Tag::Dict:
                // Keys and values must alternate: a key needs hasKey false, a value needs it true.
                // endElement sets the flag and attach() clears it.
                if (tag == Tag::Key)
                    return parent.hasKey ? "<key> after a <key>" : "";
                return parent.hasKey ? "" : tagText(tag) + " in a <dict> without a <key>";
            case Tag::Array:
                return tag == Tag::Key ? "<key> outside a <dict>" : "";
            default:
                return tagText(tag) + " inside " + tagText(parent.tag);
        }
    }

    Value finishValue(Frame& frame) {
        switch (frame.tag) {
            case Tag::Dict:
                return Value(std::move(frame.dict));
            case Tag::Array:
                return Value(std::move(frame.array));
            case Tag::String:
                return Value(std::move(text_));
            case Tag::Date:
                return Value(std::string(trimSpaces(text_)));
            case Tag::Data:
                return Value(withoutSpaces(text_));
            case Tag::True:
                return Value(true);
            case Tag::False:
                return Value(false);
            case Tag::Integer: {
                std::int64_t i = 0;
                // A failed parse leaves i at 0 and the negated bool adds 1 to the count, so an
                // <integer> holding "1.5" reads as 0 and raises badNumbers_ by one.
                badNumbers_ += !parseInt64(text_, i);
                return Value(i);
            }
            default: {  // Tag::Real
                double d = 0;
                badNumbers_ += !parseDouble(text_, d);
                return Value(d);
            }
        }
    }

    void attach(Value v) {
        Frame& parent = stack_.back();
        if (parent.tag == Tag::Plist) {
            root_ = std::move(v);
            parent.hasValue = true;
        } else if (parent.tag == Tag::Dict) {
            // Files we write have sorted keys; the hint makes those inserts cheap.
            parent.dict.insert_or_assign(parent.dict.end(), std::move(parent.key), std::move(v));
            // The next child must be a <key> again. If the key was a repeat, its new value has
            // just replaced the earlier one.
            parent.hasKey = false;
        } else {
            parent.array.push_back(std::move(v));
        }
    }

    // Call it only from a parse callback, while currentLine() has a line to report. reason must
    // not be empty, since a non-empty error_ is what marks the failure.
    void fail(std::string reason) {
        error_ = std::move(reason);
        errorLine_ = parser_.currentLine();
        parser_.abort();
    }

    SAXParser& parser_;
    std::vector<Frame> stack_;
    std::string text_;
    Value root_;
    bool done_ = false;
    std::string error_;
    unsigned long errorLine_ = 0;
    std::size_t badNumbers_ = 0;
};

bool isXmlChar(char32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Working byte by byte suits UTF-8, because the bytes of a multi-byte sequence are all 0x80 or
// above and cannot match an ASCII character.
void appendEscaped(std::string_view text, std::string& out) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':  // a raw one would be read back as a line feed
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
}

bool appendText(std::string_view tag, std::string_view text, std::size_t indent, std::string& out) {
    if (!isPlistText(text))
        return false;
    out.append(indent, '\t');
    out += '<';
    out += tag;
    out += '>';
    appendEscaped(text, out);
    out += "</";
    out += tag;
    out += ">\n";
    return true;
}

// level: depth of the value's element counting <plist> as 1.
bool appendValue(const Value& v, std::size_t level, std::string& out) {
    // This check also bounds the recursion, because each nested container passes level + 1.
    if (level > kMaxPlistDepth)
        return false;
    // The root value comes in at level 2, so it gets no tabs and each nesting step adds one.
    const std::size_t indent = level - 2;
    switch (v.type()) {
        case Value::Type::Null:
            return false;
        case Value::Type::Bool:
            out.append(indent, '\t');
            out += v.asBool() ? "<true/>\n" : "<false/>\n";
            return true;
        case Value::Type::Integer:
            return appendText("integer", v.asString(), indent, out);
        case Value::Type::Real: {
            // The text, not asDouble(), which would hide a NaN as 0.
            const std::string text = v.asString();
            double d = 0;
            return parseDouble(text, d) && appendText("real", text, indent, out);
        }
        case Value::Type::String:
            return appendText("string", v.asString(), indent, out);
        case Value::Type::Array:
            out.append(indent, '\t');
            out += "<array>\n";
            for (const Value& e : v.asArray()) {
                if (!appendValue(e, level + 1, out))
                    return false;
            }
            out.append(indent, '\t');
            out += "</array>\n";
            return true;
        case Value::Type::Dict:
            out.append(indent, '\t');
            out += "<dict>\n";
            for (const auto& [key, e] : v.asDict()) {
                if (!appendText("key", key, indent + 1, out) || !appendValue(e, level + 1, out)) {
                    return false;
                }
            }
            out.append(indent, '\t');
            out += "</dict>\n";
            return true;
    }
    return false;
}

}  // namespace

Value parsePlist(const char* data, std::size_t size, std::string_view origin) {
    SAXParser parser;
    PlistBuilder builder(parser);
    parser.setDelegator(&builder);
    const bool parsed = parser.parse(data, size, origin);
    return builder.result(parsed, origin);
}

Value readPlistFile(const std::string& fullPath) {
    std::string bytes;
    if (!FileUtils::getInstance().getContents(fullPath, bytes))
        return {};
    return parsePlist(bytes.data(), bytes.size(), fullPath);
}

bool isPlistText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [cp, length] = codePointAt(text, i);
        if (length == 0 || !isXmlChar(cp))
            return false;
        i += length;
    }
    return true;
}

bool plistToXml(const Value& value, std::string& out) {
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    if (!appendValue(value, 2, out))
        return false;
    out += "</plist>\n";
    return true;
}

bool writePlistFile(const Value& value, const std::string& fullPath, std::string* error,
                    FileAccess access) {
    std::string xml;
    if (!plistToXml(value, xml)) {
        const std::string why =
            "plist: cannot write '" + fullPath + "': the value holds what a plist cannot store";
        if (error)
            *error = why;
        else
            log("%s", why.c_str());
        return false;
    }
    return writeFileAtomically(fullPath, xml, error, access);
}

}  // namespace engine
