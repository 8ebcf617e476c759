#pragma once

// The stored-settings store: the player's state (token balance, unlocked
// vehicles) and options (window, sound switch, the board's address) as
// integers or texts under string keys. Kept in memory and written by flush()
// as plist dicts: options,
// once the game says which keys they are, in an options file of their own, and
// everything else (progress) in the settings file. A file on disk is always
// either the previous or the new complete one, and a file that cannot be read
// is kept aside rather than replaced, so the player never silently loses what
// was earned. Both files are the player's alone: a file that holds options
// (the board's key among them) is written readable by its owner only.

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Settings {
  public:
    /// The process-wide store. Until setFilePath is called it reads and writes
    /// "settings.plist" in FileUtils' progress folder and "options.plist" in its
    /// options folder, loaded on first use.
    static Settings& getInstance();

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The value stored under key, or defaultValue when there is none.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    /// Stores value under key in memory (flush() writes it). A key that a plist
    /// cannot hold (see isPlistText) is refused with a log line.
    void setIntegerForKey(const std::string& key, int value);
    /// The text stored under key, or defaultValue when there is none or the
    /// key holds an integer.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    /// Stores value under key in memory (flush() writes it). A key or a text
    /// that a plist cannot hold (see isPlistText) is refused with a log line.
    void setStringForKey(const std::string& key, const std::string& value);

    /// Writes the whole store atomically: the options file first, when an
    /// option changed (writeFileAtomically, AtomicFile.h), then the settings
    /// file (saveProgressFile, SaveReport.h), which keeps the options too when
    /// their own file could not be written. False, with a log line, when a
    /// write fails or is refused (another game holds the data folder; reported
    /// to SaveReport for the settings file, the progress), or when a file could
    /// not be read and could not be moved aside either (it is then never
    /// overwritten).
    bool flush();

    /// Says which keys are options; without it every key is progress and the
    /// options file is neither read nor written. Kept over reset(). Set before
    /// the first use, so that options an older game kept in the settings file
    /// move to their own file as the store loads.
    void setOptionKeys(std::function<bool(const std::string&)> isOption);

    /// Uses the settings file at path, and "options.plist" beside it, from now
    /// on ("" for the default ones) and loads them (see load()).
    void setFilePath(const std::string& path);
    /// The settings file in use; "" until the first use or setFilePath.
    const std::string& filePath() const { return path_; }
    /// The options file in use; "" until the first use or setFilePath.
    const std::string& optionsFilePath() const { return optionsPath_; }

    /// Replaces the store with the content of its files. A missing file gives
    /// no entries. A file that cannot be read or parsed, or whose root is not a
    /// dict, is renamed to "<file>.bad-<n>" (moveFileAside) with a warning, and
    /// its entries start empty. A link is followed (flush() writes beside its
    /// target); a link to nothing is kept and that file is never written.
    /// Entries that are neither 32-bit integers nor texts are skipped with one
    /// log line.
    /// Options found in the settings file (where an older game keeps them) win
    /// over the options file's and are moved to the options file at once. False
    /// when the settings file was not read cleanly.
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
    bool loadProgress();
    void loadOptions();
    bool writeOptions();
    void blockWrites(const std::string& problem);
    bool isOption(const std::string& key) const { return isOption_ && isOption_(key); }

    using Entry = std::variant<int, std::string>;
    using Entries = std::map<std::string, Entry>;

    void store(const std::string& key, Entry value);

    Entries values_;
    Entries optionsOnDisk_;  // the options file's, as last read or written
    std::string path_;
    std::string optionsPath_;
    std::function<bool(const std::string&)> isOption_;
    bool loaded_ = false;
    bool writeBlocked_ = false;    // an unreadable settings file that could not be moved aside
    bool optionsBlocked_ = false;  // the same of the options file
    std::string problem_;
};

}  // namespace engine
