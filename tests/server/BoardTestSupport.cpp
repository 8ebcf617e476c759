#include "BoardTestSupport.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Request.h"

namespace board::test {

namespace {}  // namespace

int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

namespace {

// Commands of the PostgreSQL server run as this user: initdb refuses root.
std::string asServerUser() {
    return geteuid() == 0 ? "runuser -u nobody -- " : "";
}

}  // namespace

std::string runBytes(const std::string& name) {
    const std::string path = std::string(VELKARO_BOARD_RUNS) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path + " is missing: make-runs.sh (the board_runs test) makes it");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

RunRecording runRecording(const std::string& name) {
    RunRecording r;
    std::string error;
    if (!decodeRecording(runBytes(name), r, error))
        throw std::runtime_error(name + ": " + error);
    return r;
}

std::string keyFor(int n) {
    char key[33];
    std::snprintf(key, sizeof key, "%016x%016x", 0x5eed, n);
    return key;
}

std::string submissionBody(const std::string& name, const std::string& key,
                           const std::string& recordingBytes) {
    return nlohmann::json{{"name", name}, {"key", key}, {"recording", encodeBase64(recordingBytes)}}
        .dump();
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-board-test-XXXXXX");
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("no scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ScratchPostgres::binaries() {
    std::error_code ec;
    const std::filesystem::path root = "/usr/lib/postgresql";
    std::string best;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const auto bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb", ec) &&
            std::filesystem::exists(bin / "pg_ctl", ec))
            best = std::max(best, bin.string());
    }
    return best;
}

ScratchPostgres::~ScratchPostgres() {
    stop();
}

bool ScratchPostgres::run(const std::string& command, std::string& error) const {
    const std::string log = folder_->path() + "/command.log";
    if (std::system((asServerUser() + command + " >" + log + " 2>&1").c_str()) == 0)
        return true;
    std::ifstream in(log);
    std::string line;
    std::string last;
    while (std::getline(in, line))
        last = line.empty() ? last : line;
    error = command.substr(0, command.find(' ')) + ": " + last;
    return false;
}

bool ScratchPostgres::start(std::string& error) {
    bin_ = binaries();
    if (bin_.empty()) {
        error = "PostgreSQL is not installed (/usr/lib/postgresql/*/bin/initdb)";
        return false;
    }
    folder_ = std::make_unique<ScratchFolder>();
    if (geteuid() == 0 && std::system(("chown nobody " + folder_->path()).c_str()) != 0) {
        error = "the scratch folder cannot be given to nobody";
        return false;
    }
    port_ = freePort();
    if (!run(bin_ + "/initdb -D " + folder_->path() + "/data -U board --auth=trust -E UTF8 " +
                 "--locale=C --no-sync",
             error))
        return false;
    return startAgain(error);
}

bool ScratchPostgres::startAgain(std::string& error) {
    running_ = run(bin_ + "/pg_ctl -D " + folder_->path() + "/data -l " + folder_->path() +
                       "/server.log -w -t 60 -o \"-p " + std::to_string(port_) + " -k " +
                       folder_->path() + " -c listen_addresses=127.0.0.1 -c fsync=off " +
                       "-c full_page_writes=off -c synchronous_commit=off\" start",
                   error);
    return running_;
}

void ScratchPostgres::stop() {
    if (!running_)
        return;
    std::string error;
    run(bin_ + "/pg_ctl -D " + folder_->path() + "/data -m fast -w stop", error);
    running_ = false;
}

bool ScratchPostgres::createDatabase(const std::string& name, std::string& error) {
    return run(bin_ + "/createdb -h 127.0.0.1 -p " + std::to_string(port_) + " -U board " + name,
               error);
}

bool ScratchPostgres::execute(const std::string& name, const std::string& statements,
                              std::string& error) {
    // In the server's folder, which its user can read.
    const std::string file = folder_->path() + "/statements.sql";
    std::ofstream(file) << statements;
    return run(bin_ + "/psql -h 127.0.0.1 -p " + std::to_string(port_) +
                   " -U board -v ON_ERROR_STOP=1 -q -f " + file + " " + name,
               error);
}

std::string ScratchPostgres::address() const {
    return "postgresql://board@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

ServerLimits LiveBoard::noLimits() {
    ServerLimits limits;
    limits.submissionsPerAddress = 0;
    limits.submissionsPerKey = 0;
    limits.readsPerAddress = 0;
    limits.connectionThreads = 32;
    return limits;
}

LiveBoard::LiveBoard(const Setup& setup) {
    const std::string db = setup.db.empty() ? folder_.path() + "/board.sqlite" : setup.db;
    store_ = openStore(db, 4, problem_);
    if (!store_)
        return;
    VerifierPool::Settings pool;
    pool.command = {VELKARO_BOARD_PROGRAM, "--verifier",    "--data-dir",
                    folder_.path(),        "--max-minutes", std::to_string(setup.maxMinutes)};
    pool.workers = setup.workers;
    pool.queueCapacity = setup.queue;
    pool_ = std::make_unique<VerifierPool>(pool);
    server_ = std::make_unique<BoardServer>(*store_, *pool_, setup.limits);
    if (!server_->bind("127.0.0.1", setup.port)) {
        problem_ = "no port on 127.0.0.1";
        return;
    }
    serving_ = std::thread([this] { server_->serve(); });
    up_ = true;
}

LiveBoard::~LiveBoard() {
    if (server_)
        server_->stop();
    if (serving_.joinable())
        serving_.join();
}

httplib::Client LiveBoard::client() const {
    httplib::Client c("127.0.0.1", server_ ? server_->port() : 0);
    c.set_read_timeout(std::chrono::seconds(60));
    return c;
}

}  // namespace board::test
