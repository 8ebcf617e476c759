#include "engine/resources/SaveReport.h"

#include <cerrno>
#include <cstring>

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/resources/DataFolderLock.h"

namespace engine {

namespace {

// What the player reads; "" for a cause already told another way.
std::string messageFor(SaveFailure cause, int err) {
    switch (cause) {
        case SaveFailure::FolderInUse:
            return "Another Velkaro game is using the data folder, so this one will not save "
                   "your progress. Close the other game and start this one again to keep what "
                   "you earn.";
        case SaveFailure::NoRoom:
            return "Your progress could not be saved: there is no room left on the disk (or a "
                   "size limit is reached). Free some space to keep what you earn.";
        case SaveFailure::ReadOnly:
            return "Your progress could not be saved: the data folder cannot be written (it is "
                   "read-only or not yours).";
        case SaveFailure::Kept:
            return "";
        case SaveFailure::Other:
            break;
    }
    return std::string("Your progress could not be saved: ") + std::strerror(err) + ".";
}

bool refused(const std::string& path, std::string* error) {
    if (!DataFolderLock::getInstance().refuses(path))
        return false;
    const std::string why = "not writing '" + path + "': another game holds the data folder";
    if (error)
        *error = why;
    else
        log("%s", why.c_str());
    SaveReport::getInstance().failed(SaveFailure::FolderInUse);
    return true;
}

// change (a write that leaves its cause in errno) unless another game holds
// the folder of path; a failure is reported.
template <class Change>
bool changeProgressFile(const std::string& path, std::string* error, Change change) {
    if (refused(path, error))
        return false;
    if (change())
        return true;
    const int err = errno;
    SaveReport::getInstance().failed(saveFailureOf(err), err);
    return false;
}

}  // namespace

SaveFailure saveFailureOf(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return SaveFailure::NoRoom;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveFailure::ReadOnly;
        default:
            return SaveFailure::Other;
    }
}

SaveReport& SaveReport::getInstance() {
    static SaveReport instance;
    return instance;
}

void SaveReport::failed(SaveFailure cause, int err) {
    allSaved_ = false;
    tell(cause, err);
}

void SaveReport::tell(SaveFailure cause, int err) {
    const std::string message = messageFor(cause, err);
    if (message.empty() || told_.contains(message))
        return;
    // Only a message the player saw counts as told.
    if (!teller_) {
        log("%s", message.c_str());
        return;
    }
    told_.insert(message);
    teller_(message);
}

void SaveReport::reset() {
    teller_ = nullptr;
    told_.clear();
    allSaved_ = true;
}

bool saveProgressFile(const std::string& path, std::string_view bytes, std::string* error,
                      FileAccess access) {
    return changeProgressFile(path, error,
                              [&] { return writeFileAtomically(path, bytes, error, access); });
}

bool keepProgressFileAside(const std::string& path, std::string& aside, std::string* error) {
    return changeProgressFile(path, error, [&] { return moveFileAside(path, aside, error); });
}

}  // namespace engine
