#pragma once

// The game's client of the world board: the only code that speaks to the
// board. Answers come back on the main thread in a later frame; what is sent
// goes through the engine's HTTP worker, so nothing waits on the network.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace online {

struct BoardEntry {
    int rank = 0;
    std::string name;
    int distance = 0;
    int spins = 0;
    int total = 0;
    std::string date;
    std::string id;
    std::array<int, 4> upgrades{};
    bool you = false;
};
struct BoardAnswer {
    bool ok = false;
    std::string error;
    std::vector<BoardEntry> entries;
};
struct RecordingAnswer {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> bytes;
};

/// Whether the board has a usable address (the launch's or the setting's).
bool boardAddressKnown();
/// Whether the player turned the board on and it has an address.
bool boardEnabled();
/// Main thread. done is called in a later frame on the main thread, never inside the call,
/// and never after cancel(ticket) (a screen cancels its tickets when it leaves).
using Ticket = std::uint64_t;
Ticket fetchBoard(int vehicle, int world, int limit, std::function<void(const BoardAnswer&)> done);
Ticket fetchRecording(const std::string& id, std::function<void(const RecordingAnswer&)> done);
void cancel(Ticket ticket);
/// A new best run: its recording goes into the on-disk queue (data folder "board-queue/"),
/// sent on the HTTP worker when the board is on, retried with back-off; nothing waits.
void submitRun(const std::vector<std::uint8_t>& recording);
/// Sends what is queued (start-up, and when the board is turned on).
void flushQueue();

/// Names of at most this many characters (code points) are the board's.
inline constexpr std::size_t kMaxNameLength = 16;
/// The player's name trimmed of spaces (also no-break and ideographic ones),
/// or nothing, with the reason in *error, when it is empty, longer than
/// kMaxNameLength, not UTF-8, or holds a control or invisible character. The
/// board takes the names this takes.
std::optional<std::string> boardPlayerName(std::string_view name, std::string* error = nullptr);
/// Stores the player's name ("boardName", trimmed) and sends what waited for
/// it; false, with the reason in *error and nothing stored, for a name the
/// board would refuse.
bool setBoardName(std::string_view name, std::string* error = nullptr);
/// Turns the board on or off ("boardOnline"); turned on, what is queued goes.
void setBoardOnline(bool online);

/// The runs waiting in the queue, and what became of the last one sent.
struct QueueState {
    std::size_t waiting = 0;
    /// A run is out, its answer awaited.
    bool sending = false;
    /// The queue waits for a retry, retryDelay seconds after the last failure.
    bool retryPending = false;
    int retryDelay = 0;
    /// The board's or the network's one-line answer to the last run sent.
    std::string lastAnswer;
    /// The board gave the player's name to another player: the runs wait
    /// until the player picks another name.
    bool nameTaken = false;
};
QueueState queueState();

/// The board's address for this launch instead of the setting (--board-url).
void overrideBoardUrl(std::optional<std::string> url);
/// The address in use: the launch's, else the setting's; "" for none.
std::string boardUrl();

/// Forgets the tickets, the run out and the retry, as at start-up (for tests:
/// what comes back for them afterwards is dropped).
void resetBoardClient();

}  // namespace online
