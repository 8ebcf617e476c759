// The board under load, on 127.0.0.1: a real velkaro-board process on a
// SQLite file, many clients at once each submitting real recordings with a
// key of its own, and (with --kill-midway) the server killed with SIGKILL
// once half the submissions were answered and started again on the same
// file. Every submission answered 200 must be on the board afterwards with
// the figures its recording drives to. Prints submissions a second and the
// latencies; exits 1 when a submission was lost or a figure is wrong.
//
// board_load --board PROGRAM --runs DIR [--clients N] [--submissions M]
//            [--workers W] [--kill-midway]

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "BoardTestSupport.h"
#include "Store.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using board::test::keyFor;
using board::test::submissionBody;

struct Settings {
    std::string program;
    std::string runs;
    int clients = 200;
    int submissions = 20;
    int workers = 0;
    bool killMidway = false;
};

struct Recording {
    std::string bytes;
    RunFigures figures;
};

// One server process, started with the same command each time.
class ServerProcess {
  public:
    ServerProcess(std::vector<std::string> command, std::string tmp)
        : command_(std::move(command)), tmp_(std::move(tmp)) {}
    ~ServerProcess() { stop(SIGTERM); }

    bool start() {
        std::vector<char*> argv;
        for (std::string& word : command_)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // Its scratch folder, and its log, go into the load test's own.
        std::vector<std::string> env = {"TMPDIR=" + tmp_};
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (tmp_ + "/server.log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed == 0;
    }
    void stop(int signal) {
        if (pid_ <= 0)
            return;
        kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    std::vector<std::string> command_;
    std::string tmp_;
    pid_t pid_ = -1;
};

bool healthy(int port) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(std::chrono::seconds(1));
    const auto r = c.Get("/api/v1/health");
    return r && r->status == 200;
}

bool waitHealthy(int port) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        if (healthy(port))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

bool parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool valued = i + 1 < argc;
        if (word == "--board" && valued)
            s.program = argv[++i];
        else if (word == "--runs" && valued)
            s.runs = argv[++i];
        else if (word == "--clients" && valued)
            s.clients = std::stoi(argv[++i]);
        else if (word == "--submissions" && valued)
            s.submissions = std::stoi(argv[++i]);
        else if (word == "--workers" && valued)
            s.workers = std::stoi(argv[++i]);
        else if (word == "--kill-midway")
            s.killMidway = true;
        else
            return false;
    }
    return !s.program.empty() && !s.runs.empty() && s.clients > 0 && s.submissions > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parse(argc, argv, settings)) {
        std::fprintf(stderr,
                     "usage: board_load --board PROGRAM --runs DIR [--clients N] "
                     "[--submissions M] [--workers W] [--kill-midway]\n");
        return 2;
    }
    std::vector<Recording> recordings;
    for (const auto& entry : std::filesystem::directory_iterator(settings.runs)) {
        RunRecording r;
        std::string error;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (decodeRecording(bytes, r, error))
            recordings.push_back({bytes, r.figures});
    }
    if (recordings.empty()) {
        std::fprintf(stderr, "board_load: no recordings in %s\n", settings.runs.c_str());
        return 1;
    }
    std::sort(recordings.begin(), recordings.end(),
              [](const Recording& a, const Recording& b) { return a.bytes < b.bytes; });

    board::test::ScratchFolder folder;
    const std::string db = folder.path() + "/board.sqlite";
    const int port = board::test::freePort();
    std::vector<std::string> command = {settings.program,
                                        "--port",
                                        std::to_string(port),
                                        "--db",
                                        db,
                                        "--rate-address",
                                        "0",
                                        "--rate-key",
                                        "0",
                                        "--rate-reads",
                                        "0",
                                        "--queue",
                                        std::to_string(settings.clients + 16)};
    if (settings.workers > 0)
        command.insert(command.end(), {"--workers", std::to_string(settings.workers)});
    ServerProcess server(command, folder.path());
    if (!server.start() || !waitHealthy(port)) {
        std::fprintf(stderr, "board_load: the server did not start (see %s/server.log)\n",
                     folder.path().c_str());
        return 1;
    }

    const int total = settings.clients * settings.submissions;
    std::atomic<int> answered{0};
    std::atomic<int> wrong{0};
    std::atomic<int> busy{0};
    std::atomic<int> unanswered{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::vector<double> latencies;
    // The best total answered 200 per player, vehicle and world: what the
    // boards must show.
    std::map<std::tuple<int, int, int>, int> best;
    double restartSeconds = 0;

    const auto started = Clock::now();
    std::thread killer;
    if (settings.killMidway) {
        killer = std::thread([&] {
            while (answered.load() < total / 2 && !failed.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            server.stop(SIGKILL);
            const auto down = Clock::now();
            if (!server.start() || !waitHealthy(port))
                failed = true;
            restartSeconds = std::chrono::duration<double>(Clock::now() - down).count();
        });
    }
    std::vector<std::thread> clients;
    for (int player = 0; player < settings.clients; ++player) {
        clients.emplace_back([&, player] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(std::chrono::seconds(120));
            c.set_keep_alive(true);
            const auto deadline = Clock::now() + std::chrono::minutes(10);
            for (int n = 0; n < settings.submissions && !failed.load(); ++n) {
                const Recording& run =
                    recordings[static_cast<std::size_t>(player + n) % recordings.size()];
                const std::string body =
                    submissionBody("load" + std::to_string(player), keyFor(player), run.bytes);
                for (;;) {
                    const auto sent = Clock::now();
                    const auto r = c.Post("/api/v1/runs", body, "application/json");
                    if (r && r->status == 200) {
                        const double ms =
                            std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
                        const auto j = nlohmann::json::parse(r->body, nullptr, false);
                        const bool right = j.is_object() &&
                                           j.value("vehicle", 0) == run.figures.vehicle &&
                                           j.value("distance", -1) == run.figures.distance &&
                                           j.value("spins", -1) == run.figures.spins &&
                                           j.value("total", -1) == run.figures.total;
                        wrong += !right;
                        std::lock_guard<std::mutex> lock(mutex);
                        latencies.push_back(ms);
                        int& kept = best[{player, run.figures.vehicle, run.figures.world}];
                        kept = std::max(kept, run.figures.total);
                        break;
                    }
                    // Refused for good: a fault of the board.
                    if (r && r->status != 503) {
                        std::fprintf(stderr, "board_load: answered %d: %s\n", r->status,
                                     r->body.c_str());
                        failed = true;
                        return;
                    }
                    // Down or busy: the same run again, as the game's queue does.
                    ++(r ? busy : unanswered);
                    if (Clock::now() > deadline) {
                        failed = true;
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(r ? 200 : 20));
                }
                ++answered;
            }
        });
    }
    for (std::thread& t : clients)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    if (killer.joinable())
        killer.join();
    server.stop(SIGTERM);

    // What the file holds, read by the store itself.
    std::string error;
    const auto store = board::openStore(db, 1, error);
    int lost = 0;
    int wrongStored = 0;
    if (!store) {
        std::fprintf(stderr, "board_load: %s\n", error.c_str());
        return 1;
    }
    std::map<std::tuple<std::string, int, int>, board::BoardEntry> shown;
    for (int vehicle = 1; vehicle <= board::boardVehicles(); ++vehicle) {
        for (int world = 1; world <= board::boardWorlds(); ++world) {
            for (const board::BoardEntry& e :
                 store->board(vehicle, world, 1000000, board::BoardRuns::All)) {
                shown[{e.name, vehicle, world}] = e;
                RunRecording r;
                const auto bytes = store->recording(e.id);
                if (!bytes || !decodeRecording(*bytes, r, error) || r.figures.total != e.total ||
                    r.figures.distance != e.distance || r.figures.spins != e.spins)
                    ++wrongStored;
            }
        }
    }
    for (const auto& [who, total] : best) {
        const auto& [player, vehicle, world] = who;
        const auto found = shown.find({"load" + std::to_string(player), vehicle, world});
        lost += found == shown.end() || found->second.total != total;
    }
    std::printf(
        "board_load: %d clients x %d submissions = %d answered 200 in %.1f s: %.1f submissions "
        "a second, latency p50 %.0f ms, p99 %.0f ms; sent again: %d answered 503, %d unanswered%s; "
        "%d lost, %d wrong figures answered, %d wrong figures stored\n",
        settings.clients, settings.submissions, answered.load(), seconds, answered.load() / seconds,
        percentile(latencies, 0.5), percentile(latencies, 0.99), busy.load(), unanswered.load(),
        settings.killMidway
            ? (", server killed (SIGKILL) midway, back in " + std::to_string(restartSeconds) + " s")
                  .c_str()
            : "",
        lost, wrong.load(), wrongStored);
    const bool ok = !failed.load() && answered.load() == total && lost == 0 && wrong.load() == 0 &&
                    wrongStored == 0;
    if (!ok) {
        std::printf("board_load: FAILED; the server's log:\n");
        std::ifstream log(folder.path() + "/server.log");
        std::string line;
        std::vector<std::string> last;
        while (std::getline(log, line)) {
            last.push_back(line);
            if (last.size() > 20)
                last.erase(last.begin());
        }
        for (const std::string& l : last)
            std::printf("  %s\n", l.c_str());
    }
    return ok ? 0 : 1;
}
