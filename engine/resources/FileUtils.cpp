#include "engine/resources/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {

namespace {

// stat follows symbolic links, so a link to a regular file counts; a failing stat reads as no
// file.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    return dir.back() == '/' ? dir + name : dir + '/' + name;
}

std::string withSeparator(std::string dir) {
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string parentFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Folders the game makes are the player's alone, as the XDG rules ask of the
// base folders.
bool makeFolders(const std::string& dir) {
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/')
            continue;
        const std::string part = dir.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return isDirectory(dir);
}

struct FolderKind {
    const char* variable;
    const char* underHome;  // the default when the variable is of no use
};

// In the order of Folder.
constexpr FolderKind kFolderDefaults[] = {
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_CACHE_HOME", ".cache"},
    {"XDG_STATE_HOME", ".local/state"},
};

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0])
        return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : ".";
}

bool readAll(int fd, std::size_t limit, std::string& out) {
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // The limit is checked again while reading because the file can grow after its size was
        // taken. EFBIG lets readFile tell this case from a read error.
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            errno = EFBIG;
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : roots_{defaultAssetRoot()} {
    setWritablePath("");
}

void FileUtils::setAssetRoots(std::vector<std::string> roots) {
    std::lock_guard lock(mutex_);
    // Compared before the move, so setting the same roots again leaves the count alone.
    if (roots != roots_)
        ++lookupGeneration_;
    roots_ = std::move(roots);
}

std::vector<std::string> FileUtils::assetRoots() const {
    std::lock_guard lock(mutex_);
    return roots_;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    std::lock_guard lock(mutex_);
    if (paths != searchPaths_)
        ++lookupGeneration_;
    searchPaths_ = std::move(paths);
}

std::uint64_t FileUtils::lookupGeneration() const {
    std::lock_guard lock(mutex_);
    return lookupGeneration_;
}

std::vector<std::string> FileUtils::searchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

// The caller must hold mutex_; it is not recursive, so locking here would deadlock.
std::string FileUtils::lookUp(const std::string& name) const {
    if (name.empty())
        return {};
    if (name.front() == '/')
        return isRegularFile(name) ? name : std::string();
    // With roots A and B and search path hd, the order is A/hd/x, A/x, B/hd/x, B/x, so a plain
    // file in A beats the hd one in B.
    for (const std::string& root : roots_) {
        for (const std::string& sp : searchPaths_) {
            std::string candidate = join(join(root, sp), name);
            if (isRegularFile(candidate))
                return candidate;
        }
        std::string candidate = join(root, name);
        if (isRegularFile(candidate))
            return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::lock_guard lock(mutex_);
    std::string path = lookUp(name);
    // insert reports true just the first time a name is added, which limits the log to one line
    // per name.
    if (path.empty() && reportedMissing_.insert(name).second) {
        log("FileUtils: file not found: '%s'", name.c_str());
    }
    return path;
}

bool FileUtils::isFileExist(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return !lookUp(path).empty();
}

bool FileUtils::getContents(const std::string& fullPath, std::string& out) const {
    std::string problem;
    if (readFile(fullPath, out, kMaxFileSize, problem))
        return true;
    log("FileUtils: cannot read '%s': %s", fullPath.c_str(), problem.c_str());
    return false;
}

bool FileUtils::readFile(const std::string& fullPath, std::string& out, std::size_t limit,
                         std::string& problem) const {
    // problem must come in empty, because its being empty at the end is what marks success.
    out.clear();
    // Non-blocking open, so a FIFO in place of a file cannot hang the game.
    const int fd = open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        problem = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // fstat asks about the opened descriptor, so the checks apply to the very file that is then
    // read, even if the path is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "not a regular file";
    } else if (static_cast<std::size_t>(st.st_size) > limit) {
        problem = "file too large (" + std::to_string(st.st_size) + " bytes, the limit is " +
                  std::to_string(limit) + ")";
    } else {
        out.reserve(static_cast<std::size_t>(st.st_size));
        if (!readAll(fd, limit, out))
            problem = errno == EFBIG ? "file too large (it grew past the limit of " +
                                           std::to_string(limit) + " bytes)"
                                     : std::strerror(errno);
    }
    close(fd);
    if (problem.empty())
        return true;
    out.clear();
    return false;
}

std::string FileUtils::folderPath(Folder kind) const {
    std::lock_guard lock(mutex_);
    Writable& folder = writable_[static_cast<std::size_t>(kind)];
    if (!folder.ready) {
        folder.ready = true;
        if (!makeFolders(folder.path)) {
            log("FileUtils: cannot create the folder '%s': %s", folder.path.c_str(),
                std::strerror(errno));
        }
    }
    return folder.path;
}

std::string FileUtils::getWritablePath() const {
    return folderPath(Folder::Data);
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < kFolderCount; ++i)
        writable_[i] = {dir.empty() ? defaultFolder(static_cast<Folder>(i)) : withSeparator(dir)};
}

std::string FileUtils::defaultFolder(Folder kind) {
    static_assert(std::size(kFolderDefaults) == kFolderCount);
    const FolderKind& k = kFolderDefaults[static_cast<std::size_t>(kind)];
    const char* value = std::getenv(k.variable);
    const std::string base =
        value && value[0] == '/' ? std::string(value) : join(homeFolder(), k.underHome);
    return join(base, "velkaro/");
}

std::string FileUtils::findAssetRoot(const std::string& exeDir, const std::string& workDir) {
    for (const std::string& candidate :
         {join(exeDir, "assets"), join(exeDir, "../share/velkaro/assets")}) {
        if (isDirectory(candidate))
            return candidate;
    }
    return join(workDir, "assets");
}

std::string FileUtils::defaultAssetRoot() {
    char exe[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string exeDir =
        n > 0 ? parentFolder(std::string(exe, static_cast<std::size_t>(n))) : ".";
    char cwd[PATH_MAX];
    const std::string workDir = getcwd(cwd, sizeof cwd) ? cwd : ".";
    return findAssetRoot(exeDir, workDir);
}

}  // namespace engine
