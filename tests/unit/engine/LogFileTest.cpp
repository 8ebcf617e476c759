// The log's levels on the terminal, the log file beside it (info and up,
// rotated, never a hidden text) and what the file refuses to follow.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One line at each level.
void logEachLevel() {
    logDebug("a debug line");
    logInfo("an info line");
    log("a warning line");
    logError("an error line");
}

class LogFileTest : public ::testing::Test {
  protected:
    void TearDown() override {
        closeLogFile();
        setTerminalLogLevel(LogLevel::Warning);
    }
    // What body printed on standard error.
    static std::string terminalOf(const std::function<void()>& body) {
        test::TempDir dir;
        std::fflush(stderr);
        const int saved = dup(STDERR_FILENO);
        const int file = open(dir.file("stderr").c_str(), O_WRONLY | O_CREAT, 0600);
        dup2(file, STDERR_FILENO);
        body();
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(file);
        close(saved);
        return dir.read("stderr");
    }
    std::string logPath() const { return dir_.file("velkaro.log"); }

    test::TempDir dir_;
};

TEST_F(LogFileTest, TheTerminalShowsTheLinesFromItsLevelUpAndTheSinkAll) {
    const struct {
        LogLevel lowest;
        std::vector<std::string> shown;
    } cases[] = {
        {LogLevel::Debug,
         {"a debug line", "an info line", "a warning line", "Error: an error line"}},
        {LogLevel::Info, {"an info line", "a warning line", "Error: an error line"}},
        {LogLevel::Warning, {"a warning line", "Error: an error line"}},
        {LogLevel::Error, {"Error: an error line"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lowest));
        setTerminalLogLevel(c.lowest);
        LogCapture sink;
        EXPECT_EQ(linesOf(terminalOf(logEachLevel)), c.shown);
        EXPECT_EQ(sink.lines().size(), 4u);
    }
}

TEST_F(LogFileTest, TheFileKeepsInfoAndUpWithTheTimeAndLevelWhateverTheTerminalShows) {
    setTerminalLogLevel(LogLevel::Error);
    ASSERT_TRUE(openLogFile(logPath()));
    logEachLevel();
    closeLogFile();
    logInfo("after the file was closed");
    const std::vector<std::string> lines = linesOf(dir_.read("velkaro.log"));
    ASSERT_EQ(lines.size(), 3u);
    const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [DIWE] .*)");
    for (const std::string& line : lines)
        EXPECT_TRUE(std::regex_match(line, stamp)) << line;
    EXPECT_TRUE(lines[0].ends_with(" I an info line"));
    EXPECT_TRUE(lines[1].ends_with(" W a warning line"));
    EXPECT_TRUE(lines[2].ends_with(" E Error: an error line"));
    EXPECT_EQ((std::filesystem::status(logPath()).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The next start appends.
    ASSERT_TRUE(openLogFile(logPath()));
    logInfo("the next start");
    EXPECT_EQ(linesOf(dir_.read("velkaro.log")).size(), 4u);
}

TEST_F(LogFileTest, AFullFileBecomesTheOldOneAndTheTwoStayBounded) {
    namespace fs = std::filesystem;
    // A full file from the last start is rotated when the game opens it.
    dir_.write("velkaro.log", std::string(kLogFileLimit, 'x'));
    dir_.write("velkaro.log.1", "the start before that");
    ASSERT_TRUE(openLogFile(logPath()));
    EXPECT_EQ(fs::file_size(dir_.file("velkaro.log.1")), kLogFileLimit);
    logInfo("first line of a new file");
    EXPECT_EQ(linesOf(dir_.read("velkaro.log")).size(), 1u);

    // And so is a file that fills up while the game runs.
    const std::string line(200, 'y');
    for (std::size_t written = 0; written < 3 * kLogFileLimit; written += line.size())
        logInfo("%s", line.c_str());
    EXPECT_LE(fs::file_size(logPath()), kLogFileLimit);
    EXPECT_LE(fs::file_size(dir_.file("velkaro.log.1")), kLogFileLimit);
    EXPECT_GT(fs::file_size(dir_.file("velkaro.log.1")), kLogFileLimit - 300);
    EXPECT_EQ(dir_.read("velkaro.log.1").find('x'), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_.file("velkaro.log.2")));
}

TEST_F(LogFileTest, AHiddenTextNeverReachesTheFileTheTerminalOrTheSink) {
    ASSERT_TRUE(openLogFile(logPath()));
    hideInLog("key-0f1e2d3c");
    hideInLog("abc");  // too short to hide: it would blank common words
    LogCapture sink;
    const std::string shown = terminalOf(
        [] { log("GET https://host/?key=key-0f1e2d3c&also=key-0f1e2d3c failed for abc"); });
    closeLogFile();
    const std::string hidden = "GET https://host/?key=***&also=*** failed for abc";
    EXPECT_EQ(shown, hidden + "\n");
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], hidden);
    EXPECT_TRUE(dir_.read("velkaro.log").ends_with(" W " + hidden + "\n"));
}

TEST_F(LogFileTest, ALinkOrAFifoAtThePathIsNotWrittenThrough) {
    namespace fs = std::filesystem;
    dir_.write("elsewhere", "not the log's");
    fs::create_symlink(dir_.file("elsewhere"), logPath());
    LogCapture sink;
    EXPECT_FALSE(openLogFile(logPath()));
    EXPECT_TRUE(sink.contains("log file"));
    logInfo("nowhere to go");
    EXPECT_EQ(dir_.read("elsewhere"), "not the log's");

    const std::string fifo = dir_.file("fifo.log");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(openLogFile(fifo));  // and does not wait for a reader
}

}  // namespace
}  // namespace engine
