// GameSharing on the desktop program: the desktop answers keep leaderboards
// and achievements in the writable folder, show their screens and open the
// testing group's mail address from a setting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "engine/scene/Scene.h"
#include "services/DesktopNativeCalls.h"
#include "services/GameSharing.h"
#include "support/HeadlessGameFixture.h"

namespace {

// Each test works through restart(), which builds the desktop side anew over one file in the
// scratch folder. What a second restart() reports must therefore have come from that file and not
// from memory.
class GameSharingDesktop : public HeadlessGameFixture {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        useBackend();
        useScratchStorage();
    }

    /// A fresh start of the program: a new desktop side reading the same file.
    DesktopNativeCalls& restart() {
        // emplace destroys the former object before it builds the new one, so a services()
        // reference or a GameSharing from before is not to be used afterwards. That is why tests
        // close a block around their GameSharing before restarting.
        desktop.emplace(path());
        // The lambda reads today at each call, so a test can change the date halfway without a
        // restart.
        desktop->setClock([this] { return today; });
        return *desktop;
    }
    std::string path() const { return scratch.file(DesktopGameServices::kFileName); }

    // Empty until the first restart(), so a test has to call that before it touches the desktop
    // side.
    std::optional<DesktopNativeCalls> desktop;
    std::string today = "2024-03-01";
};

// Two scores are sent on each of two days. The expected order is by score, highest first, and the
// two 900s stay in the order they came, the first of March before the second. A score of 0 is kept
// like any other.
TEST_F(GameSharingDesktop, SubmittedScoresSurviveARestartBestFirst) {
    {
        GameSharing sharing(restart());
        sharing.SubmitScore(300, 0);
        sharing.SubmitScore(900, 0);
        today = "2024-03-02";
        sharing.SubmitScore(0, 0);
        sharing.SubmitScore(900, 0);
    }
    EXPECT_EQ(
        restart().services().topScores(0, 10),
        (std::vector<ScoreEntry>{
            {900, "2024-03-01"}, {900, "2024-03-02"}, {300, "2024-03-01"}, {0, "2024-03-02"}}));
}

TEST_F(GameSharingDesktop, KeepsOnlyTheBestScores) {
    DesktopGameServices& services = restart().services();
    // Submits 0 up to kMaxScores + 4, five more than fit. The five lowest, 0 to 4, drop out, so
    // the last one kept is 5.
    for (int score = 0; score < static_cast<int>(DesktopGameServices::kMaxScores) + 5; ++score)
        services.submit(0, score, today);
    // Asking for 1000 leaves the trimming to the store rather than to the request, as long as
    // kMaxScores is no larger than that.
    const std::vector<ScoreEntry> kept = restart().services().topScores(0, 1000);
    ASSERT_EQ(kept.size(), DesktopGameServices::kMaxScores);
    EXPECT_EQ(kept.front().score, static_cast<int>(DesktopGameServices::kMaxScores) + 4);
    EXPECT_EQ(kept.back().score, 5);
}

TEST_F(GameSharingDesktop, AnAchievementUnlockedTwiceIsStoredOnce) {
    {
        GameSharing sharing(restart());
        sharing.UnlockAchivement(3);
        sharing.UnlockAchivement(3);
        sharing.UnlockAchivement(DesktopGameServices::achievementCount());  // one past the last
    }
    EXPECT_EQ(engine::readPlistFile(path())["achievements"],
              engine::Value(engine::ValueArray{engine::Value(3)}));
    DesktopGameServices& services = restart().services();
    for (int i = 0; i < DesktopGameServices::achievementCount(); ++i)
        EXPECT_EQ(services.isUnlocked(i), i == 3) << i;
}

TEST_F(GameSharingDesktop, EveryUnreadableFileIsKeptUnderANumberOfItsOwn) {
    const std::string name = DesktopGameServices::kFileName;
    // The first text does not parse at all; the second is well formed but has an array at its root
    // where the board needs a dictionary. Both must be treated as unreadable.
    for (const std::string bad : {"not a plist", "<plist><array/></plist>"}) {
        SCOPED_TRACE(bad);
        // In the second round this overwrites the good board saved by the first, so the program
        // again starts from a bad file. With .bad-1 already taken, the new one has to go to
        // .bad-2.
        scratch.write(name, bad);
        engine::LogCapture log;
        restart().services().submit(0, 42, today);
        EXPECT_TRUE(log.contains("moved to"));
        // Another restart shows that the score went into a fresh file, and was not merely held in
        // memory after the bad one was moved.
        EXPECT_EQ(restart().services().topScores(0, 10), (std::vector<ScoreEntry>{{42, today}}));
    }
    EXPECT_EQ(scratch.read(name + ".bad-1"), "not a plist");
    EXPECT_EQ(scratch.read(name + ".bad-2"), "<plist><array/></plist>");
}

// The log used to say "moved" even when the rename failed, and the next save
// went ahead over the file; a link to nothing was taken for no file.
TEST_F(GameSharingDesktop, AFileThatCannotBeReadNorMovedIsNeverWritten) {
    // In the first case "plain" is an ordinary file, so a path below it can be neither opened nor
    // renamed. In the second the path is a link whose target is absent.
    const struct {
        const char* name;
        std::string path;  // of the board, under the scratch folder
        std::function<void()> plant;
        std::string logged;
    } cases[] = {
        {"its folder is a file", "plain/board.plist",
         [this] { scratch.write("plain", "precious"); }, "could not be moved aside"},
        {"a link to nothing", "link.plist",
         [this] {
             // A symbolic link may be made to a target that does not exist, and the "unmounted"
             // folder is not created by the test. exists() follows such a link and answers false,
             // while is_symlink() looks at the link itself.
             std::filesystem::create_symlink(scratch.file("unmounted/board.plist"),
                                             scratch.file("link.plist"));
         },
         "is a link to a file that does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        engine::LogCapture log;
        DesktopGameServices services(scratch.file(c.path));
        services.submit(0, 42, today);
        EXPECT_FALSE(log.contains("moved to"));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(log.contains("not writing"));
    }
    // The plain file must keep its contents and the link must still be a link. The missing folder
    // must not have been created on the way to a save.
    EXPECT_EQ(scratch.read("plain"), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(scratch.file("link.plist")));
    EXPECT_FALSE(std::filesystem::exists(scratch.file("unmounted")));
}

TEST_F(GameSharingDesktop, ViewsPushTheirScreens) {
    GameSharing sharing(restart());
    director()->runWithScene(engine::Scene::create());
    sharing.ShowLeaderboards(0);
    // The frame gives the director a chance to take up the pushed scene before its name is read.
    frames(1);
    EXPECT_STREQ(director()->getRunningScene()->screenName(), "DesktopLeaderboardScene");
    sharing.ShowAchievementsUI();
    frames(1);
    EXPECT_STREQ(director()->getRunningScene()->screenName(), "DesktopAchievementsScene");
    // The empty scene started first plus the two pushed views. Opening the second view does not
    // replace the first.
    EXPECT_EQ(director()->sceneStackSize(), 3u);
    EXPECT_TRUE(backend.messageBoxes().empty());
}

// A seam whose host has no "isGPGSupported".
class NoAvailabilityMethod : public NativeCalls {
  public:
    void callVoid(const std::string&, const std::string& method, const std::string&,
                  std::span<const engine::JniArg>) override {
        // Only the method name is kept, which is enough to show whether a call was passed on to
        // the host at all.
        calls.push_back(method);
    }
    std::optional<bool> callBool(const std::string&, const std::string&,
                                 const std::string&) override {
        ++asked;
        // An empty optional says that the host has no such method, which is different from a host
        // that answers false.
        return std::nullopt;
    }
    std::vector<std::string> calls;
    int asked = 0;
};

TEST_F(GameSharingDesktop, AMissingAvailabilityMethodMeansUnavailable) {
    NoAvailabilityMethod host;
    GameSharing sharing(host);
    EXPECT_FALSE(sharing.IsGPGAvailable());
    sharing.UnlockAchivement(0);
    sharing.SubmitScore(5, 0);
    // Three calls on the object lead to a single question to the host, so the answer must be
    // remembered. The two refused actions likewise raise one message box between them, not one
    // each.
    EXPECT_EQ(host.asked, 1);
    EXPECT_TRUE(host.calls.empty());
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    EXPECT_EQ(backend.messageBoxes()[0].message, "Google Play Games Services are not actvie.");
}

// One row of settings sources and the URLs the backend should have been asked to open. An empty
// opened list means that no address was found and the log must say so.
struct EMailCase {
    const char* name;
    const char* environment;   // nullptr: unset
    const char* settingsFile;  // nullptr: no file
    std::vector<std::string> opened;
};

class TestingGroupEMail : public GameSharingDesktop,
                          public ::testing::WithParamInterface<EMailCase> {
  protected:
    void TearDown() override {
        // The environment belongs to the process and not to the fixture, so a variable left set
        // would leak into later tests.
        unsetenv(DesktopNativeCalls::kEmailVariable);
        GameSharingDesktop::TearDown();
    }
};

TEST_P(TestingGroupEMail, OpensTheAddressFromTheSettings) {
    const EMailCase& c = GetParam();
    if (c.environment)
        setenv(DesktopNativeCalls::kEmailVariable, c.environment, 1);
    else
        unsetenv(DesktopNativeCalls::kEmailVariable);
    if (c.settingsFile)
        scratch.write(DesktopNativeCalls::kSettingsFile, c.settingsFile);
    engine::LogCapture log;
    // The restart comes after the variable and the file are in place, so the case holds whether
    // they are read at construction or at the call.
    restart().callStaticVoid("sendEMail", "()V");
    EXPECT_EQ(backend.openedUrls(), c.opened);
    if (c.opened.empty()) {
        EXPECT_TRUE(log.contains("no address"));
    }
}

// The address differs from the one used for the environment, so the opened URL tells which source
// won.
constexpr const char* kSettingsWithAddress =
    "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>testingGroupEmail</key>"
    "<string>file@testers.test</string></dict></plist>";

// The rows fix the precedence: the environment comes first, then the file, and an empty variable
// counts as unset. Row names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Desktop, TestingGroupEMail,
    ::testing::Values(
        EMailCase{"FromEnvironment", "env@testers.test", nullptr, {"mailto:env@testers.test"}},
        EMailCase{"EnvironmentWinsOverFile",
                  "env@testers.test",
                  kSettingsWithAddress,
                  {"mailto:env@testers.test"}},
        EMailCase{"FromSettingsFile", nullptr, kSettingsWithAddress, {"mailto:file@testers.test"}},
        EMailCase{"EmptyEnvironmentFallsBackToFile",
                  "",
                  kSettingsWithAddress,
                  {"mailto:file@testers.test"}},
        EMailCase{"NoneSet", nullptr, nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
