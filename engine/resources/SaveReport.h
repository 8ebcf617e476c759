#pragma once

// Saves of the player's progress (settings, leaderboards, best runs) that
// fail are told to the player, once per cause, and mark the session unsaved,
// which the summary reports. The stores write through saveProgressFile, which
// also keeps them out of a data folder another game holds (DataFolderLock).

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/AtomicFile.h"

namespace engine {

enum class SaveFailure {
    /// Another game holds the data folder.
    FolderInUse,
    /// The disk is full, or a quota or the file-size limit is reached.
    NoRoom,
    /// The folder cannot be written: read-only, or not the player's.
    ReadOnly,
    /// A file that could not be read is kept as it is and not written; the
    /// player was told when it was read.
    Kept,
    Other,
};

/// The cause of a failed write from its errno.
SaveFailure saveFailureOf(int err);

class SaveReport {
  public:
    using Teller = std::function<void(const std::string& message)>;

    static SaveReport& getInstance();

    SaveReport(const SaveReport&) = delete;
    SaveReport& operator=(const SaveReport&) = delete;

    /// How the player is told (the game shows a message box); until there is
    /// one a message is only logged, and told again once there is.
    void setTeller(Teller teller) { teller_ = std::move(teller); }
    /// Progress was not saved: the session is unsaved, and the player is told
    /// why the first time its cause comes up (err: the errno, for Other).
    void failed(SaveFailure cause, int err = 0);
    /// Tells the player about cause, once, before any save failed (a folder
    /// another game holds, found at start).
    void tell(SaveFailure cause, int err = 0);
    /// Nothing of this session failed to be saved.
    bool allSaved() const { return allSaved_; }
    /// As at start, with no teller (for tests).
    void reset();

  private:
    SaveReport() = default;

    Teller teller_;
    std::set<std::string> told_;
    bool allSaved_ = true;
};

/// Replaces the progress file at path with bytes (writeFileAtomically, under
/// access) unless another game holds its folder. False on failure, reported to
/// SaveReport, with the reason in *error, or logged when error is null.
bool saveProgressFile(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                      FileAccess access = FileAccess::AsBefore);
/// moveFileAside (AtomicFile.h) for a progress file that cannot be read, under
/// the same rules: false, reported, when it cannot be moved.
bool keepProgressFileAside(const std::string& path, std::string& aside, std::string* error);

}  // namespace engine
