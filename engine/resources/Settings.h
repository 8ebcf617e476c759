#pragma once

// The stored-settings store: the player's state (token balance, unlocked
// vehicles, sound switch) as integers under string keys. Kept in memory and
// written by flush() as a plist dict of integers. The file on disk is always
// either the previous or the new complete store, and a file that cannot be read
// is kept aside rather than replaced, so the player never silently loses what
// was earned.

#include <map>
#include <string>

namespace engine {

class Value;

class Settings {
  public:
    /// The process-wide store. Until setFilePath is called it reads and writes
    /// "settings.plist" in FileUtils' writable folder, loaded on first use.
    static Settings& getInstance();

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The value stored under key, or defaultValue when there is none.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    /// Stores value under key in memory (flush() writes it). A key that a plist
    /// cannot hold (see isPlistText) is refused with a log line.
    void setIntegerForKey(const std::string& key, int value);

    /// Writes the whole store to its file atomically (saveProgressFile,
    /// SaveReport.h). False, with a log line and reported to SaveReport, when
    /// the write fails or is refused (another game holds the folder), or when
    /// the file could not be read and could not be moved aside either (it is
    /// then never overwritten).
    bool flush();

    /// Uses the file at path ("" for the default one) from now on and loads it
    /// (see load()).
    void setFilePath(const std::string& path);
    /// The file in use; "" until the first use or setFilePath.
    const std::string& filePath() const { return path_; }

    /// Replaces the store with the content of its file. A missing file gives an
    /// empty store. A file that cannot be read or parsed, or whose root is not a
    /// dict, is renamed to "<file>.bad-<n>" (moveFileAside) with a warning, and
    /// the store starts empty. A link is followed (flush() writes beside its
    /// target); a link to nothing is kept and the store is never written.
    /// Entries that are not 32-bit integers are skipped with one log line.
    /// False when the file was not read cleanly.
    bool load();

    /// What the player must be told about the file as it was loaded (moved
    /// aside, a broken link, not written), "" when it loaded cleanly. Loads the
    /// store first if it was not.
    const std::string& loadProblem();

    /// Empties the store and forgets its file, as at start-up (for tests).
    void reset();

  private:
    Settings() = default;

    void ensureLoaded();
    void moveAside();
    void blockWrites(const std::string& problem);
    void readEntries(const Value& root);

    std::map<std::string, int> values_;
    std::string path_;
    bool loaded_ = false;
    bool writeBlocked_ = false;  // an unreadable file that could not be moved aside
    std::string problem_;
};

}  // namespace engine
