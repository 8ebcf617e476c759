#pragma once

// Tests and benchmarks never write into a player's folders: whatever starts
// the game keeps its progress, options, downloads and log in a scratch folder.

#include "engine/resources/DataFolderLock.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SaveReport.h"
#include "engine/resources/Settings.h"
#include "unit/engine/TempDir.h"

namespace engine::test {

/// Every folder the game writes, and the stored settings' files, in dir.
inline void storeIn(const TempDir& dir) {
    FileUtils::getInstance().setWritablePath(dir.path());
    Settings::getInstance().setFilePath(dir.file("settings.plist"));
}

/// The stored settings, the saves' report and the data folder's lock
/// forgotten and the folders back at their defaults, as at start-up.
inline void forgetStorage() {
    Settings::getInstance().reset();
    SaveReport::getInstance().reset();
    DataFolderLock::getInstance().unlock();
    FileUtils::getInstance().setWritablePath("");
}

/// storeIn a scratch folder of its own while it lives.
class ScratchStorage {
  public:
    ScratchStorage() { storeIn(dir_); }
    ~ScratchStorage() { forgetStorage(); }
    ScratchStorage(const ScratchStorage&) = delete;
    ScratchStorage& operator=(const ScratchStorage&) = delete;

    const TempDir& dir() const { return dir_; }

  private:
    TempDir dir_;
};

}  // namespace engine::test
