/*
 * Formats each message into a fixed buffer, then writes it to standard error and to the installed
 * sink. While a LogFrame is open, a shared table of lines holds back repeats, and the outermost
 * scope reports their counts as it ends. One mutex guards the table and the printing of messages;
 * a failed soft assertion takes the same path after raising an atomic counter.
 */
#include "engine/base/Log.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

constexpr std::size_t kLineSize = 1024;

// Function-local, so it is constructed on first use, even by a log call made during static
// initialisation.
LogSink& sink() {
    static LogSink s;
    return s;
}

// Callers hold the FrameLines mutex, which is not recursive, so a sink must not log.
void emit(const char* line) {
    std::fprintf(stderr, "%s\n", line);
    if (sink())
        sink()(line);
}

// The distinct lines of the frame being run and how often each came again. A
// frame with more distinct lines than this prints the rest as they come.
struct FrameLines {
    struct Line {
        std::array<char, kLineSize> text;
        int repeats;
    };
    std::mutex mutex;
    int depth = 0;
    std::array<Line, 32> lines;
    std::size_t count = 0;

    // True when line was already printed in this frame (it is then counted).
    bool isRepeat(const char* line) {
        for (std::size_t i = 0; i < count; ++i) {
            if (std::strcmp(lines[i].text.data(), line) == 0) {
                ++lines[i].repeats;
                return true;
            }
        }
        // When all 32 slots are taken, a new line is not remembered and each occurrence prints.
        if (count < lines.size()) {
            std::snprintf(lines[count].text.data(), kLineSize, "%s", line);
            lines[count++].repeats = 0;
        }
        return false;
    }
};

FrameLines& frameLines() {
    static FrameLines f;
    return f;
}

// Formats "<prefix><line>" and prints it unless it repeats a line of this frame.
void logFormatted(const char* prefix, const char* fmt, va_list args) {
    char buf[kLineSize];
    // The prefix length is where the message starts; text beyond the 1023 characters that fit is
    // cut off.
    const auto n = static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%s", prefix));
    std::vsnprintf(buf + n, sizeof buf - n, fmt, args);
    FrameLines& frame = frameLines();
    std::lock_guard<std::mutex> lock(frame.mutex);
    if (frame.depth > 0 && frame.isRepeat(buf))
        return;
    emit(buf);
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted("", fmt, args);
    va_end(args);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted("Error: ", fmt, args);
    va_end(args);
}

LogFrame::LogFrame() {
    FrameLines& frame = frameLines();
    std::lock_guard<std::mutex> lock(frame.mutex);
    ++frame.depth;
}

LogFrame::~LogFrame() {
    FrameLines& frame = frameLines();
    std::lock_guard<std::mutex> lock(frame.mutex);
    // Only the outermost scope reports: an inner one takes depth from 2 to 1 and leaves the table
    // alone.
    if (--frame.depth > 0)
        return;
    for (std::size_t i = 0; i < frame.count; ++i) {
        const FrameLines::Line& line = frame.lines[i];
        // A line logged five times was printed at once and has repeats 4; one logged once has
        // nothing to add.
        if (line.repeats == 0)
            continue;
        // The extra 64 bytes hold the repeat suffix even after a line of full length.
        char buf[kLineSize + 64];
        std::snprintf(buf, sizeof buf, "%s (repeated %d more times in this frame)",
                      line.text.data(), line.repeats);
        emit(buf);
    }
    frame.count = 0;
}

namespace {
std::atomic<std::uint64_t> gSoftAssertFailures{0};
}  // namespace

void softAssert(bool cond, const char* message) {
    if (cond)
        return;
    ++gSoftAssertFailures;
    log("Assert failed: %s", message);
}

std::uint64_t softAssertFailures() {
    return gSoftAssertFailures.load();
}

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

LogCapture::LogCapture() {
    setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    // Removes the sink altogether; one installed before this capture is not put back.
    setLogSink({});
}

bool LogCapture::contains(const std::string& fragment) const {
    return count(fragment) > 0;
}

std::size_t LogCapture::count(const std::string& fragment) const {
    std::size_t n = 0;
    for (const auto& l : lines_)
        n += l.find(fragment) != std::string::npos;
    return n;
}

}  // namespace engine
