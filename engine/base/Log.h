#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// How much a line matters, least first.
enum class LogLevel { Debug, Info, Warning, Error };

/// Writes one formatted line at warning level, the common case of this game's
/// log: something is off and the game goes on (a file not found, a value
/// refused). Lines go to standard error (logcat on Android) from the terminal's
/// level up, and to the log file from info up.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// The same at error level, "Error: <line>": for bad input the game goes on
/// without (a file it cannot use, a value out of range), where softAssert is
/// for faults in the code.
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// A line at info level: what the player may look up later (a screenshot
/// written, the renderer chosen), kept in the log file.
void logInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// A line at debug level: detail for a developer (the services set up at
/// start), shown only on a verbose terminal.
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// The lowest level printed on standard error: Warning until set (--verbose
/// sets Debug, --quiet Error).
void setTerminalLogLevel(LogLevel lowest);

/// Largest size of the log file (bytes) before it is rotated.
inline constexpr std::size_t kLogFileLimit = 1u << 20;
/// Appends every line from info up to the file at path as well, each with its
/// time and level. A file that reaches kLogFileLimit (now or later) becomes
/// "<path>.1", replacing the one before, and a new file starts: the two
/// together never hold much more than twice the limit. The file is made
/// readable by its owner only; a link at path is not followed. False, with a
/// warning, when it cannot be opened: the game goes on without it. Replaces a
/// file opened before.
bool openLogFile(const std::string& path);
/// Stops writing the log file.
void closeLogFile();

/// From now on every logged line shows "***" in place of text (a key, a
/// secret), on the terminal, in the log file and to the sink. Texts shorter
/// than kShortestHidden characters are too common to hide and are ignored.
void hideInLog(const std::string& text);
inline constexpr std::size_t kShortestHidden = 4;

/// Groups the log lines of one frame while it lives (the director opens one
/// around every frame; scopes nest, the outermost counts): a line logged again
/// within it is not printed again but counted, and when the scope ends each
/// such line is printed once more as "<line> (repeated N more times in this
/// frame)". A flood of one message cannot stall the frame that makes it.
class LogFrame {
  public:
    LogFrame();
    ~LogFrame();
    LogFrame(const LogFrame&) = delete;
    LogFrame& operator=(const LogFrame&) = delete;
};

/// Logs "Assert failed: <message>" when cond is false and carries on.
void softAssert(bool cond, const char* message);
/// How many soft assertions have failed in this process, so that the tests
/// can see every one, also where nobody reads the log.
std::uint64_t softAssertFailures();

/// Receives every logged line of every level (without its newline) while
/// installed; tests use it to check messages. Pass an empty function to remove it.
using LogSink = std::function<void(const std::string&)>;
void setLogSink(LogSink sink);

/// Collects log lines for the lifetime of the object (for tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    std::size_t count(const std::string& fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace engine
