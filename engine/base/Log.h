#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Writes one formatted line to standard error (logcat on Android).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// The same at error level, "Error: <line>": for bad input the game goes on
/// without (a file it cannot use, a value out of range), where softAssert is
/// for faults in the code.
void logError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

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

/// Receives every logged line (without its newline) while installed; tests use
/// it to check messages. Pass an empty function to remove it.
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
