#pragma once

// Every file the game writes (settings, leaderboards, downloads, screenshots,
// recordings) is replaced through writeFileAtomically, so that a crash, a full
// disk or a file-size limit at any moment leaves either the old or the new
// complete file, and nothing planted in the folder (a link at a temporary name,
// a temporary file a crash left behind) can redirect or block a save.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Who may read a file written whole: as the file it replaces (a new one as
/// the umask leaves it), or its owner only (0600, whatever it was), for a file
/// that holds a secret.
enum class FileAccess { AsBefore, OwnerOnly };

/// Replaces the file at path with bytes.
///
/// When path is a symbolic link (or a chain of them) the file it ends at is
/// replaced and the link stays; a link that ends at nothing is an error and is
/// left as it is. The bytes go to a new temporary file with a unique name in
/// the target's folder, created with O_CREAT|O_EXCL|O_NOFOLLOW (so it is never
/// an existing file or link) and named "<target>.tmp-" and ten letters or
/// digits, which keeps the mode of the file it replaces (or gets 0600 with
/// FileAccess::OwnerOnly), is locked (flock)
/// while it is written, is synced and renamed over the target; the folder is
/// synced after the rename.
/// On any failure the temporary file is removed and the target is untouched. A
/// write beyond the process's file-size limit fails like any other: from the
/// first call on SIGXFSZ is ignored (ignoreFileSizeSignal).
///
/// False on failure, with the reason in *error, or logged when error is null,
/// and its cause in errno (ENOSPC, EROFS, EFBIG, ...). The target's folder
/// must exist.
bool writeFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr, FileAccess access = FileAccess::AsBefore);

/// Removes from folder the temporary files of writeFileAtomically that a
/// program stopped in the middle of a save (killed, or the power gone) left:
/// those named after a file for which ownName holds, plain files of this user
/// that no save has locked, so a save in progress, by this program or another,
/// keeps its own. One log line per file removed; answers how many.
int removeLeftTemporaries(const std::string& folder,
                          const std::function<bool(std::string_view)>& ownName);

/// Makes a write past the process's file-size limit fail with EFBIG instead
/// of killing the program with SIGXFSZ; a handler the program installed itself
/// is left alone. Safe to call again.
void ignoreFileSizeSignal();

/// True when path is a symbolic link (or a chain of them) that ends at
/// nothing: writeFileAtomically refuses it, and a reader must not take it for
/// a missing file and start afresh.
bool isLinkToNothing(const std::string& path);

/// Keeps a file that cannot be read for the player to recover: renames it to
/// "<path>.bad-<n>", n the first number from 1 not yet taken (never replacing
/// an earlier copy, also when two programs do it at once). The new name in
/// aside. False, with the reason in *error and its cause in errno, when it
/// cannot be moved; the caller must then never overwrite path.
bool moveFileAside(const std::string& path, std::string& aside, std::string* error);

}  // namespace engine
