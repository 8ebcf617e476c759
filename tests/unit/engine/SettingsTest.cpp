#include "engine/resources/Settings.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/Value.h"

namespace engine {
namespace {

const std::string kFixtures = VELKARO_FIXTURES_DIR "/settings/";

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings().reset();
        settings().setFilePath(file());
    }
    // Runs before dir_ is destroyed, so the store is reset while its folder still exists.
    void TearDown() override { settings().reset(); }

    static Settings& settings() { return Settings::getInstance(); }
    std::string file() const { return dir_.file("settings.plist"); }
    // Reads the file again, as the next start of the game would.
    void restart() {
        // The reset drops values in memory without writing them. UnflushedValuesAreNotOnDisk
        // depends on this: it reads 10 again after setting 20.
        settings().reset();
        settings().setFilePath(file());
    }
    std::size_t filesInDir() const {
        // A default-constructed iterator is the end. Subfolders count as one entry each and are
        // not entered.
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()));
    }

    test::TempDir dir_;
};

TEST_F(SettingsTest, KeysNeverWrittenReadAsTheDefault) {
    EXPECT_EQ(settings().getIntegerForKey("Score"), 0);
    EXPECT_EQ(settings().getIntegerForKey("number", 7), 7);
    // Reading a missing key must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SettingsTest, FlushedValuesSurviveARestart) {
    settings().setIntegerForKey("Score", 1234);
    settings().setIntegerForKey("character3", 1);
    settings().setIntegerForKey("low", INT_MIN);
    settings().setIntegerForKey("high", INT_MAX);
    // Replaces 1234 before anything is flushed, so the later of two values for one key has to win
    // on disk.
    settings().setIntegerForKey("Score", 1500);
    ASSERT_TRUE(settings().flush());
    restart();
    EXPECT_EQ(settings().getIntegerForKey("Score"), 1500);
    EXPECT_EQ(settings().getIntegerForKey("character3"), 1);
    EXPECT_EQ(settings().getIntegerForKey("low"), INT_MIN);
    EXPECT_EQ(settings().getIntegerForKey("high"), INT_MAX);
    EXPECT_EQ(settings().getIntegerForKey("mute"), 0);
}

TEST_F(SettingsTest, UnflushedValuesAreNotOnDisk) {
    settings().setIntegerForKey("Score", 10);
    ASSERT_TRUE(settings().flush());
    settings().setIntegerForKey("Score", 20);
    restart();
    EXPECT_EQ(settings().getIntegerForKey("Score"), 10);
}

TEST_F(SettingsTest, ReadsAStoredFile) {
    std::filesystem::copy_file(kFixtures + "valid.plist", file());
    // SetUp already pointed the store at this path while the file was absent, so the copy is seen
    // only after another load.
    restart();
    EXPECT_EQ(settings().getIntegerForKey("Score"), 1500);
    EXPECT_EQ(settings().getIntegerForKey("number"), 3);
    EXPECT_EQ(settings().getIntegerForKey("character2"), 1);
    EXPECT_EQ(settings().getIntegerForKey("mute"), INT_MIN);
}

TEST_F(SettingsTest, EntriesThatAreNeitherIntegersNorTextsAreSkippedWithOneLogLine) {
    std::filesystem::copy_file(kFixtures + "mixed.plist", file());
    LogCapture logs;
    restart();
    EXPECT_EQ(settings().getIntegerForKey("Score"), 700);
    EXPECT_EQ(settings().getIntegerForKey("social"), 2);
    for (const char* key : {"name", "ratio", "huge", "nested", "number"}) {
        EXPECT_EQ(settings().getIntegerForKey(key, -1), -1) << key;
    }
    // A text is kept as a text, never read as the number it spells.
    EXPECT_EQ(settings().getStringForKey("name"), "12");
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("skipped 3 entries"));
    EXPECT_EQ(filesInDir(), 1u);  // a readable file is not moved aside
}

TEST_F(SettingsTest, TextsSurviveARestartAndAreNeverTakenForIntegers) {
    settings().setStringForKey("boardUrl", "https://board.example/a?b=<&>");
    settings().setStringForKey("boardName", "Zoë  ");
    settings().setStringForKey("empty", "");
    settings().setIntegerForKey("Score", 9);
    ASSERT_TRUE(settings().flush());
    restart();
    EXPECT_EQ(settings().getStringForKey("boardUrl"), "https://board.example/a?b=<&>");
    EXPECT_EQ(settings().getStringForKey("boardName"), "Zoë  ");
    EXPECT_EQ(settings().getStringForKey("empty", "default"), "");
    EXPECT_EQ(settings().getStringForKey("missing", "default"), "default");
    // Each kind reads as the default of the other.
    EXPECT_EQ(settings().getIntegerForKey("boardUrl", -1), -1);
    EXPECT_EQ(settings().getStringForKey("Score", "none"), "none");
    // A key changes kind with what is stored last.
    settings().setIntegerForKey("boardUrl", 3);
    EXPECT_EQ(settings().getIntegerForKey("boardUrl"), 3);
    EXPECT_EQ(settings().getStringForKey("boardUrl", "none"), "none");
}

TEST_F(SettingsTest, TextsThatCannotBeStoredAreRefused) {
    settings().setStringForKey("boardName", "kept");
    LogCapture logs;
    for (const char* text : {"bell\x07", "\xff\xfe", "nul\x1b[2J"}) {
        settings().setStringForKey("boardName", text);
        EXPECT_EQ(settings().getStringForKey("boardName"), "kept") << text;
    }
    settings().setStringForKey("bad\x01key", "text");
    EXPECT_EQ(settings().getStringForKey("bad\x01key", "none"), "none");
    EXPECT_EQ(logs.lines().size(), 4u);
    // No log line repeats the refused text.
    EXPECT_FALSE(logs.contains("bell"));
}

TEST_F(SettingsTest, KeysThatCannotBeStoredAreRefused) {
    LogCapture logs;
    // The first key holds a control character, which XML cannot carry; the second is not valid
    // UTF-8. Refusal happens when the value is set, so the key reads as the default even before a
    // flush.
    settings().setIntegerForKey("bad\x01key", 5);
    settings().setIntegerForKey("\xff", 5);
    EXPECT_EQ(settings().getIntegerForKey("bad\x01key", -1), -1);
    EXPECT_EQ(logs.lines().size(), 2u);
    // Markup characters are allowed in a key and have to come back unchanged after being written
    // and parsed.
    settings().setIntegerForKey("ok <&> key", 5);
    ASSERT_TRUE(settings().flush());
    restart();
    EXPECT_EQ(settings().getIntegerForKey("ok <&> key"), 5);
}

TEST_F(SettingsTest, AnUnreadableFileIsMovedAsideWithItsBytesNotOverwritten) {
    const std::string fixture = test::TempDir::readFile(kFixtures + "corrupt.plist");
    // The garbage is given its length, 4 bytes plus 8 characters making 12, because its leading
    // NUL would otherwise end the string at once. The last two cases are well formed, but their
    // root is not a dictionary.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", fixture},
        {"binary garbage", std::string("\x00\x01\xfe\xff garbage", 12)},
        {"empty file", ""},
        {"root is an array", "<plist><array><integer>1</integer></array></plist>"},
        {"root is an integer", "<plist><integer>5</integer></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the number of the moved copy at 1.
        test::TempDir tmp;
        const std::string path = tmp.file("settings.plist");
        tmp.write("settings.plist", c.bytes);
        LogCapture logs;
        settings().reset();
        settings().setFilePath(path);
        EXPECT_TRUE(logs.contains("warning"));
        EXPECT_EQ(settings().getIntegerForKey("Score"), 0);
        EXPECT_EQ(tmp.read("settings.plist.bad-1"), c.bytes);

        settings().setIntegerForKey("Score", 5);
        ASSERT_TRUE(settings().flush());
        // Checked again after the flush, which must create a new settings.plist and leave the copy
        // alone.
        EXPECT_EQ(tmp.read("settings.plist.bad-1"), c.bytes);
        EXPECT_EQ(readPlistFile(path)["Score"], Value(5));
    }
}

TEST_F(SettingsTest, ARepeatedBadFileNeverReplacesAnEarlierCopy) {
    dir_.write("settings.plist", "first bad");
    restart();
    // The first load moved the bad file away, so this creates a new one. With bad-1 taken, its
    // copy has to go to bad-2.
    dir_.write("settings.plist", "second bad");
    restart();
    EXPECT_EQ(dir_.read("settings.plist.bad-1"), "first bad");
    EXPECT_EQ(dir_.read("settings.plist.bad-2"), "second bad");
}

TEST_F(SettingsTest, TellsThePlayerWhatHappenedToAFileItCouldNotUse) {
    const struct {
        const char* name;
        std::function<void(const test::TempDir&)> plant;
        std::string toldFragment;  // "" when nothing is to be told
    } cases[] = {
        {"no file", [](const test::TempDir&) {}, ""},
        {"a good file",
         [](const test::TempDir& d) { d.write("settings.plist", "<plist><dict/></plist>"); }, ""},
        {"moved aside", [](const test::TempDir& d) { d.write("settings.plist", "junk"); },
         "kept as settings.plist.bad-1"},
        {"a link to nothing",
         [](const test::TempDir& d) {
             // Creating a link does not check its target, and the folder "gone" is never made, so
             // the link leads nowhere.
             std::filesystem::create_symlink(d.file("gone/settings.plist"),
                                             d.file("settings.plist"));
         },
         "is a link to a file that does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        c.plant(tmp);
        settings().reset();
        settings().setFilePath(tmp.file("settings.plist"));
        // The empty case needs its own branch: searching for "" succeeds in any string, so the
        // other check would pass whatever was reported.
        if (c.toldFragment.empty())
            EXPECT_EQ(settings().loadProblem(), "");
        else
            EXPECT_NE(settings().loadProblem().find(c.toldFragment), std::string::npos)
                << settings().loadProblem();
    }
}

TEST_F(SettingsTest, ALinkedFileIsWrittenBesideItsTargetAndALinkToNothingIsKept) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        // An empty string selects an absolute link to elsewhere/real.plist.
        std::string linkTo;  // relative to the folder of settings.plist
        bool targetExists;
    } cases[] = {
        {"absolute link", "", true},
        {"relative link", "synced/settings.plist", true},
        {"dangling link", "unmounted/settings.plist", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        const std::string target =
            c.linkTo.empty() ? tmp.file("elsewhere/real.plist") : tmp.file(c.linkTo);
        // TempDir::write() takes a path relative to its folder, so the folder and the slash after
        // it are cut off, leaving for example "elsewhere/real.plist".
        if (c.targetExists)
            tmp.write(target.substr(tmp.path().size() + 1),
                      "<plist><dict><key>Score</key><integer>7</integer></dict></plist>");
        // A relative link is stored as given; the system resolves it from the folder holding the
        // link, not from the working directory.
        fs::create_symlink(c.linkTo.empty() ? target : c.linkTo, tmp.file("settings.plist"));
        settings().reset();
        LogCapture logs;
        settings().setFilePath(tmp.file("settings.plist"));
        EXPECT_EQ(settings().getIntegerForKey("Score"), c.targetExists ? 7 : 0);
        settings().setIntegerForKey("Score", 8);
        EXPECT_EQ(settings().flush(), c.targetExists);
        // Holds in all three cases: a flush that renamed a new file over the link itself would
        // turn it into a regular file and cut it off from its target.
        EXPECT_TRUE(fs::is_symlink(tmp.file("settings.plist")));
        EXPECT_EQ(fs::exists(target), c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(readPlistFile(target)["Score"], Value(8));
            // Nothing but the file itself beside the target.
            EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(target).parent_path()),
                                    fs::directory_iterator()),
                      1);
        } else {
            EXPECT_TRUE(logs.contains("does not exist"));
        }
    }
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileIsMovedAside) {
    std::filesystem::create_directories(file());
    dir_.write("settings.plist/inside", "kept");
    restart();
    EXPECT_EQ(dir_.read("settings.plist.bad-1/inside"), "kept");
    settings().setIntegerForKey("Score", 1);
    EXPECT_TRUE(settings().flush());
}

TEST_F(SettingsTest, AFileThatCannotBeExaminedIsNeverWritten) {
    dir_.write("plain", "not a folder");
    LogCapture logs;
    // A path below a regular file fails with an error other than "not found". The store must not
    // take that for a missing file and start a new one.
    settings().setFilePath(dir_.file("plain/settings.plist"));
    settings().setIntegerForKey("Score", 1);
    EXPECT_FALSE(settings().flush());
    EXPECT_EQ(dir_.read("plain"), "not a folder");
    // The capture spans the load, the set and the refused flush, which log two lines between them.
    EXPECT_EQ(logs.lines().size(), 2u);
}

// Options apart from progress, as the game keeps them: its window and sound
// switch are options, its tokens progress.
class SettingsWithOptionsTest : public SettingsTest {
  protected:
    using Entries = std::map<std::string, int>;
    void SetUp() override {
        settings().setOptionKeys(
            [](const std::string& key) { return key == "mute" || key.starts_with("window"); });
        SettingsTest::SetUp();
    }
    void TearDown() override {
        settings().setOptionKeys({});
        SettingsTest::TearDown();
    }
    std::string optionsFile() const { return dir_.file("options.plist"); }
    static void write(const std::string& path, const Entries& entries) {
        ValueDict dict;
        for (const auto& [key, value] : entries)
            dict.emplace(key, value);
        ASSERT_TRUE(writePlistFile(Value(std::move(dict)), path));
    }
    static Entries read(const std::string& path) {
        Entries entries;
        const Value root = readPlistFile(path);
        if (root.isDict())
            for (const auto& [key, value] : root.asDict())
                entries.emplace(key, value.asInt());
        return entries;
    }
};

TEST_F(SettingsWithOptionsTest, OptionsAndProgressAreKeptInTheirOwnFiles) {
    settings().setIntegerForKey("Score", 5);
    settings().setIntegerForKey("mute", 1);
    settings().setIntegerForKey("windowWidth", 800);
    EXPECT_TRUE(settings().flush());
    EXPECT_EQ(settings().optionsFilePath(), optionsFile());
    EXPECT_EQ(read(file()), (Entries{{"Score", 5}}));
    EXPECT_EQ(read(optionsFile()), (Entries{{"mute", 1}, {"windowWidth", 800}}));
    // Saving progress alone leaves the options file as it is.
    const auto inode = [this] {
        struct stat st {};
        return stat(optionsFile().c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    settings().setIntegerForKey("Score", 5);
    EXPECT_TRUE(settings().flush());
    EXPECT_EQ(inode(), before);
    restart();
    EXPECT_EQ(settings().getIntegerForKey("Score"), 5);
    EXPECT_EQ(settings().getIntegerForKey("mute"), 1);
    EXPECT_EQ(settings().getIntegerForKey("windowWidth"), 800);

    // Without option keys the store is one file, as it always was.
    settings().setOptionKeys({});
    restart();
    std::filesystem::remove(optionsFile());
    settings().setIntegerForKey("mute", 1);
    EXPECT_TRUE(settings().flush());
    EXPECT_EQ(read(file()), (Entries{{"Score", 5}, {"mute", 1}}));
    EXPECT_FALSE(std::filesystem::exists(optionsFile()));
}

// The options hold the board's key: their file is the player's alone,
// whatever mode an older game left it with. The progress file keeps its own
// mode, unless it holds the options itself.
TEST_F(SettingsWithOptionsTest, TheOptionsFileIsReadableByItsOwnerOnly) {
    const auto mode = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    const mode_t mask = umask(022);
    settings().setIntegerForKey("mute", 1);
    settings().setIntegerForKey("Score", 1);
    ASSERT_TRUE(settings().flush());
    EXPECT_EQ(mode(optionsFile()), 0600u);
    EXPECT_EQ(mode(file()), 0644u);

    ASSERT_EQ(chmod(optionsFile().c_str(), 0644), 0);
    ASSERT_EQ(chmod(file().c_str(), 0640), 0);
    settings().setIntegerForKey("windowWidth", 640);
    settings().setIntegerForKey("Score", 2);
    ASSERT_TRUE(settings().flush());
    EXPECT_EQ(mode(optionsFile()), 0600u);
    EXPECT_EQ(mode(file()), 0640u);

    // Without option keys the settings file holds them all.
    settings().setOptionKeys({});
    restart();
    settings().setIntegerForKey("mute", 0);
    ASSERT_TRUE(settings().flush());
    EXPECT_EQ(mode(file()), 0600u);
    umask(mask);
}

// An older game kept the options in the settings file. The first load moves
// them to the options file, once; whatever stands in the options file's way,
// no value is lost.
TEST_F(SettingsWithOptionsTest, OptionsAnOlderGameKeptInTheSettingsFileMoveToTheirOwnFileOnce) {
    namespace fs = std::filesystem;
    const Entries old{{"Score", 10}, {"character3", 1}, {"mute", 1}, {"windowWidth", 800}};
    const struct {
        const char* name;
        std::function<void(const test::TempDir&)> optionsBefore;  // in the store's folder
        Entries values;         // as the game reads them after the load
        Entries settingsAfter;  // the files after the load
        Entries optionsAfter;
        const char* keptAside;  // the old options file's bytes, moved aside to
    } cases[] = {
        {"no options file yet",
         [](const auto&) {},
         old,
         {{"Score", 10}, {"character3", 1}},
         {{"mute", 1}, {"windowWidth", 800}},
         nullptr},
        {"an options file of its own: the older game's option is the newer",
         [](const auto& d) {
             write(d.file("options.plist"), {{"mute", 0}, {"windowHeight", 600}});
         },
         {{"Score", 10},
          {"character3", 1},
          {"mute", 1},
          {"windowWidth", 800},
          {"windowHeight", 600}},
         {{"Score", 10}, {"character3", 1}},
         {{"mute", 1}, {"windowWidth", 800}, {"windowHeight", 600}},
         nullptr},
        {"progress in the options file is not taken",
         [](const auto& d) {
             write(d.file("options.plist"), {{"Score", 999}});
         },
         old,
         {{"Score", 10}, {"character3", 1}},
         {{"mute", 1}, {"windowWidth", 800}},
         nullptr},
        {"an unreadable options file",
         [](const auto& d) { d.write("options.plist", "<plist><dict><key>"); },
         old,
         {{"Score", 10}, {"character3", 1}},
         {{"mute", 1}, {"windowWidth", 800}},
         "options.plist.bad-1"},
        {"an options file that links to nothing",
         [](const auto& d) {
             fs::create_symlink(d.file("gone/options.plist"), d.file("options.plist"));
         },
         old,
         old,
         {},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        write(file(), old);
        c.optionsBefore(dir_);
        const std::string optionsBytes = dir_.read("options.plist");
        restart();
        for (const auto& [key, value] : c.values)
            EXPECT_EQ(settings().getIntegerForKey(key, -1), value) << key;
        EXPECT_EQ(read(file()), c.settingsAfter);
        EXPECT_EQ(read(optionsFile()), c.optionsAfter);
        if (c.keptAside) {
            EXPECT_EQ(dir_.read(c.keptAside), optionsBytes);
        }
        // A later flush keeps every value where the load left it.
        settings().setIntegerForKey("Score", 11);
        settings().flush();
        restart();
        EXPECT_EQ(settings().getIntegerForKey("Score"), 11);
        EXPECT_EQ(settings().getIntegerForKey("mute"), 1);
        EXPECT_EQ(settings().getIntegerForKey("windowWidth"), 800);
    }
}

// A child process flushes a big store over and over, each time with every key
// set to the next generation number, and reports each finished flush through a
// pipe. It is killed at a random moment. The file must then hold one complete
// generation: the last reported one, or the one being written when it died.
TEST_F(SettingsTest, AWriterKilledDuringAFlushLosesNothing) {
    // Big enough that writing the file takes a fair share of each flush, so
    // kills land inside the write often.
    constexpr int kKeys = 5000;
    constexpr int kRounds = 30;
    const auto key = [](int i) { return "key" + std::to_string(i); };
    for (int i = 0; i < kKeys; ++i)
        settings().setIntegerForKey(key(i), 0);
    // Puts generation 0 on disk, so a complete file exists even if the first kill comes early.
    ASSERT_TRUE(settings().flush());

    // The fixed seed repeats the random sequence, but the kill moments still vary with the
    // measured flush time.
    std::mt19937 rng(12345);
    int last = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Loading before the fork gives the child a store that already holds the path and the last
        // stored generation.
        restart();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            for (int g = last + 1;; ++g) {
                for (int i = 0; i < kKeys; ++i)
                    settings().setIntegerForKey(key(i), g);
                // A generation is reported only after its flush succeeded, so a reported number
                // must never be lost. _exit() leaves without running the parent's test clean-up in
                // the child.
                if (!settings().flush() || write(fds[1], &g, sizeof g) != sizeof g)
                    _exit(1);
            }
        }
        // Without this the parent would hold a write end itself, and the draining loop below would
        // wait forever instead of reaching the end of the pipe.
        close(fds[1]);
        // The first report tells how long one flush takes here; the kill comes
        // at a random point of one of the next two.
        const auto started = std::chrono::steady_clock::now();
        int reported = last;
        ASSERT_EQ(read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        const auto flushTime = std::chrono::steady_clock::now() - started;
        std::uniform_int_distribution<long> delay(0, 2 * flushTime.count());
        std::this_thread::sleep_for(std::chrono::steady_clock::duration(delay(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that left through _exit(1) was not ended by a signal, so a failed flush is
        // caught here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";
        // Collects the reports sent between the first one and the kill; the last one read counts.
        for (int g = 0; read(fds[0], &g, sizeof g) == sizeof g;)
            reported = g;
        close(fds[0]);

        settings().reset();
        LogCapture logs;
        // The comma runs the load first and then checks that it logged nothing. The message is
        // evaluated only on failure, when there is a first line to show.
        ASSERT_TRUE((settings().setFilePath(file()), logs.lines().empty())) << logs.lines().front();
        const int stored = settings().getIntegerForKey(key(0), -1);
        // With 12 reported, 13 is also right: the child may die after the flush of 13 took effect
        // but before reporting it.
        EXPECT_TRUE(stored == reported || stored == reported + 1)
            << "stored " << stored << ", last reported " << reported;
        int consistent = 0;
        // Each match adds 1, so one key from another generation makes the sum fall short of kKeys.
        for (int i = 0; i < kKeys; ++i)
            consistent += settings().getIntegerForKey(key(i), -1) == stored;
        EXPECT_EQ(consistent, kKeys);
        // The next child counts on from what is really on disk, which may be one past the last
        // report.
        last = stored;
    }
    EXPECT_FALSE(std::filesystem::exists(file() + ".bad-1"));
}

}  // namespace
}  // namespace engine
