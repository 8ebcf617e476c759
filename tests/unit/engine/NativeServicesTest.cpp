/*
 * Checks how addresses and message boxes leave the engine. isOpenableUrl decides on the text
 * alone; openUrl applies that kind of decision, logs refusals and hands accepted addresses to the
 * director's backend. A headless backend records what arrives, so the fixture tests compare its
 * lists with the captured log, then detach it to see what happens without one. The UrlLauncher
 * tests go a step further and start a real child process, which has to be reaped before its output
 * is read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/sdl/UrlLauncher.h"
#include "engine/services/MessageBox.h"
#include "engine/services/OpenUrl.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

TEST(OpenUrl, OnlyWebAndMailAddressesPass) {
    // The NUL row needs its explicit length: 20 visible characters plus the NUL make 21. Built
    // from the bare literal, the string would stop at the NUL and become an address that passes.
    // The last row is 20 characters over kMaxUrlLength.
    const std::pair<std::string, bool> cases[] = {
        {"http://example.org", true},
        {"https://example.org/path?q=1&r=2#top", true},
        {"HTTPS://Example.org/", true},
        {"mailto:someone@example.org", true},
        {"MailTo:someone@example.org?subject=Hi", true},
        {"https://x.org/$(id);`id`|cat", true},  // one argument: nothing here runs
        {"", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"mailto:", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"-https://example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org/\t", false},
        {std::string("https://example.org/\0x", 21), false},
        {"https://example.org/\x7f", false},
        {"https://example.org/" + std::string(kMaxUrlLength, 'a'), false},
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(isOpenableUrl(url), ok) << url;
}

class NativeServicesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        backend_.init(BackendConfig{});
        director()->setBackend(&backend_);
    }
    HeadlessBackend backend_;
};

TEST_F(NativeServicesTest, OpenUrlReachesTheBackendOnlyWhenAccepted) {
    LogCapture log;
    EXPECT_TRUE(openUrl("https://example.org/"));
    EXPECT_FALSE(openUrl("file:///etc/passwd"));
    // The escape byte makes this address fail; the log check below expects it as a question mark,
    // with the rest of the text kept.
    EXPECT_FALSE(openUrl("https://example.org/\x1b[2J"));
    EXPECT_EQ(backend_.openedUrls(), std::vector<std::string>{"https://example.org/"});
    EXPECT_TRUE(log.contains("refused address \"file:///etc/passwd\""));
    EXPECT_TRUE(log.contains("refused address \"https://example.org/?[2J\""))
        << "control characters never reach the log";

    // With no backend even an address accepted above yields false, so the result means "handed
    // over", not merely "well formed".
    director()->setBackend(nullptr);
    EXPECT_FALSE(openUrl("https://example.org/"));
}

TEST_F(NativeServicesTest, MessageBoxIsLoggedAndShown) {
    LogCapture log;
    showMessageBox("Could not connect", "Error");
    ASSERT_EQ(backend_.messageBoxes().size(), 1u);
    EXPECT_EQ(backend_.messageBoxes()[0].title, "Error");
    EXPECT_EQ(backend_.messageBoxes()[0].message, "Could not connect");
    EXPECT_TRUE(log.contains("Error: Could not connect"));

    // Logging does not depend on a backend, so the text still reaches the log when no box can be
    // shown.
    director()->setBackend(nullptr);
    showMessageBox("Still logged", "Error");
    EXPECT_TRUE(log.contains("Error: Still logged"));
}

TEST(UrlLauncher, AddressIsOneArgumentAndNoShellRuns) {
    test::TempDir dir;
    const std::string out = dir.file("args");
    const std::string marker = dir.file("ran");
    dir.write("opener", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out + "'\n");
    std::filesystem::permissions(dir.file("opener"), std::filesystem::perms::owner_all);

    UrlLauncher launcher(dir.file("opener"));
    // Both forms would create the marker file if a shell expanded the address; $IFS supplies a
    // space in the second. The first holds a real space, which isOpenableUrl refuses, so the
    // launcher is called directly here.
    const std::string url = "https://x.org/?a=$(touch " + marker + ");touch$IFS" + marker;
    ASSERT_TRUE(launcher.open(url));
    // The child runs on its own, so its output is read only after it has ended. The wait sleeps at
    // most 500 x 10 ms = 5 s, and reap() is called each round to let the count drop.
    for (int i = 0; i < 500 && launcher.runningCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        launcher.reap();
    }
    EXPECT_EQ(launcher.runningCount(), 0u);
    EXPECT_EQ(test::TempDir::readFile(out), "1|" + url);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(UrlLauncher, MissingProgramFailsWithALogLine) {
    LogCapture log;
    UrlLauncher launcher("velkaro-no-such-opener");
    // A program that cannot be started is reported by open() itself, and leaves no child to reap.
    EXPECT_FALSE(launcher.open("https://example.org/"));
    EXPECT_TRUE(log.contains("cannot start velkaro-no-such-opener"));
    EXPECT_EQ(launcher.runningCount(), 0u);
}

}  // namespace
}  // namespace engine
