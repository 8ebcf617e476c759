#include "app/StartupFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "app/DesktopKeys.h"
#include "engine/base/AtomicFile.h"
#include "engine/platform/ImageCodec.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/Value.h"
#include "replay/BestRuns.h"

using namespace engine;

namespace {

// Enough for a PNG's header chunk and a JPEG's frame header after its extras.
constexpr std::size_t kHeaderBytes = 64u << 10;

// opendir fails for a plain file as well as for a folder without read permission, so both count as
// unreadable.
bool isReadableFolder(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    closedir(dir);
    return true;
}

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

// The picture at name found through the search paths, its header readable.
bool checkPicture(const std::string& name, const std::string& usedBy,
                  std::vector<std::string>& problems) {
    const std::string what =
        quoted(name) + (usedBy.empty() ? "" : ", the picture of " + usedBy + ",");
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        problems.push_back(what + " is missing");
        return false;
    }
    // O_NONBLOCK keeps the open from waiting for a writer should the path be a named pipe.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    std::string bytes(kHeaderBytes, '\0');
    // A failed open becomes -1 here, so it shares the error path of a failed read. A file shorter
    // than the buffer gives a smaller n, and only those n bytes are parsed.
    const ssize_t n = fd >= 0 ? read(fd, bytes.data(), bytes.size()) : -1;
    // Kept before close, which may overwrite errno and so lose the reason reported below.
    const int err = errno;
    if (fd >= 0)
        close(fd);
    if (n < 0) {
        problems.push_back(what + " cannot be read (" + path + "): " + std::strerror(err));
        return false;
    }
    ImageHeader header;
    std::string error;
    if (!readImageHeader(bytes.data(), static_cast<std::size_t>(n), header, error)) {
        problems.push_back(what + " is no picture (" + path + "): " + error);
        return false;
    }
    return true;
}

// A plist at name found through the search paths whose root is a dictionary.
bool checkPlist(const std::string& name, Value& out, std::vector<std::string>& problems) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        problems.push_back(quoted(name) + " is missing");
        return false;
    }
    out = readPlistFile(path);
    if (!out.isDict()) {
        problems.push_back(quoted(name) + " cannot be read (" + path + ")");
        return false;
    }
    return true;
}

void checkAtlas(const std::string& plist, std::vector<std::string>& problems) {
    Value atlas;
    if (!checkPlist(plist, atlas, problems))
        return;
    if (!atlas["frames"].isDict()) {
        problems.push_back(quoted(plist) + " holds no frames");
        return;
    }
    // Named as the sprite-frame cache names it: beside the plist, or after it.
    std::string texture = atlas["metadata"]["textureFileName"].asString();
    // With no texture named, "cars/a.plist" gives "cars/a.png", which already has its folder. A
    // named "b.png" has no slash and becomes "cars/b.png" below, while a name with a slash is left
    // as it is.
    if (texture.empty())
        texture = plist.substr(0, plist.rfind('.')) + ".png";
    const std::size_t slash = plist.rfind('/');
    if (slash != std::string::npos && texture.find('/') == std::string::npos)
        texture = plist.substr(0, slash + 1) + texture;
    checkPicture(texture, quoted(plist), problems);
}

}  // namespace

std::vector<std::string> missingStartupFiles(const std::vector<std::string>& atlases) {
    std::vector<std::string> problems;
    bool anyFolder = false;
    std::string folders;
    for (const std::string& root : FileUtils::getInstance().assetRoots()) {
        // One readable root is enough to go on, but all of them are gathered for the message.
        anyFolder |= isReadableFolder(root);
        folders += (folders.empty() ? "" : ", ") + quoted(root);
    }
    if (!anyFolder) {
        problems.push_back("the assets folder " + folders +
                           " is missing or cannot be read (--assets DIR names another)");
        // Going on would only list every file as missing for this one cause.
        return problems;
    }
    for (const std::string& atlas : atlases)
        checkAtlas(atlas, problems);
    // The font has to load first, because the name of its page picture comes out of it.
    if (BMFont* font = BMFontCache::getInstance()->fontForFile(kStartupFont))
        checkPicture(font->pagePath(), quoted(kStartupFont), problems);
    else
        problems.push_back(quoted(kStartupFont) + " is missing or cannot be read");
    Value shapes;
    // The result is not needed: a failure has already added its line, and nothing further hangs on
    // the shapes.
    checkPlist(kStartupShapes, shapes, problems);
    return problems;
}

void cleanUpStoppedSaves() {
    // Every file the game writes is one of these kinds.
    const auto isOwnFile = [](std::string_view name) {
        return name.ends_with(".plist") || name.ends_with(".png") || name.ends_with(".vrun");
    };
    const FileUtils& files = FileUtils::getInstance();
    const std::string bestRun = BestRuns::pathFor(1, 1);
    // One folder under --data-dir, where the kinds share it.
    const std::set<std::string> folders{files.getWritablePath(), files.folderPath(Folder::Config),
                                        files.folderPath(Folder::Cache),
                                        bestRun.substr(0, bestRun.rfind('/') + 1),
                                        files.getWritablePath() + DesktopKeys::kScreenshotFolder};
    for (const std::string& folder : folders)
        removeLeftTemporaries(folder, isOwnFile);
}
