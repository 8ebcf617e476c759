#pragma once

// What the board's tests share: the real recordings the game made for them
// (make-runs.sh), a PostgreSQL server of their own, and a whole board served
// on 127.0.0.1 with real verifier processes, stopped when the test ends.

#include <httplib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "BoardServer.h"
#include "Store.h"
#include "VerifierPool.h"
#include "replay/RunRecording.h"

namespace board::test {

/// The bytes of a recording of make-runs.sh ("run-3.vrun").
std::string runBytes(const std::string& name);
/// The same, read.
RunRecording runRecording(const std::string& name);
/// A port of 127.0.0.1 that nobody listens on now.
int freePort();
/// A key of 32 hex digits made from n.
std::string keyFor(int n);
/// A submission's JSON body.
std::string submissionBody(const std::string& name, const std::string& key,
                           const std::string& recordingBytes);

/// A folder of the test's own, removed with the object.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

/// A PostgreSQL server of Debian's package in a scratch folder, as its own
/// user (nobody when the tests run as root), on a free port of 127.0.0.1;
/// stopped and removed with the object.
class ScratchPostgres {
  public:
    /// The folder of initdb and pg_ctl, or "" when PostgreSQL is not installed.
    static std::string binaries();
    /// The line a test skips with when binaries() is "".
    static constexpr const char* kMissing =
        "PostgreSQL is not installed (apt-get install postgresql; tools/install-deps does): "
        "its store is not tested";

    ScratchPostgres() = default;
    ~ScratchPostgres();
    ScratchPostgres(const ScratchPostgres&) = delete;
    ScratchPostgres& operator=(const ScratchPostgres&) = delete;

    /// Makes the cluster and starts it; false with the reason in error.
    bool start(std::string& error);
    /// Stops the server (fast shutdown), keeping its data.
    void stop();
    /// Starts it again on the same data and port.
    bool startAgain(std::string& error);
    /// A new, empty database; its address is address() with name for the last part.
    bool createDatabase(const std::string& name, std::string& error);
    /// Runs statements on the database name with psql.
    bool execute(const std::string& name, const std::string& statements, std::string& error);
    std::string address() const;

  private:
    bool run(const std::string& command, std::string& error) const;

    std::unique_ptr<ScratchFolder> folder_;
    std::string bin_;
    int port_ = 0;
    bool running_ = false;
};

/// A whole board in this process: a store, verifier processes of the built
/// velkaro-board, and the HTTP server on a free port of 127.0.0.1.
class LiveBoard {
  public:
    struct Setup {
        /// "" for a SQLite file in a scratch folder.
        std::string db;
        ServerLimits limits = noLimits();
        std::size_t workers = 2;
        std::size_t queue = 8;
        int maxMinutes = 20;
        /// 0 for any free port.
        int port = 0;
    };
    static ServerLimits noLimits();

    explicit LiveBoard(const Setup& setup);
    LiveBoard() : LiveBoard(Setup{}) {}
    ~LiveBoard();
    LiveBoard(const LiveBoard&) = delete;
    LiveBoard& operator=(const LiveBoard&) = delete;

    /// False when the store or the port could not be had.
    bool up() const { return up_; }
    const std::string& problem() const { return problem_; }
    httplib::Client client() const;
    int port() const { return server_ ? server_->port() : 0; }
    Store& store() { return *store_; }

  private:
    ScratchFolder folder_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<VerifierPool> pool_;
    std::unique_ptr<BoardServer> server_;
    std::thread serving_;
    bool up_ = false;
    std::string problem_;
};

}  // namespace board::test
