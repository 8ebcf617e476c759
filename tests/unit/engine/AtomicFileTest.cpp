#include "engine/base/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "TempDir.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every name in the folder (recursively), so a test sees a stray temporary file.
std::set<std::string> namesIn(const test::TempDir& dir) {
    std::set<std::string> names;
    // The iterator does not descend into linked folders, and the relative path is worked out from
    // the text alone, so a link is listed under its own name and not its target's.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        names.insert(entry.path().lexically_relative(dir.path()).string());
    return names;
}

// The target is stored as written, so a relative one is resolved from the folder that holds the
// link, not from the working directory.
void link(const test::TempDir& dir, const std::string& to, const std::string& at) {
    fs::create_symlink(to, dir.file(at));
}

// One row of the table: plant sets up the folder, then "new" is written to writeTo. The after list
// must name every entry left in the folder, subfolders included; for a folder the content is not
// compared.
struct Case {
    const char* name;
    std::function<void(const test::TempDir&)> plant;
    std::string writeTo;
    bool ok;
    // Files and their content afterwards; "<link>" for a link that must stay one.
    std::vector<std::pair<std::string, std::string>> after;
    std::string errorFragment = "";
};

TEST(AtomicFile, WritesBesideTheTargetAndNothingPlantedRedirectsOrBlocksIt) {
    const auto old = [](const test::TempDir& d) { d.write("s.plist", "old"); };
    const Case cases[] = {
        {"new file", [](const test::TempDir&) {}, "s.plist", true, {{"s.plist", "new"}}},
        {"replaces the old file", old, "s.plist", true, {{"s.plist", "new"}}},
        {"link planted at the old temporary name",
         [&](const test::TempDir& d) {
             old(d);
             d.write("victim", "precious");
             // A writer that opened this fixed name would follow the link and overwrite victim, so
             // victim's content is checked as well.
             link(d, d.file("victim"), "s.plist.tmp");
         },
         "s.plist",
         true,
         {{"s.plist", "new"}, {"victim", "precious"}, {"s.plist.tmp", "<link>"}}},
        {"stale temporary file of a crash",
         [&](const test::TempDir& d) {
             old(d);
             // The leftover is neither reused nor removed: it must still read "half" afterwards.
             d.write("s.plist.tmp", "half");
         },
         "s.plist",
         true,
         {{"s.plist", "new"}, {"s.plist.tmp", "half"}}},
        {"folder at the old temporary name",
         [&](const test::TempDir& d) {
             old(d);
             fs::create_directory(d.file("s.plist.tmp"));
         },
         "s.plist",
         true,
         {{"s.plist", "new"}, {"s.plist.tmp", ""}}},
        {"a link is followed and stays a link",
         [](const test::TempDir& d) {
             d.write("real/s.plist", "old");
             link(d, "real/s.plist", "s.plist");
         },
         "s.plist",
         true,
         {{"s.plist", "<link>"}, {"real", ""}, {"real/s.plist", "new"}}},
        {"a chain of relative links",
         [](const test::TempDir& d) {
             d.write("a/b/s.plist", "old");
             // Relative to a/, this leads to a/b/s.plist. The full chain is s.plist, a/hop,
             // a/b/s.plist, so each hop has to be resolved from the folder of its own link; from
             // the top folder, b/s.plist would not exist.
             link(d, "b/s.plist", "a/hop");
             link(d, "a/hop", "s.plist");
         },
         "s.plist",
         true,
         {{"s.plist", "<link>"},
          {"a", ""},
          {"a/hop", "<link>"},
          {"a/b", ""},
          {"a/b/s.plist", "new"}}},
        {"a dangling link is kept and refused",
         [](const test::TempDir& d) { link(d, "gone/s.plist", "s.plist"); },
         "s.plist",
         false,
         {{"s.plist", "<link>"}},
         "does not exist"},
        {"a loop of links",
         [](const test::TempDir& d) {
             // The two links point at each other, so resolving must give up with the system's
             // error for too many links instead of going round forever.
             link(d, "b", "s.plist");
             link(d, "s.plist", "b");
         },
         "s.plist",
         false,
         {{"s.plist", "<link>"}, {"b", "<link>"}},
         "Too many levels"},
        {"no such folder", [](const test::TempDir&) {}, "no/s.plist", false, {}, "create"},
        {"a folder in the way",
         [](const test::TempDir& d) { fs::create_directory(d.file("s.plist")); },
         "s.plist",
         false,
         {{"s.plist", ""}},
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's files out of the next one's name list.
        test::TempDir dir;
        c.plant(dir);
        std::string error;
        EXPECT_EQ(writeFileAtomically(dir.file(c.writeTo), "new", &error), c.ok) << error;
        EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
        std::set<std::string> expected;
        for (const auto& [name, content] : c.after) {
            expected.insert(name);
            if (content == "<link>") {
                EXPECT_TRUE(fs::is_symlink(dir.file(name))) << name;
            } else if (fs::is_regular_file(dir.file(name))) {
                // A listed file that is missing skips this check and is caught by the comparison
                // of names below.
                EXPECT_EQ(dir.read(name), content) << name;
            }
        }
        // Comparing the whole set also catches a temporary file that was left behind.
        EXPECT_EQ(namesIn(dir), expected);
    }
}

TEST(AtomicFile, KeepsTheModeOfTheFileItReplaces) {
    test::TempDir dir;
    dir.write("s.plist", "old");
    ASSERT_EQ(chmod(dir.file("s.plist").c_str(), 0600), 0);
    ASSERT_TRUE(writeFileAtomically(dir.file("s.plist"), "new"));
    struct stat st {};
    ASSERT_EQ(stat(dir.file("s.plist").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(AtomicFile, AFailureWithoutAnErrorOutIsLoggedOnce) {
    test::TempDir dir;
    LogCapture logs;
    // No error pointer is passed, which is what sends the message to the log; the capture must
    // already be in place.
    EXPECT_FALSE(writeFileAtomically(dir.file("no/folder/s.plist"), "x"));
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("no/folder/s.plist"), std::string::npos);
}

// The limit applies to the whole process, so each write runs in a child; before
// the writer ignored SIGXFSZ the child died of it, leaving the temporary file.
TEST(AtomicFile, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
    const struct {
        const char* name;
        std::size_t bytes;
        bool ok;
    } cases[] = {
        {"within the limit", 1000, true},
        {"exactly the limit", 4096, true},
        {"one byte over", 4097, false},
        {"far over", 1 << 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.write("s.plist", "old");
        // The child works on a copy of memory, so a failed expectation there would not reach the
        // parent. It reports through its exit status, and the parent inspects the folder on disk.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Soft and hard limit are both 4096 bytes, so a file of 4096 still fits and one of
            // 4097 does not.
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string error;
            const bool ok =
                writeFileAtomically(dir.file("s.plist"), std::string(c.bytes, 'x'), &error);
            const bool saysWhy = error.find("File too large") != std::string::npos;
            // Status 0 means written, 1 refused with the expected reason, 2 failed for some other
            // reason. _exit ends the child here, without exit handlers, so it never runs on into
            // the parent's checks.
            _exit(ok ? 0 : saysWhy ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only if the child ended by itself, so death by a signal
        // has to be ruled out first.
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.ok ? 0 : 1);
        EXPECT_EQ(dir.read("s.plist"), c.ok ? std::string(c.bytes, 'x') : "old");
        EXPECT_EQ(namesIn(dir), std::set<std::string>{"s.plist"});
    }
}

bool isOwnFile(std::string_view name) {
    return name.ends_with(".plist");
}

/// A program that holds a lock on path until it is killed, as a save that is
/// writing there does.
pid_t holdLocked(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(path.c_str(), O_RDONLY);
        const bool locked = fd >= 0 && flock(fd, LOCK_EX) == 0;
        if (write(ready[1], &locked, 1) != 1 || !locked)
            _exit(1);
        pause();
        _exit(0);
    }
    bool locked = false;
    const bool told = read(ready[0], &locked, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    return told && locked ? child : -1;
}

TEST(AtomicFile, TheCleanUpRemovesOnlyTemporariesOfItsOwnFilesThatNoSaveHolds) {
    const char* kLeft = "s.plist.tmp-Ab3dE5gH9k";
    struct Row {
        const char* name;
        std::function<void(const test::TempDir&)> plant;
        std::set<std::string> after;  // besides s.plist
    };
    const Row rows[] = {
        {"one a stopped save left", [&](const test::TempDir& d) { d.write(kLeft, "half"); }, {}},
        {"two of them, beside other names",
         [&](const test::TempDir& d) {
             d.write(kLeft, "half");
             d.write("b.plist.tmp-0123456789", "half");
             d.write("s.plist.bad-1", "kept aside");
             d.write("s.plist.tmp", "not ours");
         },
         {"s.plist.bad-1", "s.plist.tmp"}},
        {"of a file that is not the game's",
         [](const test::TempDir& d) { d.write("notes.txt.tmp-Ab3dE5gH9k", "x"); },
         {"notes.txt.tmp-Ab3dE5gH9k"}},
        {"suffixes not of the save's kind",
         [](const test::TempDir& d) {
             d.write("s.plist.tmp-Ab3dE", "x");
             d.write("s.plist.tmp-Ab3dE5gH9kX", "x");
             d.write("s.plist.tmp-Ab3d_5gH9k", "x");
             d.write(".tmp-Ab3dE5gH9k", "x");
         },
         {"s.plist.tmp-Ab3dE", "s.plist.tmp-Ab3dE5gH9kX", "s.plist.tmp-Ab3d_5gH9k",
          ".tmp-Ab3dE5gH9k"}},
        {"a link at the name, and a folder",
         [&](const test::TempDir& d) {
             d.write("victim", "precious");
             link(d, d.file("victim"), kLeft);
             fs::create_directory(d.file("b.plist.tmp-0123456789"));
         },
         {"victim", kLeft, "b.plist.tmp-0123456789"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        dir.write("s.plist", "saved");
        row.plant(dir);
        const std::size_t before = namesIn(dir).size();
        LogCapture logs;
        const int removed = removeLeftTemporaries(dir.path(), isOwnFile);
        std::set<std::string> expected = row.after;
        expected.insert("s.plist");
        EXPECT_EQ(namesIn(dir), expected);
        EXPECT_EQ(removed, static_cast<int>(before - expected.size()));
        EXPECT_EQ(logs.lines().size(), static_cast<std::size_t>(removed));
        EXPECT_EQ(dir.read("s.plist"), "saved");
    }
}

TEST(AtomicFile, ATemporaryIsRemovedOnlyOnceTheSaveHoldingItIsGone) {
    test::TempDir dir;
    const std::string left = dir.file("s.plist.tmp-Ab3dE5gH9k");
    dir.write("s.plist.tmp-Ab3dE5gH9k", "half");
    const pid_t saver = holdLocked(left);
    ASSERT_GT(saver, 0);
    EXPECT_EQ(removeLeftTemporaries(dir.path(), isOwnFile), 0) << "its save is still writing";
    kill(saver, SIGTERM);
    waitpid(saver, nullptr, 0);
    EXPECT_EQ(removeLeftTemporaries(dir.path(), isOwnFile), 1);
    EXPECT_FALSE(fs::exists(left));
}

// A game that saves again and again while another starts up and cleans the
// folder, until it is killed in the middle of a save: no save of it fails for
// the clean-ups, and the one after its end leaves only the saved file.
TEST(AtomicFile, CleanUpsBesideSavesInProgressNeverBreakOneAndRemoveWhatAKillLeft) {
    constexpr std::size_t kBytes = 1 << 20;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        test::TempDir dir;
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            close(reports[0]);
            for (char g = 'a';; g = g == 'z' ? 'a' : static_cast<char>(g + 1)) {
                if (!writeFileAtomically(dir.file("s.plist"), std::string(kBytes, g)) ||
                    write(reports[1], &g, 1) != 1)
                    _exit(1);
            }
        }
        close(reports[1]);
        char g = 0;
        ASSERT_EQ(read(reports[0], &g, 1), 1);
        for (int i = 0; i < 50; ++i) {
            removeLeftTemporaries(dir.path(), isOwnFile);
            std::this_thread::sleep_for(std::chrono::microseconds(200 * round));
        }
        kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        close(reports[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "a save failed beside the clean-ups";
        removeLeftTemporaries(dir.path(), isOwnFile);
        EXPECT_EQ(namesIn(dir), std::set<std::string>{"s.plist"});
        const std::string saved = dir.read("s.plist");
        EXPECT_EQ(saved.size(), kBytes);
        EXPECT_EQ(saved.find_first_not_of(saved.front()), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
