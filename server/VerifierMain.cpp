#include "VerifierMain.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

#include "Verdict.h"
#include "app/GameApplication.h"
#include "engine/resources/FileUtils.h"
#include "engine/runtime/EngineLifecycle.h"

namespace board {

namespace {

// Reads n bytes; false at the end of the input or on an error.
bool readAll(int fd, char* into, std::size_t n) {
    while (n > 0) {
        const ssize_t got = read(fd, into, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

int runVerifier(const std::string& assets, const std::string& dataDir, std::uint32_t maxSteps) {
    // Killed with the server, whatever kills it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The answers get a descriptor of their own; whatever the engine prints
    // goes where its log lines go.
    const int in = dup(0);
    const int out = dup(1);
    if (in < 0 || out < 0 || dup2(2, 1) < 0)
        return 1;
    engine::startEngine();
    if (!assets.empty())
        engine::FileUtils::getInstance().setAssetRoots({assets});
    // A folder of its own in the server's scratch folder: the game takes a
    // lock on its data folder.
    engine::FileUtils::getInstance().setWritablePath(dataDir + "/verifier-" +
                                                     std::to_string(getpid()));
    GameApplication::useGameFolders();
    std::string bytes;
    for (;;) {
        unsigned char header[4];
        if (!readAll(in, reinterpret_cast<char*>(header), sizeof header))
            return 0;
        const std::uint32_t size = (std::uint32_t{header[0]} << 24) |
                                   (std::uint32_t{header[1]} << 16) |
                                   (std::uint32_t{header[2]} << 8) | header[3];
        if (size > RunRecording::kMaxBytes)
            return 1;
        bytes.resize(size);
        if (!readAll(in, bytes.data(), size))
            return 0;
        if (!writeAll(out, verdictLine(verifyRecording(bytes, maxSteps))))
            return 0;
    }
}

}  // namespace board
