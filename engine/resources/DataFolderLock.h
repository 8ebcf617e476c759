#pragma once

// One game at a time keeps its progress in a data folder. The stores read
// their files once and write them whole, so a second game on the same folder
// would replace what the first one banked with what it read at its start.
// The first game therefore holds an exclusive lock on the folder for as long
// as it runs; a later one finds it held, is told so, and saves nothing there.

#include <string>

namespace engine {

class DataFolderLock {
  public:
    enum class State {
        /// No folder locked (none asked for, or its lock file cannot be made:
        /// a read-only folder, whose saves then fail on their own).
        Unlocked,
        /// This game holds the folder.
        Held,
        /// Another game holds the folder: nothing may be saved in it.
        InUse,
    };

    /// The lock file in the folder.
    static constexpr const char* kFileName = "velkaro.lock";

    /// The process-wide lock; never destroyed, so it is held until the very end.
    static DataFolderLock& getInstance();

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes folder for this game (flock on kFileName in it, given back by
    /// the system however the game ends), giving up a folder held before.
    /// Asking again for the folder this game holds keeps it.
    State lock(const std::string& folder);
    /// Gives the folder up.
    void unlock();

    State state() const { return state_; }
    /// True when path lies in the folder another game holds: it must not be
    /// written.
    bool refuses(const std::string& path) const;

  private:
    DataFolderLock() = default;

    int fd_ = -1;
    std::string folder_;  // ends with a separator
    State state_ = State::Unlocked;
};

}  // namespace engine
