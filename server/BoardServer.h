#pragma once

// The board's HTTP interface, version 1: submissions, boards, recordings and
// the health check, every answer JSON (a recording excepted) and every refusal
// a 4xx or 5xx with {"error": "one line"}. HTTP itself is cpp-httplib's: its
// parser, its keep-alive and its thread pool of connections.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "RateLimit.h"
#include "Store.h"
#include "VerifierPool.h"

namespace httplib {
class Server;
}

namespace board {

struct ServerLimits {
    /// Submissions a minute per address and per key, reads (boards,
    /// recordings) a minute per address; 0: no limit.
    double submissionsPerAddress = 30;
    double submissionsPerKey = 10;
    double readsPerAddress = 600;
    /// Largest request body, in bytes.
    std::size_t maxBodyBytes = std::size_t{2} << 20;
    /// Connections served at once (the rest wait for a thread); the server
    /// makes it at least the verifiers and their queue, so a full queue is
    /// answered 503 rather than left waiting.
    std::size_t connectionThreads = 64;
    /// The client's address is the last one of X-Forwarded-For (set by the
    /// reverse proxy in front, on this machine).
    bool behindProxy = false;
    /// How many entries GET /boards answers at most.
    int maxBoardEntries = 100;
};

class BoardServer {
  public:
    BoardServer(Store& store, VerifierPool& verifiers, ServerLimits limits);
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    /// Takes the port (0: any free one); false when it cannot be had.
    bool bind(const std::string& host, int port);
    int port() const { return port_; }
    /// Serves until stop(); false when serving failed.
    bool serve();
    /// Safe from any thread, before serve() too (which then returns at once).
    void stop();
    /// serve() has started listening.
    bool serving() const;

  private:
    void route();

    Store& store_;
    VerifierPool& verifiers_;
    ServerLimits limits_;
    TokenBuckets addressSubmissions_;
    TokenBuckets keySubmissions_;
    TokenBuckets addressReads_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> serveCalled_{false};
};

/// The vehicles and worlds a board exists for.
int boardVehicles();
int boardWorlds();

}  // namespace board
