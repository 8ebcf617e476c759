#include "engine/base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;
// Tries at a fresh temporary name before giving up; a clash is already rare.
constexpr int kMaxNameTries = 100;
constexpr std::size_t kSuffixLength = 10;
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::string_view kSuffixLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Far more moved-aside copies than any player will see; bounds the search.
constexpr int kMaxAsideCopies = 10000;

// "saves/a.txt" gives "saves", "/a.txt" gives "/" and a bare "a.txt" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Says why a write failed and leaves the cause in errno for the caller.
struct Failure {
    std::string* out;
    const std::string& path;

    bool operator()(const char* step, int err) const {
        return (*this)(step, std::strerror(err), err);
    }
    bool operator()(const char* step, const std::string& why, int err) const {
        std::string text = "cannot write '" + path + "' (" + step + "): " + why;
        if (out)
            *out = std::move(text);
        else
            log("%s", text.c_str());
        errno = err;
        return false;
    }
};

/// The file a write to path replaces: path, or where its chain of links ends.
/// Sets dangling when a link ends at nothing.
bool resolveTarget(const std::string& path, std::string& target, bool& dangling, int& err) {
    target = path;
    dangling = false;
    // One more pass than kMaxLinks: a chain of 40 links still needs a last look at the file it
    // ends at.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0) {
            err = errno;
            if (err != ENOENT)
                return false;
            // A missing name on the first pass is just a file not written yet, which is fine;
            // after at least one hop it means a link leads nowhere.
            dangling = hops > 0;
            return !dangling;
        }
        if (!S_ISLNK(st.st_mode))
            return true;
        char buf[4096];
        const ssize_t n = readlink(target.c_str(), buf, sizeof buf);
        // readlink cuts a long result without an error, so a completely filled buffer is treated
        // as too long.
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof buf) {
            err = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        const std::string next(buf, static_cast<std::size_t>(n));
        // A relative link counts from the folder of the link itself: "saves/a" pointing to "b"
        // leads to "saves/b".
        target = next.front() == '/' ? next : folderOf(target).append("/").append(next);
    }
    err = ELOOP;
    return false;
}

std::string randomSuffix() {
    static std::atomic<std::uint64_t> counter{0};
    unsigned char bytes[kSuffixLength];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet: the clock, the process and a counter are unique enough
        // with O_EXCL behind them.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^
                            (static_cast<std::uint64_t>(getpid()) << 32) ^ ++counter;
        for (unsigned char& b : bytes) {
            mix = mix * 6364136223846793005u + 1442695040888963407u;
            b = static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string suffix;
    for (const unsigned char b : bytes)
        suffix += kSuffixLetters[b % kSuffixLetters.size()];
    return suffix;
}

bool isRandomSuffix(std::string_view text) {
    return text.size() == kSuffixLength &&
           text.find_first_not_of(kSuffixLetters) == std::string_view::npos;
}

/// A new temporary file beside target, named in temp and locked until it is
/// closed, so that removeLeftTemporaries never takes it for one a stopped save
/// left; -1 with errno set when none can be made.
int createTemporary(const std::string& target, std::string& temp) {
    for (int tries = 0; tries < kMaxNameTries; ++tries) {
        temp = target;
        temp.append(kTemporaryInfix).append(randomSuffix());
        const int fd =
            open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return -1;
        if (fd < 0)
            continue;
        // A clean-up that came between the open and the lock has removed it.
        struct stat st {};
        if (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink == 0) {
            close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// write may take only part of the data, so this goes on with the rest. On failure errno holds the
// reason for the caller.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            // No progress and no error would loop forever, so it is turned into an error.
            errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void syncFolder(const std::string& folder) {
    // The rename itself is only durable once the folder entry is on disk.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

// A write past RLIMIT_FSIZE must come back as EFBIG, not kill the game. A
// handler the program installed itself is left alone.
void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGXFSZ, SIG_IGN);
    });
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         FileAccess access) {
    const Failure fail{error, path};
    if (path.empty())
        return fail("name", "no file name", EINVAL);
    ignoreFileSizeSignal();

    std::string target;
    bool dangling = false;
    int err = 0;
    if (!resolveTarget(path, target, dangling, err)) {
        if (dangling)
            return fail("link", "it links to '" + target + "', which does not exist; kept as it is",
                        ENOENT);
        return fail("link", err);
    }
    struct stat old {};
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return fail("target", "'" + target + "' is not a regular file", EISDIR);

    std::string temp;
    const int fd = createTemporary(target, temp);
    if (fd < 0)
        return fail("create", errno);

    // Renamed or removed before it is closed, while it is still locked. Once
    // synced the bytes are safe: what close says after that is not a failure.
    const char* step = nullptr;
    if (access == FileAccess::OwnerOnly ? fchmod(fd, S_IRUSR | S_IWUSR) != 0
                                        : replacing && fchmod(fd, old.st_mode & 07777) != 0)
        step = "mode";
    else if (!writeAll(fd, bytes))
        step = "write";
    else if (fsync(fd) != 0)
        step = "sync";
    else if (rename(temp.c_str(), target.c_str()) != 0)
        step = "rename";
    err = errno;
    if (step)
        unlink(temp.c_str());
    close(fd);
    if (step)
        return fail(step, err);
    syncFolder(folderOf(target));
    return true;
}

int removeLeftTemporaries(const std::string& folder,
                          const std::function<bool(std::string_view)>& ownName) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        const std::size_t infix = name.rfind(kTemporaryInfix);
        if (infix == std::string_view::npos || infix == 0 ||
            !isRandomSuffix(name.substr(infix + kTemporaryInfix.size())) ||
            !ownName(name.substr(0, infix)))
            continue;
        const int fd =
            openat(dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Only a plain file of this user's that no save holds locked.
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(dirfd(dir), entry->d_name, 0) == 0) {
            log("Removed '%s%s%s', left by a save that was stopped halfway", folder.c_str(),
                folder.ends_with('/') ? "" : "/", entry->d_name);
            ++removed;
        }
        close(fd);
    }
    closedir(dir);
    return removed;
}

bool isLinkToNothing(const std::string& path) {
    std::string target;
    bool dangling = false;
    int err = 0;
    // Other failures, such as a loop of links or a folder that may not be searched, give false
    // here.
    return !resolveTarget(path, target, dangling, err) && dangling;
}

bool moveFileAside(const std::string& path, std::string& aside, std::string* error) {
    int err = EEXIST;
    for (int n = 1; n <= kMaxAsideCopies && err == EEXIST; ++n) {
        aside = path + ".bad-" + std::to_string(n);
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        err = errno;
        if (err == EINVAL) {
            // A file system without RENAME_NOREPLACE: look first, then rename.
            struct stat st {};
            if (lstat(aside.c_str(), &st) == 0) {
                err = EEXIST;
            } else if (std::rename(path.c_str(), aside.c_str()) == 0) {
                return true;
            } else {
                err = errno;
            }
        }
    }
    if (error)
        *error = std::strerror(err);
    aside.clear();
    errno = err;
    return false;
}

}  // namespace engine
