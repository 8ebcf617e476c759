#pragma once

// The verification pool: worker threads, one per processor by default, take
// submitted recordings from a bounded queue. The game's engine is one per
// process (its director, caches and scene are process-wide), so each worker
// drives its runs in a verifier process of its own (this program started with
// --verifier), which it starts again when it stops, hangs or crashes: a
// recording that brought the simulation down would take no more than that
// process with it.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Verdict.h"

namespace board {

/// One verifier process and the two pipes to it.
class VerifierProcess {
  public:
    VerifierProcess() = default;
    ~VerifierProcess() { stop(); }
    VerifierProcess(const VerifierProcess&) = delete;
    VerifierProcess& operator=(const VerifierProcess&) = delete;

    /// Sends bytes and waits up to timeout for the verdict, starting the
    /// process first when it is not running. An Unavailable verdict when it
    /// cannot be started, stops or takes longer (it is then stopped).
    Verdict ask(const std::vector<std::string>& command, bool showLogs, std::string_view bytes,
                std::chrono::milliseconds timeout);
    void stop();

  private:
    bool start(const std::vector<std::string>& command, bool showLogs);

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
    std::string pending_;
};

class VerifierPool {
  public:
    struct Settings {
        /// The verifier's command line: program first.
        std::vector<std::string> command;
        std::size_t workers = 1;
        std::size_t queueCapacity = 4;
        std::chrono::milliseconds timeout{30000};
        /// The verifiers' own log lines (the game's start-up) go to the
        /// server's standard error; else nowhere.
        bool showLogs = false;
    };

    explicit VerifierPool(Settings settings);
    /// Stops the workers after the jobs they hold; queued jobs are answered
    /// Unavailable.
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    /// Queues a recording's bytes; nothing when the queue is full.
    std::optional<std::future<Verdict>> submit(std::string bytes);
    /// Whole seconds until the queue has likely room again (Retry-After).
    int retryAfterSeconds() const;
    std::size_t workers() const { return settings_.workers; }

  private:
    struct Job {
        std::string bytes;
        std::promise<Verdict> answer;
    };
    void work();

    Settings settings_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    /// Mean milliseconds a verification took, smoothed.
    std::atomic<double> meanMs_{200};
    std::vector<std::thread> threads_;
};

}  // namespace board
