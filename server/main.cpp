// velkaro-board: reads the command line, opens the store, starts the
// verifier pool and serves until SIGINT, SIGTERM or SIGHUP.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BoardOptions.h"
#include "BoardServer.h"
#include "Store.h"
#include "VerifierMain.h"
#include "VerifierPool.h"

namespace {

std::string thisProgram() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

// A scratch folder for the verifiers' data folders, under $TMPDIR.
std::string scratchFolder() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "velkaro-board-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    board::BoardOptions options;
    std::string error;
    if (!board::parseBoardOptions(std::vector<std::string>(argv + 1, argv + argc), options,
                                  error)) {
        std::fprintf(stderr, "velkaro-board: %s; try --help\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(board::boardUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("velkaro-board %s (simulation %u)\n", gameVersion(), RunRecording::kSimulation);
        return 0;
    }
    const auto maxSteps = static_cast<std::uint32_t>(options.maxMinutes) * 60 * 60;
    if (options.verifier) {
        if (options.dataDir.empty()) {
            std::fprintf(stderr, "velkaro-board: --verifier needs --data-dir; try --help\n");
            return 2;
        }
        return board::runVerifier(options.assets, options.dataDir, maxSteps);
    }

    // Stop signals are taken by one thread of their own; every other thread
    // is started with them blocked. A verifier that is gone is a pipe error,
    // not the server's end.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stops, s);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<board::Store> store = board::openStore(options.db, 16, error);
    if (!store) {
        std::fprintf(stderr, "velkaro-board: %s\n", error.c_str());
        return 1;
    }
    const std::string program = thisProgram();
    const std::string scratch = scratchFolder();
    if (program.empty() || scratch.empty()) {
        std::fprintf(stderr, "velkaro-board: no scratch folder for the verifiers\n");
        return 1;
    }
    board::VerifierPool::Settings pool;
    pool.workers =
        options.workers ? options.workers : std::max(1u, std::thread::hardware_concurrency());
    pool.queueCapacity = options.queue ? options.queue : 4 * pool.workers;
    pool.timeout = std::chrono::seconds(options.verifySeconds);
    pool.showLogs = options.verifierLogs;
    pool.command = {program, "--verifier",    "--data-dir",
                    scratch, "--max-minutes", std::to_string(options.maxMinutes)};
    if (!options.assets.empty())
        pool.command.insert(pool.command.end(), {"--assets", options.assets});
    int code = 0;
    {
        board::VerifierPool verifiers(pool);
        board::ServerLimits limits = options.limits;
        limits.connectionThreads =
            std::max(limits.connectionThreads, pool.workers + pool.queueCapacity + 8);
        board::BoardServer server(*store, verifiers, limits);
        if (!server.bind(options.host, options.port)) {
            std::fprintf(stderr, "velkaro-board: cannot listen on %s port %d\n",
                         options.host.c_str(), options.port);
            code = 1;
        } else {
            std::thread stopper([&server, &stops] {
                int signal = 0;
                sigwait(&stops, &signal);
                server.stop();
            });
            std::fprintf(stderr,
                         "velkaro-board: serving on http://%s:%d with %zu verifiers (queue %zu)\n",
                         options.host.c_str(), server.port(), pool.workers, pool.queueCapacity);
            code = server.serve() ? 0 : 1;
            // The stopper returns once a signal came; if serving ended by
            // itself, one is sent so it does.
            kill(getpid(), SIGTERM);
            stopper.join();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return code;
}
