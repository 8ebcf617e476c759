#pragma once

// What goes over the wire to the world board and comes back: its addresses,
// the submission's body and the readers of its answers. Every answer is
// outside input: a reader turns anything off (not JSON, wrong types, numbers
// out of range, missing fields) into a failed answer with a one-line error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "online/BoardClient.h"

namespace online {

/// The board's address without its trailing slashes when it is an http:// or
/// https:// address with a host; else nothing, with the reason in error.
std::optional<std::string> boardBase(std::string_view url, std::string& error);

/// GET of a board, of the recording of an entry, POST of a run.
std::string boardPath(int vehicle, int world, int limit);
/// Nothing for an id that is not an entry's (1 to 19 digits).
std::optional<std::string> recordingPath(std::string_view id);
inline constexpr const char* kRunsPath = "/api/v1/runs";

/// Whether key is 32 lowercase hex digits.
bool isBoardKey(std::string_view key);

/// The POST body of a run: the name, the key and the recording in base64.
std::string submissionBody(const std::string& name, const std::string& key,
                           const std::vector<std::uint8_t>& recording);
/// Strict base64 with padding (RFC 4648), as the board reads it.
std::string encodeBase64(std::string_view bytes);

/// The answer to a board's GET: its status and body. `you` is set on entries
/// named playerName (letters in any case, as the board tells names apart).
BoardAnswer readBoardAnswer(long status, std::string_view body, std::string_view playerName);

/// What the board said of a run it was sent.
struct RunAnswer {
    enum class Verdict {
        Stored,     // 200: on the board (or not better than the player's entry)
        Refused,    // 4xx: it will never be taken; sending it again is pointless
        NameTaken,  // 409: another player has the name; kept until the name changes
        TryLater,   // no answer, 5xx, 408 or 429: it stays queued
    };
    Verdict verdict = Verdict::TryLater;
    /// One line: the board's figures and rank, or why not.
    std::string text;
};
/// status 0 is no answer at all; transportError then says why.
RunAnswer readRunAnswer(long status, std::string_view body, std::string_view transportError);

/// One printable line of the board's "error" in body, or of the status.
std::string errorLine(long status, std::string_view body, std::string_view transportError);

}  // namespace online
