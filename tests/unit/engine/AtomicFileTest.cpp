/*
 * Checks that writeFileAtomically either replaces the whole file or leaves the old one as it was,
 * and that it leaves no stray files behind. A table of cases plants files, folders and links in a
 * fresh folder, writes the text "new", then compares the result, the error text and the full list
 * of names. Separate tests cover the file mode, logging when the caller takes no error, and a file
 * size limit imposed in a child process.
 */
#include "engine/base/AtomicFile.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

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

}  // namespace
}  // namespace engine
