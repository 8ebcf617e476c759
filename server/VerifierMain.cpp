#include "VerifierMain.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <string_view>

#include "Pipe.h"
#include "Verdict.h"
#include "app/GameApplication.h"
#include "app/HeadlessReplay.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/EngineLifecycle.h"

namespace board {

int runVerifier(const std::string& assets, const std::string& dataDir, std::uint32_t maxSteps) {
    // Killed with the server, whatever kills it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Nothing of the server's but the two pipes: a client's connection the
    // server had open when it started this process would stay open here.
    close_range(3, ~0u, 0);
    // The answers get a descriptor of their own; whatever the engine prints
    // goes where its log lines go.
    const int in = dup(0);
    const int out = dup(1);
    if (in < 0 || out < 0 || dup2(2, 1) < 0)
        return 1;
    engine::startEngine();
    if (!assets.empty())
        engine::FileUtils::getInstance().setAssetRoots({assets});
    // A folder of its own in the server's scratch folder, for everything the
    // game keeps (it takes a lock on its data folder), its settings included.
    const std::string own = dataDir + "/verifier-" + std::to_string(getpid());
    engine::FileUtils::getInstance().setWritablePath(own);
    engine::Settings::getInstance().setFilePath(own + "/settings.plist");
    GameApplication::useGameFolders();
    // One game for every run this process drives: only the run is made anew.
    HeadlessReplayer replayer;
    std::string bytes;
    for (;;) {
        unsigned char header[4];
        if (!readAll(in, reinterpret_cast<char*>(header), sizeof header))
            return 0;
        const std::uint32_t size = frameSize(header);
        if (size > RunRecording::kMaxBytes)
            return 1;
        bytes.resize(size);
        if (!readAll(in, bytes.data(), size))
            return 0;
        if (!writeAll(out, verdictLine(verifyRecording(replayer, bytes, maxSteps))))
            return 0;
        // A game that ended itself drives nothing more: the pool starts a
        // new verifier for the next run.
        if (replayer.ended())
            return 0;
    }
}

}  // namespace board
