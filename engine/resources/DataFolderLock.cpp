#include "engine/resources/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

DataFolderLock& DataFolderLock::getInstance() {
    static auto* instance = new DataFolderLock();
    return *instance;
}

DataFolderLock::State DataFolderLock::lock(const std::string& folder) {
    std::string wanted = folder;
    if (wanted.empty() || wanted.back() != '/')
        wanted += '/';
    // A second open file of the same lock would conflict with our own.
    if (state_ != State::Unlocked && wanted == folder_)
        return state_;
    unlock();
    folder_ = wanted;
    const std::string path = folder_ + kFileName;
    // Never through a link planted at the name; read-only when the folder is
    // (a lock on a file read-only still excludes).
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        log("Data folder: cannot open the lock '%s': %s", path.c_str(), std::strerror(errno));
        return state_;
    }
    int locked = 0;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        fd_ = fd;
        state_ = State::Held;
        return state_;
    }
    const int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) {
        log("Data folder: '%s' is in use by another game; nothing will be saved there",
            folder_.c_str());
        state_ = State::InUse;
    } else {
        log("Data folder: cannot lock '%s': %s", path.c_str(), std::strerror(err));
    }
    return state_;
}

void DataFolderLock::unlock() {
    if (fd_ >= 0)
        close(fd_);  // gives the lock back
    fd_ = -1;
    folder_.clear();
    state_ = State::Unlocked;
}

bool DataFolderLock::refuses(const std::string& path) const {
    return state_ == State::InUse && path.starts_with(folder_);
}

}  // namespace engine
