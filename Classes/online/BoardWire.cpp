#include "online/BoardWire.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Utf8.h"
#include "vehicles/UpgradeSpecs.h"

namespace online {

namespace {

using Json = nlohmann::json;

static_assert(std::tuple_size_v<decltype(BoardEntry::upgrades)> == kUpgradeKinds,
              "a board entry holds a level of each upgrade");

// The answers are flat: an object of a list of objects of a list.
constexpr int kMaxDepth = 8;
// More entries than a board is ever asked for.
constexpr std::size_t kMaxEntries = 1000;
// Longest error line shown or logged.
constexpr std::size_t kMaxErrorLength = 160;
constexpr std::size_t kMaxDateLength = 40;
constexpr std::size_t kMaxIdDigits = 19;

// The body as JSON, values nested deeper than kMaxDepth left out (a nesting
// bomb builds nothing), or a discarded value when it is not JSON.
Json parsed(std::string_view body) {
    return Json::parse(
        body.begin(), body.end(),
        [](int depth, Json::parse_event_t, Json&) { return depth <= kMaxDepth; }, false);
}

// A whole number in [least, most], or nothing: reals, texts and numbers past
// either end are not one.
std::optional<long long> wholeNumber(const Json& v, long long least, long long most) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(most))
            return std::nullopt;
        const auto n = static_cast<long long>(u);
        return n >= least ? std::optional(n) : std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        return n >= least && n <= most ? std::optional<long long>(n) : std::nullopt;
    }
    return std::nullopt;
}

bool isControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Characters in text when it is UTF-8 without control characters, else nothing.
std::optional<std::size_t> shownLength(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto [cp, length] = engine::codePointAt(text, i);
        if (length == 0 || isControl(cp))
            return std::nullopt;
        i += length;
    }
    return characters;
}

std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An entry's id: the board sends a number; a text of digits is taken too.
std::optional<std::string> entryId(const Json& v) {
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        if (recordingPath(text))
            return text;
        return std::nullopt;
    }
    const auto n = wholeNumber(v, 1, std::numeric_limits<std::int64_t>::max());
    return n ? std::optional(std::to_string(*n)) : std::nullopt;
}

// One entry of a board, or why not.
std::optional<BoardEntry> readEntry(const Json& e, const std::string& you, std::string& error) {
    if (!e.is_object()) {
        error = "an entry is not an object";
        return std::nullopt;
    }
    BoardEntry entry;
    const auto number = [&](const char* field, long long least, long long most, int& out) {
        const auto it = e.find(field);
        const auto n = it != e.end() ? wholeNumber(*it, least, most) : std::nullopt;
        if (!n) {
            error = std::string("an entry's \"") + field + "\" is " +
                    (it == e.end() ? "missing" : "not a whole number in range");
            return false;
        }
        out = static_cast<int>(*n);
        return true;
    };
    constexpr long long kMost = std::numeric_limits<int>::max();
    if (!number("rank", 1, kMost, entry.rank) || !number("distance", 0, kMost, entry.distance) ||
        !number("spins", 0, kMost, entry.spins) || !number("total", 0, kMost, entry.total))
        return std::nullopt;
    const auto name = e.find("name");
    if (name == e.end() || !name->is_string() ||
        !boardPlayerName(name->get_ref<const std::string&>())) {
        error = "an entry's \"name\" is not a name of 1 to 16 characters";
        return std::nullopt;
    }
    entry.name = *boardPlayerName(name->get_ref<const std::string&>());
    const auto date = e.find("date");
    if (date != e.end()) {
        if (!date->is_string() || date->get_ref<const std::string&>().size() > kMaxDateLength ||
            !shownLength(date->get_ref<const std::string&>())) {
            error = "an entry's \"date\" is not a date";
            return std::nullopt;
        }
        entry.date = date->get<std::string>();
    }
    const auto id = e.find("id");
    const auto idText = id != e.end() ? entryId(*id) : std::nullopt;
    if (!idText) {
        error = "an entry's \"id\" is missing or not a run's";
        return std::nullopt;
    }
    entry.id = *idText;
    // Boards of servers that keep no upgrades leave them out: none then.
    const auto upgrades = e.find("upgrades");
    if (upgrades != e.end() && !upgrades->is_null()) {
        if (!upgrades->is_array() || upgrades->size() != entry.upgrades.size()) {
            error = "an entry's \"upgrades\" is not a list of " +
                    std::to_string(entry.upgrades.size()) + " levels";
            return std::nullopt;
        }
        for (std::size_t k = 0; k < entry.upgrades.size(); ++k) {
            const auto level = wholeNumber((*upgrades)[k], 0, kMaxUpgradeLevel);
            if (!level) {
                error = "an entry's upgrade level is not 0 to " + std::to_string(kMaxUpgradeLevel);
                return std::nullopt;
            }
            entry.upgrades[k] = static_cast<int>(*level);
        }
    }
    entry.you = !you.empty() && folded(entry.name) == you;
    return entry;
}

std::string statusText(long status) {
    return "the board answered HTTP " + std::to_string(status);
}

// The spaces trimmed from both ends of a name.
bool trimmedSpace(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x3000;
}

}  // namespace

std::optional<std::string> boardBase(std::string_view url, std::string& error) {
    std::string lower = folded(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    const std::size_t scheme = lower.starts_with("https://")  ? 8
                               : lower.starts_with("http://") ? 7
                                                              : 0;
    if (scheme == 0) {
        error = "the board's address must start with http:// or https://";
        return std::nullopt;
    }
    for (const char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            error = "the board's address holds a space or a control character";
            return std::nullopt;
        }
    }
    std::string base(url);
    while (base.size() > scheme && base.back() == '/')
        base.pop_back();
    const std::size_t hostEnd = base.find_first_of("/?#", scheme);
    if (hostEnd == scheme || base.size() == scheme) {
        error = "the board's address has no host";
        return std::nullopt;
    }
    if (base.find_first_of("?#") != std::string::npos) {
        error = "the board's address is a folder, without ? or #";
        return std::nullopt;
    }
    return base;
}

std::string boardPath(int vehicle, int world, int limit) {
    return "/api/v1/boards/" + std::to_string(vehicle) + "?world=" + std::to_string(world) +
           "&limit=" + std::to_string(limit);
}

std::optional<std::string> recordingPath(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdDigits ||
        !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return "/api/v1/runs/" + std::string(id) + "/recording";
}

std::optional<std::string> boardPlayerName(std::string_view name, std::string* error) {
    const auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t characters = 0;
    bool begun = false;
    for (std::size_t i = 0; i < name.size();) {
        const auto [cp, length] = engine::codePointAt(name, i);
        if (length == 0)
            return fail("the name is not UTF-8");
        if (!engine::isShownCharacter(cp))
            return fail("the name holds a control or invisible character");
        if (!trimmedSpace(cp)) {
            if (!begun)
                first = i, begun = true;
            end = i + length;
        }
        i += length;
    }
    if (!begun)
        return fail("the name is empty");
    const std::string_view trimmed = name.substr(first, end - first);
    for (std::size_t i = 0; i < trimmed.size(); i += engine::codePointAt(trimmed, i).second)
        ++characters;
    if (characters > kMaxNameLength)
        return fail("the name is longer than " + std::to_string(kMaxNameLength) + " characters");
    return std::string(trimmed);
}

bool isBoardKey(std::string_view key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string encodeBase64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3F] : '=');
    }
    return out;
}

std::string submissionBody(const std::string& name, const std::string& key,
                           const std::vector<std::uint8_t>& recording) {
    const std::string_view bytes(reinterpret_cast<const char*>(recording.data()), recording.size());
    return Json{{"name", name}, {"key", key}, {"recording", encodeBase64(bytes)}}.dump(
        -1, ' ', false, Json::error_handler_t::replace);
}

std::string errorLine(long status, std::string_view body, std::string_view transportError) {
    if (status == 0)
        return transportError.empty() ? "the board does not answer"
                                      : "the board does not answer: " + std::string(transportError);
    const Json answer = parsed(body);
    const auto it = answer.is_object() ? answer.find("error") : answer.end();
    if (!answer.is_object() || it == answer.end() || !it->is_string())
        return statusText(status);
    std::string line;
    for (const char c : it->get_ref<const std::string&>()) {
        if (line.size() >= kMaxErrorLength)
            break;
        line.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
    }
    // Cut whole characters only: a broken one at the end is dropped.
    while (!line.empty() && !shownLength(line))
        line.pop_back();
    return line.empty() ? statusText(status) : statusText(status) + ": " + line;
}

BoardAnswer readBoardAnswer(long status, std::string_view body, std::string_view playerName) {
    BoardAnswer answer;
    if (status != 200) {
        answer.error = errorLine(status, body, "");
        return answer;
    }
    const Json root = parsed(body);
    const auto list = root.is_object() ? root.find("entries") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        answer.error = "the board's answer is not a list of entries";
        return answer;
    }
    if (list->size() > kMaxEntries) {
        answer.error = "the board answered more than " + std::to_string(kMaxEntries) + " entries";
        return answer;
    }
    const auto you = boardPlayerName(playerName);
    const std::string foldedYou = you ? folded(*you) : std::string();
    for (const Json& e : *list) {
        std::string error;
        auto entry = readEntry(e, foldedYou, error);
        if (!entry) {
            answer.error = "the board's answer cannot be read: " + error;
            answer.entries.clear();
            return answer;
        }
        answer.entries.push_back(std::move(*entry));
    }
    answer.ok = true;
    return answer;
}

RunAnswer readRunAnswer(long status, std::string_view body, std::string_view transportError) {
    RunAnswer answer;
    if (status == 200) {
        answer.verdict = RunAnswer::Verdict::Stored;
        const Json root = parsed(body);
        std::optional<long long> total, rank;
        if (root.is_object()) {
            const auto field = [&](const char* name) {
                const auto it = root.find(name);
                return it != root.end() ? wholeNumber(*it, 0, std::numeric_limits<int>::max())
                                        : std::nullopt;
            };
            total = field("total");
            rank = field("rank");
        }
        answer.text = total && rank ? "the board counts " + std::to_string(*total) +
                                          " points, rank " + std::to_string(*rank)
                                    : "the board took the run";
        return answer;
    }
    answer.text = errorLine(status, body, transportError);
    const bool later = status == 0 || status >= 500 || status == 408 || status == 429;
    answer.verdict = later || status < 400 ? RunAnswer::Verdict::TryLater
                     : status == 409       ? RunAnswer::Verdict::NameTaken
                                           : RunAnswer::Verdict::Refused;
    return answer;
}

}  // namespace online
