#include "Request.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "online/BoardWire.h"

namespace board {

namespace {

using Json = nlohmann::json;

// The fields the board reads; the rest are read past.
enum class Field { Name, Key, Recording, Other };

Field fieldNamed(const std::string& key) {
    if (key == "name")
        return Field::Name;
    if (key == "key")
        return Field::Key;
    if (key == "recording")
        return Field::Recording;
    return Field::Other;
}

// nlohmann's parser with a reader of its events: a depth limit (a nesting bomb
// stops at the first level too many, before anything is built) and the three
// fields taken as strings from the top object.
class SubmissionEvents {
  public:
    bool null() { return scalar("null"); }
    bool boolean(bool) { return scalar("a boolean"); }
    bool number_integer(Json::number_integer_t) { return scalar("a number"); }
    bool number_unsigned(Json::number_unsigned_t) { return scalar("a number"); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return scalar("a number"); }
    bool binary(Json::binary_t&) { return scalar("binary"); }
    bool string(Json::string_t& value) {
        if (depth_ == 0)
            return fail("the body must be a JSON object");
        if (depth_ == 1) {
            std::string* slot = slotFor(field_);
            if (slot) {
                if (seen(field_))
                    return fail(quotedName(field_) + " is given twice");
                markSeen(field_);
                *slot = std::move(value);
            }
        }
        return true;
    }
    bool start_object(std::size_t) { return open(); }
    bool end_object() {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) {
        if (depth_ == 0)
            return fail("the body must be a JSON object");
        return open();
    }
    bool end_array() {
        --depth_;
        return true;
    }
    bool key(Json::string_t& key) {
        if (depth_ == 1)
            field_ = fieldNamed(key);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) {
        if (error_.empty())
            error_ = "the body is not valid JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

    const std::string& error() const { return error_; }
    bool has(Field f) const { return seen(f); }
    std::string nameText, keyText, recordingText;

  private:
    bool open() {
        if (depth_ == 1 && field_ != Field::Other)
            return fail(quotedName(field_) + " must be a string");
        if (++depth_ > kMaxJsonDepth)
            return fail("the body is nested deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels");
        return true;
    }
    bool scalar(const char* what) {
        if (depth_ == 0)
            return fail("the body must be a JSON object");
        if (depth_ == 1 && field_ != Field::Other)
            return fail(quotedName(field_) + " must be a string, not " + what);
        return true;
    }
    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }
    std::string* slotFor(Field f) {
        switch (f) {
            case Field::Name:
                return &nameText;
            case Field::Key:
                return &keyText;
            case Field::Recording:
                return &recordingText;
            case Field::Other:
                break;
        }
        return nullptr;
    }
    static std::string quotedName(Field f) {
        switch (f) {
            case Field::Name:
                return "\"name\"";
            case Field::Key:
                return "\"key\"";
            case Field::Recording:
                return "\"recording\"";
            case Field::Other:
                break;
        }
        return "";
    }
    bool seen(Field f) const { return seen_[static_cast<std::size_t>(f)]; }
    void markSeen(Field f) { seen_[static_cast<std::size_t>(f)] = true; }

    int depth_ = 0;
    Field field_ = Field::Other;
    std::array<bool, 4> seen_{};
    std::string error_;
};

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

bool readSubmission(std::string_view body, Submission& out, std::string& error) {
    SubmissionEvents events;
    if (!Json::sax_parse(body, &events)) {
        error = events.error().empty() ? "the body is not valid JSON" : events.error();
        return false;
    }
    for (const auto& [field, label] : {std::pair{Field::Name, "name"}, std::pair{Field::Key, "key"},
                                       std::pair{Field::Recording, "recording"}}) {
        if (!events.has(field)) {
            error = std::string("the body has no \"") + label + "\"";
            return false;
        }
    }
    const auto name = boardName(events.nameText, error);
    if (!name)
        return false;
    const auto key = playerKey(events.keyText);
    if (!key) {
        error = "the key must be " + std::to_string(kKeyDigits) + " hex digits";
        return false;
    }
    // The recording's own reader bounds it too; this is its largest file.
    constexpr std::size_t kMaxRecordingBytes = std::size_t{1} << 20;
    auto recording = decodeBase64(events.recordingText, kMaxRecordingBytes);
    if (!recording) {
        error = "the recording must be base64 of a .vrun file of at most 1 MiB";
        return false;
    }
    out = Submission{*name, *key, std::move(*recording)};
    return true;
}

std::optional<std::string> boardName(std::string_view name, std::string& error) {
    return online::boardPlayerName(name, &error);
}

std::string foldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::optional<std::string> playerKey(std::string_view key) {
    if (key.size() != kKeyDigits)
        return std::nullopt;
    std::string lower(key);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
        else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    return lower;
}

std::optional<std::string> decodeBase64(std::string_view text, std::size_t maxBytes) {
    if (text.size() % 4 != 0 || text.size() / 4 * 3 > maxBytes + 2)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const int pad =
            last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int v = k >= 4 - static_cast<std::size_t>(pad) ? 0 : base64Value(text[i + k]);
            if (v < 0)
                return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(v);
        }
        // The bits under the padding are zero in the one encoding of the bytes.
        if ((pad == 1 && (group & 0xFF) != 0) || (pad == 2 && (group & 0xFFFF) != 0))
            return std::nullopt;
        out.push_back(static_cast<char>(group >> 16));
        if (pad < 2)
            out.push_back(static_cast<char>((group >> 8) & 0xFF));
        if (pad < 1)
            out.push_back(static_cast<char>(group & 0xFF));
    }
    if (out.size() > maxBytes)
        return std::nullopt;
    return out;
}

std::string encodeBase64(std::string_view bytes) {
    return online::encodeBase64(bytes);
}

}  // namespace board
