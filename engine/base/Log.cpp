#include "engine/base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/AtomicFile.h"

namespace engine {

namespace {

constexpr std::size_t kLineSize = 1024;
constexpr char kHiddenMark[] = "***";

// The log file. Both names are made when it opens, so that writing a line,
// rotation included, allocates nothing.
struct LogFile {
    int fd = -1;
    std::size_t bytes = 0;
    std::string path, rotated;

    void write(LogLevel level, const char* line);
    void rotate();
    void close();
};

int openForAppend(const std::string& path) {
    // Not blocking, so a FIFO in its place cannot hang the game; checked below.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    struct stat st {};
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

void LogFile::rotate() {
    ::close(fd);
    std::rename(path.c_str(), rotated.c_str());
    fd = openForAppend(path);
    bytes = 0;
}

void LogFile::close() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void LogFile::write(LogLevel level, const char* line) {
    if (fd < 0 || level < LogLevel::Info)
        return;
    static constexpr char kTags[] = {'D', 'I', 'W', 'E'};
    char text[kLineSize + 64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S ", &local);
    n += static_cast<std::size_t>(
        std::snprintf(text + n, sizeof text - n, "%c %s\n", kTags[static_cast<int>(level)], line));
    n = std::min(n, sizeof text - 1);
    if (bytes > 0 && bytes + n > kLogFileLimit)
        rotate();
    // A full disk or a file-size limit loses the line, never the game.
    for (std::size_t done = 0; fd >= 0 && done < n;) {
        const ssize_t w = ::write(fd, text + done, n - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        done += static_cast<std::size_t>(w);
        bytes += static_cast<std::size_t>(w);
    }
}

// The distinct lines of the frame being run and how often each came again. A
// frame with more distinct lines than this prints the rest as they come.
struct FrameLines {
    struct Line {
        std::array<char, kLineSize> text;
        LogLevel level;
        int repeats;
    };
    int depth = 0;
    std::array<Line, 32> lines;
    std::size_t count = 0;

    // True when line was already printed in this frame (it is then counted).
    bool isRepeat(LogLevel level, const char* line) {
        for (std::size_t i = 0; i < count; ++i) {
            if (std::strcmp(lines[i].text.data(), line) == 0) {
                ++lines[i].repeats;
                return true;
            }
        }
        if (count < lines.size()) {
            std::snprintf(lines[count].text.data(), kLineSize, "%s", line);
            lines[count].level = level;
            lines[count++].repeats = 0;
        }
        return false;
    }
};

// Lines come from the main thread and the HTTP worker: one mutex for all of it.
struct LogState {
    std::mutex mutex;
    LogSink sink;
    LogLevel terminal = LogLevel::Warning;
    LogFile file;
    std::vector<std::string> hidden;
    FrameLines frame;

    void emit(LogLevel level, const char* line) {
        if (level >= terminal)
            std::fprintf(stderr, "%s\n", line);
        file.write(level, line);
        if (sink)
            sink(line);
    }

    // Puts kHiddenMark in place of every hidden text in line, in place.
    void hide(char* line) const {
        for (const std::string& text : hidden) {
            for (char* at = std::strstr(line, text.c_str()); at;
                 at = std::strstr(at + sizeof kHiddenMark - 1, text.c_str())) {
                std::memcpy(at, kHiddenMark, sizeof kHiddenMark - 1);
                char* rest = at + text.size();
                std::memmove(at + sizeof kHiddenMark - 1, rest, std::strlen(rest) + 1);
            }
        }
    }
};

LogState& state() {
    static LogState s;
    return s;
}

// Formats "<prefix><line>" and prints it unless it repeats a line of this frame.
void logFormatted(LogLevel level, const char* prefix, const char* fmt, va_list args) {
    char buf[kLineSize];
    const auto n = static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%s", prefix));
    std::vsnprintf(buf + n, sizeof buf - n, fmt, args);
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.hide(buf);
    if (s.frame.depth > 0 && s.frame.isRepeat(level, buf))
        return;
    s.emit(level, buf);
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(LogLevel::Warning, "", fmt, args);
    va_end(args);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(LogLevel::Error, "Error: ", fmt, args);
    va_end(args);
}

void logInfo(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(LogLevel::Info, "", fmt, args);
    va_end(args);
}

void logDebug(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    logFormatted(LogLevel::Debug, "", fmt, args);
    va_end(args);
}

void setTerminalLogLevel(LogLevel lowest) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.terminal = lowest;
}

bool openLogFile(const std::string& path) {
    // A log past the file-size limit must lose lines, not end the game.
    ignoreFileSizeSignal();
    LogState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    LogFile& file = s.file;
    file.close();
    file.path = path;
    file.rotated = path + ".1";
    file.fd = openForAppend(path);
    if (file.fd < 0) {
        const int error = errno;
        lock.unlock();
        log("log file '%s' not opened: %s", path.c_str(), std::strerror(error));
        return false;
    }
    struct stat st {};
    file.bytes = fstat(file.fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
    if (file.bytes >= kLogFileLimit)
        file.rotate();
    return true;
}

void closeLogFile() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.file.close();
}

void hideInLog(const std::string& text) {
    if (text.size() < kShortestHidden)
        return;
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (std::find(s.hidden.begin(), s.hidden.end(), text) == s.hidden.end())
        s.hidden.push_back(text);
}

LogFrame::LogFrame() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.frame.depth;
}

LogFrame::~LogFrame() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    FrameLines& frame = s.frame;
    if (--frame.depth > 0)
        return;
    for (std::size_t i = 0; i < frame.count; ++i) {
        const FrameLines::Line& line = frame.lines[i];
        if (line.repeats == 0)
            continue;
        char buf[kLineSize + 64];
        std::snprintf(buf, sizeof buf, "%s (repeated %d more times in this frame)",
                      line.text.data(), line.repeats);
        s.emit(line.level, buf);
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

void setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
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
