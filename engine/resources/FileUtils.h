#pragma once

// Where the game's files are: the read-only asset roots with their search
// paths, and the folders the game writes into, one per kind of file (the XDG
// base directories of a desktop user).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// The kinds of files the game writes, each kept in a folder of its own.
enum class Folder {
    Data,    ///< progress: the stored settings, leaderboards, best runs, screenshots
    Config,  ///< options the player chose: window, sound, switches
    Cache,   ///< downloads, fetched again when missing
    State,   ///< the log
};

class FileUtils {
  public:
    /// Largest file getContents reads (the biggest asset is an atlas picture).
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    /// The process-wide instance. Its asset roots start as {defaultAssetRoot()}
    /// and its search paths empty.
    static FileUtils& getInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    /// Folders that hold the assets, most preferred first.
    void setAssetRoots(std::vector<std::string> roots);
    std::vector<std::string> assetRoots() const;
    /// Sub-folders tried inside every root before the root itself ({"hd"}).
    void setSearchPaths(std::vector<std::string> paths);
    std::vector<std::string> searchPaths() const;
    /// Counts the changes of the asset roots and search paths: a path looked
    /// up under one count may name another file under the next.
    std::uint64_t lookupGeneration() const;

    /// The path of an existing regular file for name, or "" when there is none
    /// (logged once per name, so a lookup made every frame does not flood the
    /// log). An absolute name is returned as is when it exists. A relative name
    /// is tried as root/searchpath/name for each search path in order, then as
    /// root/name, root by root. This is a lookup, not a sandbox: a name is
    /// joined as written, ".." included, so it must come from the game's own
    /// code or assets, never from the network.
    std::string fullPathForFilename(const std::string& name) const;

    /// True when path names an existing regular file; a relative path is looked
    /// up like fullPathForFilename, without logging.
    bool isFileExist(const std::string& path) const;

    /// Reads the regular file at fullPath (opened as given, no lookup) into out.
    /// False, with one log line and out left empty, when it cannot be opened or
    /// read, is not a regular file, or is larger than kMaxFileSize.
    bool getContents(const std::string& fullPath, std::string& out) const;
    /// getContents with its own size limit (bytes) and without the log line:
    /// false, with out empty and the reason in problem, when it fails.
    bool readFile(const std::string& fullPath, std::string& out, std::size_t limit,
                  std::string& problem) const;

    /// The folder for files of one kind, ending with '/'. Created (with its
    /// parents) on first use. By default the XDG folder of that kind with
    /// "velkaro/" under it (defaultFolder); all of them dir after
    /// setWritablePath(dir).
    std::string folderPath(Folder kind) const;
    /// The progress folder, folderPath(Folder::Data).
    std::string getWritablePath() const;
    /// Keeps every kind of file in dir (a separator is added when missing) from
    /// now on, as --data-dir does; "" restores the default folders.
    void setWritablePath(const std::string& dir);

    /// Where a kind of file goes by default: $XDG_DATA_HOME, $XDG_CONFIG_HOME,
    /// $XDG_CACHE_HOME or $XDG_STATE_HOME with "velkaro/" under it when the
    /// variable holds an absolute path; else (unset, empty or relative, which
    /// the XDG rules say to ignore) ~/.local/share, ~/.config, ~/.cache or
    /// ~/.local/state, the home folder from $HOME or, without it, the user's
    /// entry in the password database.
    static std::string defaultFolder(Folder kind);

    /// The first existing folder of exeDir/assets, exeDir/../share/velkaro/assets
    /// (installed); else workDir/assets, whether it exists or not.
    static std::string findAssetRoot(const std::string& exeDir, const std::string& workDir);
    /// findAssetRoot for this program (its directory from /proc/self/exe) and
    /// the current working directory.
    static std::string defaultAssetRoot();

  private:
    FileUtils();

    std::string lookUp(const std::string& name) const;

    mutable std::mutex mutex_;  // the HTTP worker may look up paths too
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::uint64_t lookupGeneration_ = 0;
    struct Writable {
        std::string path;
        bool ready = false;  // made (or tried) since the path was set
    };
    static constexpr std::size_t kFolderCount = static_cast<std::size_t>(Folder::State) + 1;
    mutable Writable writable_[kFolderCount];
    mutable std::set<std::string> reportedMissing_;
};

}  // namespace engine
