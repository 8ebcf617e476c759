// One game at a time saves in a data folder: a game that finds the folder
// held saves nothing there and the player hears of it once. Another game's
// lock is an flock on another open file of the lock, as another process's is;
// the shell test games-share-a-folder.sh runs real games side by side.

#include "engine/resources/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/resources/SaveReport.h"
#include "engine/resources/Settings.h"

namespace engine {
namespace {

class DataFolderLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings::getInstance().reset();
        SaveReport::getInstance().setTeller(
            [this](const std::string& message) { told.push_back(message); });
        dir.write("settings.plist",
                  "<plist version=\"1.0\"><dict><key>Score</key><integer>342</integer></dict>"
                  "</plist>");
    }
    void TearDown() override {
        if (otherGame >= 0)
            close(otherGame);
        DataFolderLock::getInstance().unlock();
        SaveReport::getInstance().reset();
        Settings::getInstance().reset();
    }

    void anotherGameHoldsTheFolder() {
        otherGame = open(dir.file(DataFolderLock::kFileName).c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(otherGame, 0);
        ASSERT_EQ(flock(otherGame, LOCK_EX | LOCK_NB), 0);
    }

    int storedScore() {
        Settings::getInstance().reset();
        Settings::getInstance().setFilePath(dir.file("settings.plist"));
        return Settings::getInstance().getIntegerForKey("Score");
    }

    test::TempDir dir;
    test::TempDir elsewhere;
    int otherGame = -1;
    std::vector<std::string> told;
};

TEST_F(DataFolderLockTest, ASecondGameSavesNothingInTheFolderAndIsToldOnce) {
    anotherGameHoldsTheFolder();
    DataFolderLock& lock = DataFolderLock::getInstance();
    EXPECT_EQ(lock.lock(dir.path()), DataFolderLock::State::InUse);
    EXPECT_EQ(lock.lock(dir.path()), DataFolderLock::State::InUse) << "asked again";

    Settings& settings = Settings::getInstance();
    settings.setFilePath(dir.file("settings.plist"));
    settings.setIntegerForKey("Score", 755);
    EXPECT_FALSE(settings.flush());
    EXPECT_FALSE(settings.flush());
    EXPECT_FALSE(SaveReport::getInstance().allSaved());
    EXPECT_EQ(storedScore(), 342);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Another Velkaro game is using the data folder"), std::string::npos);

    // Files in other folders are not the other game's.
    EXPECT_TRUE(saveProgressFile(elsewhere.file("settings.plist"), "x"));
}

TEST_F(DataFolderLockTest, TheGameThatHoldsTheFolderSavesAndKeepsItUntilItLetsGo) {
    DataFolderLock& lock = DataFolderLock::getInstance();
    EXPECT_EQ(lock.lock(dir.path()), DataFolderLock::State::Held);
    EXPECT_EQ(lock.lock(dir.path() + "/"), DataFolderLock::State::Held) << "asked again";
    const int other = open(dir.file(DataFolderLock::kFileName).c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0) << "a second game finds it held";

    Settings& settings = Settings::getInstance();
    settings.setFilePath(dir.file("settings.plist"));
    settings.setIntegerForKey("Score", 755);
    EXPECT_TRUE(settings.flush());
    EXPECT_EQ(storedScore(), 755);
    EXPECT_TRUE(SaveReport::getInstance().allSaved());
    EXPECT_TRUE(told.empty());

    lock.unlock();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "given back";
    close(other);
}

}  // namespace
}  // namespace engine
