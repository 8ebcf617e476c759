#include "engine/resources/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "support/ScopedEnv.h"

namespace engine {
namespace {

using test::ScopedEnv;

// Restores the process-wide lookup state that a test changes.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        roots_ = fu().assetRoots();
        searchPaths_ = fu().searchPaths();
    }
    void TearDown() override {
        fu().setAssetRoots(roots_);
        fu().setSearchPaths(searchPaths_);
        // An empty path drops the test's folder, so the next getWritablePath works out the default
        // again.
        fu().setWritablePath("");
    }
    static FileUtils& fu() { return FileUtils::getInstance(); }

    test::TempDir dir_;

  private:
    std::vector<std::string> roots_, searchPaths_;
};

struct LookupCase {
    const char* name;
    std::vector<std::string> files;  // under the temp dir; a trailing '/' makes a folder
    std::string lookup;
    std::string expected;  // relative to the temp dir, "" for not found
};

// With roots A and B and search paths hd and sd, the order is A/hd, A/sd, A, B/hd, B/sd, B. So
// A/f.png is found before B/hd/f.png: the root counts for more than the search path.
TEST_F(FileUtilsTest, LooksUpSearchPathsThenTheRootRootByRoot) {
    const LookupCase cases[] = {
        {"search path first", {"A/hd/f.png", "A/f.png"}, "f.png", "A/hd/f.png"},
        {"earlier search path first", {"A/sd/f.png", "A/hd/f.png"}, "f.png", "A/hd/f.png"},
        {"later search path", {"A/sd/f.png", "A/f.png"}, "f.png", "A/sd/f.png"},
        {"first root wins", {"A/f.png", "B/hd/f.png"}, "f.png", "A/f.png"},
        {"second root", {"B/hd/f.png", "B/f.png"}, "f.png", "B/hd/f.png"},
        {"second root itself", {"B/f.png"}, "f.png", "B/f.png"},
        {"sub-folder in the name", {"A/hd/lvl/f.svg"}, "lvl/f.svg", "A/hd/lvl/f.svg"},
        {"folders do not match", {"A/hd/f.png/", "B/f.png"}, "f.png", "B/f.png"},
        {"missing", {"A/g.png"}, "f.png", ""},
        {"empty name", {"A/f.png"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that files of an earlier case cannot be found by a later
        // one.
        test::TempDir tmp;
        for (const auto& f : c.files) {
            if (f.back() == '/') {
                std::filesystem::create_directories(tmp.file(f));
            } else {
                tmp.write(f, "x");
            }
        }
        // One root has a trailing separator and the other has none. The results are compared as
        // text, so a doubled or missing separator would fail.
        fu().setAssetRoots({tmp.file("A"), tmp.file("B") + "/"});
        fu().setSearchPaths({"hd", "sd"});
        const std::string found = fu().fullPathForFilename(c.lookup);
        EXPECT_EQ(found, c.expected.empty() ? "" : tmp.file(c.expected));
        EXPECT_EQ(fu().isFileExist(c.lookup), !c.expected.empty());
    }
}

TEST_F(FileUtilsTest, AbsolutePathsAreReturnedAsTheyAreWhenTheyExist) {
    dir_.write("abs.txt", "x");
    // The only root does not exist, so a hit can come only from the absolute path itself.
    fu().setAssetRoots({dir_.file("nowhere")});
    EXPECT_EQ(fu().fullPathForFilename(dir_.file("abs.txt")), dir_.file("abs.txt"));
    EXPECT_EQ(fu().fullPathForFilename(dir_.file("gone.txt")), "");
}

TEST_F(FileUtilsTest, AMissingNameIsLoggedOnce) {
    fu().setAssetRoots({dir_.path()});
    LogCapture logs;
    // Asking whether a file exists is a quiet probe. Only fullPathForFilename logs a miss.
    EXPECT_FALSE(fu().isFileExist("probe.png"));
    EXPECT_TRUE(logs.lines().empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fu().fullPathForFilename("nothing-here.png"), "");
    // A second name gets a line of its own: the once is per name, not per process.
    EXPECT_EQ(fu().fullPathForFilename("nor-this.png"), "");
    EXPECT_EQ(logs.count("nothing-here.png"), 1u);
    EXPECT_EQ(logs.count("nor-this.png"), 1u);
}

TEST_F(FileUtilsTest, GetContentsReadsRegularFilesOnly) {
    // The length is given because the bytes include a zero, at which a plain C string would end.
    const std::string bytes("a\0b\xff\n", 5);
    dir_.write("f.bin", bytes);
    std::string out;
    ASSERT_TRUE(fu().getContents(dir_.file("f.bin"), out));
    EXPECT_EQ(out, bytes);

    // Opening a pipe for reading normally blocks until something opens it for writing, so
    // getContents has to turn it down without waiting.
    ASSERT_EQ(mkfifo(dir_.file("fifo").c_str(), 0600), 0);
    {
        const int fd = open(dir_.file("huge").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        // One byte over the bound is the smallest size that must be refused.
        ASSERT_EQ(ftruncate(fd, FileUtils::kMaxFileSize + 1), 0);  // sparse, costs no disk
        close(fd);
    }
    for (const char* name : {"missing", "fifo", "huge", ""}) {
        SCOPED_TRACE(name);
        LogCapture logs;
        // Old content shows that a failed read empties the output instead of leaving it alone.
        out = "stale";
        EXPECT_FALSE(fu().getContents(dir_.file(name), out));
        EXPECT_EQ(out, "");
        EXPECT_EQ(logs.lines().size(), 1u);
    }
}

TEST_F(FileUtilsTest, WritablePathEndsWithASeparatorAndIsCreated) {
    fu().setWritablePath(dir_.file("a/b/c"));
    const std::string path = fu().getWritablePath();
    EXPECT_EQ(path, dir_.file("a/b/c/"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // A separator already there is not doubled.
    fu().setWritablePath(dir_.file("d/"));
    EXPECT_EQ(fu().getWritablePath(), dir_.file("d/"));
}

// Each kind of file in its XDG folder: the variable when it holds an absolute
// path (made when it is not there), else the default under HOME.
TEST_F(FileUtilsTest, EachKindOfFileGoesToItsXdgFolderElseTheDefaultUnderHome) {
    const struct Kind {
        Folder folder;
        const char* variable;
        const char* underHome;
    } kinds[] = {
        {Folder::Data, "XDG_DATA_HOME", "home/.local/share/velkaro/"},
        {Folder::Config, "XDG_CONFIG_HOME", "home/.config/velkaro/"},
        {Folder::Cache, "XDG_CACHE_HOME", "home/.cache/velkaro/"},
        {Folder::State, "XDG_STATE_HOME", "home/.local/state/velkaro/"},
    };
    const struct {
        const char* name;
        std::optional<std::string> value;
        const char* expected;  // under the temp dir; null: the default under HOME
    } cases[] = {
        {"set", dir_.file("xdg"), "xdg/velkaro/"},
        {"set with a separator", dir_.file("xdg/"), "xdg/velkaro/"},
        {"pointing at nothing yet", dir_.file("not/there"), "not/there/velkaro/"},
        {"unset", std::nullopt, nullptr},
        {"empty", "", nullptr},
        {"relative", "relative/xdg", nullptr},
    };
    const ScopedEnv home("HOME", dir_.file("home").c_str());
    for (const Kind& kind : kinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.variable) + " " + c.name);
            // The other kinds' variables point elsewhere: each reads only its own.
            std::optional<ScopedEnv> others[std::size(kinds)];
            for (std::size_t i = 0; i < std::size(kinds); ++i)
                if (kinds[i].variable != kind.variable)
                    others[i].emplace(kinds[i].variable, dir_.file("other").c_str());
            const ScopedEnv env(kind.variable, c.value ? c.value->c_str() : nullptr);
            fu().setWritablePath("");
            const std::string expected = dir_.file(c.expected ? c.expected : kind.underHome);
            EXPECT_EQ(FileUtils::defaultFolder(kind.folder), expected);
            EXPECT_EQ(fu().folderPath(kind.folder), expected);
            EXPECT_TRUE(std::filesystem::is_directory(expected));
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.file("relative")))
        << "a relative variable is ignored";
}

TEST_F(FileUtilsTest, WithoutHomeTheDefaultsAreUnderThePasswordDatabasesHome) {
    const ScopedEnv home("HOME", nullptr);
    const ScopedEnv data("XDG_DATA_HOME", nullptr);
    const ScopedEnv state("XDG_STATE_HOME", "");
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    const std::string own = pw->pw_dir;
    // Only the paths: nothing is made in the real home.
    EXPECT_EQ(FileUtils::defaultFolder(Folder::Data), own + "/.local/share/velkaro/");
    EXPECT_EQ(FileUtils::defaultFolder(Folder::State), own + "/.local/state/velkaro/");
}

TEST_F(FileUtilsTest, ADataDirHoldsEveryKindOfFileAndEmptyGoesBackToTheXdgFolders) {
    const ScopedEnv home("HOME", dir_.file("home").c_str());
    const ScopedEnv data("XDG_DATA_HOME", nullptr);
    const ScopedEnv config("XDG_CONFIG_HOME", dir_.file("config").c_str());
    fu().setWritablePath(dir_.file("one"));
    for (Folder kind : {Folder::Data, Folder::Config, Folder::Cache, Folder::State})
        EXPECT_EQ(fu().folderPath(kind), dir_.file("one/"));
    EXPECT_EQ(fu().getWritablePath(), dir_.file("one/"));
    fu().setWritablePath("");
    EXPECT_EQ(fu().folderPath(Folder::Config), dir_.file("config/velkaro/"));
    EXPECT_EQ(fu().getWritablePath(), dir_.file("home/.local/share/velkaro/"));
}

TEST_F(FileUtilsTest, AssetRootIsNextToTheProgramElseInstalledElseTheWorkingDirectory) {
    // The installed path keeps its ".." because the result is compared as text. With nothing
    // found, the working directory's assets folder is returned although it does not exist.
    const struct {
        const char* name;
        std::vector<std::string> folders;
        std::string expected;
    } cases[] = {
        {"build tree", {"bin/assets", "share/velkaro/assets"}, "bin/assets"},
        {"installed", {"share/velkaro/assets", "work/assets"}, "bin/../share/velkaro/assets"},
        {"working directory", {"work/assets"}, "work/assets"},
        {"nothing found", {}, "work/assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir tmp;
        // The folder must exist even when empty, or the system could not resolve "bin/../share".
        std::filesystem::create_directories(tmp.file("bin"));
        for (const auto& f : c.folders)
            std::filesystem::create_directories(tmp.file(f));
        EXPECT_EQ(FileUtils::findAssetRoot(tmp.file("bin"), tmp.file("work")),
                  tmp.file(c.expected));
    }
}

}  // namespace
}  // namespace engine
