#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log(const char* fmt, ...) {
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", buf);
    if (sink())
        sink()(buf);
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
