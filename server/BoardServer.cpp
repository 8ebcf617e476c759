#include "BoardServer.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "KeyHash.h"
#include "Request.h"
#include "replay/RunRecording.h"
#include "scene/WorldSpecs.h"
#include "vehicles/VehicleRig.h"

namespace board {

namespace {

using Json = nlohmann::json;

// Retry-After of a database that does not answer.
constexpr int kStoreRetrySeconds = 5;

void answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why, int retryAfter = 0) {
    if (retryAfter > 0)
        res.set_header("Retry-After", std::to_string(retryAfter));
    answer(res, status, Json{{"error", why}});
}

// A whole number in [least, most] written plainly, or nothing.
std::optional<long long> wholeNumber(const std::string& text, long long least, long long most) {
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    long long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < least || v > most)
        return std::nullopt;
    return v;
}

std::string isoDate(std::int64_t milliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const char* reasonFor(int status) {
    switch (status) {
        case 400:
            return "the request cannot be read";
        case 404:
            return "no such endpoint";
        case 405:
            return "that method is not served here";
        case 413:
            return "the request body is too large";
        case 414:
            return "the address is too long";
        default:
            return status >= 500 ? "the board failed to answer" : "the request is refused";
    }
}

}  // namespace

int boardVehicles() {
    return static_cast<int>(kVehicleSpecs.size());
}

int boardWorlds() {
    return worldCount();
}

BoardServer::BoardServer(Store& store, VerifierPool& verifiers, ServerLimits limits)
    : store_(store),
      verifiers_(verifiers),
      limits_(limits),
      addressSubmissions_(limits.submissionsPerAddress),
      keySubmissions_(limits.submissionsPerKey),
      addressReads_(limits.readsPerAddress),
      http_(std::make_unique<httplib::Server>()) {
    route();
}

BoardServer::~BoardServer() = default;

bool BoardServer::bind(const std::string& host, int port) {
    if (port == 0) {
        port_ = http_->bind_to_any_port(host);
        return port_ > 0;
    }
    port_ = port;
    return http_->bind_to_port(host, port);
}

bool BoardServer::serve() {
    serveCalled_ = true;
    if (stopRequested_)
        return true;
    return http_->listen_after_bind();
}

void BoardServer::stop() {
    stopRequested_ = true;
    // httplib's stop reaches a server that listens: one that is about to is
    // waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (serveCalled_ && !http_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http_->stop();
}

bool BoardServer::serving() const {
    return http_->is_running();
}

void BoardServer::route() {
    httplib::Server& http = *http_;
    const std::size_t threads = limits_.connectionThreads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http.set_payload_max_length(limits_.maxBodyBytes);
    // httplib's default shares the port with any other server of the same
    // user (SO_REUSEPORT), which would split the requests between two boards
    // started by mistake: the port is this server's alone, taken again at
    // once after a restart, and not handed to the verifiers it starts.
    http.set_socket_options([](int sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        fcntl(sock, F_SETFD, FD_CLOEXEC);
    });
    http.set_read_timeout(std::chrono::seconds(10));
    http.set_write_timeout(std::chrono::seconds(10));

    const auto addressOf = [this](const httplib::Request& req) {
        if (limits_.behindProxy && req.has_header("X-Forwarded-For")) {
            std::string chain = req.get_header_value("X-Forwarded-For");
            const std::size_t comma = chain.rfind(',');
            std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
            const std::size_t start = last.find_first_not_of(' ');
            return start == std::string::npos ? req.remote_addr : last.substr(start);
        }
        return req.remote_addr;
    };

    http.Post(
        "/api/v1/runs", [this, addressOf](const httplib::Request& req, httplib::Response& res) {
            if (const int wait = addressSubmissions_.take(addressOf(req)))
                return refuse(res, 429, "too many submissions from this address", wait);
            Submission submission;
            std::string error;
            if (!readSubmission(req.body, submission, error))
                return refuse(res, 400, error);
            const std::string keyHash = sha256Hex(submission.key);
            if (const int wait = keySubmissions_.take(keyHash))
                return refuse(res, 429, "too many submissions with this key", wait);
            auto pending = verifiers_.submit(submission.recording);
            if (!pending)
                return refuse(res, 503, "the board is busy verifying other runs",
                              verifiers_.retryAfterSeconds());
            const Verdict verdict = pending->get();
            if (verdict.kind == Verdict::Kind::Unavailable)
                return refuse(res, 503, verdict.error, verifiers_.retryAfterSeconds());
            if (verdict.kind == Verdict::Kind::Refused)
                return refuse(res, 422, verdict.error);
            NewRun run{keyHash,
                       submission.name,
                       verdict.figures.vehicle,
                       verdict.figures.world,
                       verdict.figures.distance,
                       verdict.figures.spins,
                       verdict.figures.total,
                       nowMilliseconds(),
                       std::move(submission.recording),
                       verdict.upgrades};
            Stored stored;
            try {
                stored = store_.submit(run);
            } catch (const StoreUnavailable& e) {
                std::fprintf(stderr, "velkaro-board: %s\n", e.what());
                return refuse(res, 503, "the board's database does not answer", kStoreRetrySeconds);
            }
            if (stored.outcome == Stored::Outcome::NameTaken)
                return refuse(res, 409, "the name \"" + run.name + "\" belongs to another player");
            answer(res, 200,
                   Json{{"vehicle", run.vehicle},
                        {"world", run.world},
                        {"distance", run.distance},
                        {"spins", run.spins},
                        {"total", run.total},
                        {"rank", stored.rank},
                        {"id", stored.id},
                        {"upgrades", run.upgrades},
                        {"stored", stored.outcome == Stored::Outcome::Stored}});
        });

    http.Get(R"(/api/v1/boards/([^/]+))", [this, addressOf](const httplib::Request& req,
                                                            httplib::Response& res) {
        if (const int wait = addressReads_.take(addressOf(req)))
            return refuse(res, 429, "too many requests from this address", wait);
        const auto vehicle = wholeNumber(req.matches[1], 1, boardVehicles());
        if (!vehicle)
            return refuse(
                res, 404,
                "no board for that vehicle (1 to " + std::to_string(boardVehicles()) + ")");
        long long world = 1;
        if (req.has_param("world")) {
            const auto w = wholeNumber(req.get_param_value("world"), 1, boardWorlds());
            if (!w)
                return refuse(
                    res, 404,
                    "no board for that world (1 to " + std::to_string(boardWorlds()) + ")");
            world = *w;
        }
        long long limit = 10;
        if (req.has_param("limit")) {
            const auto l = wholeNumber(req.get_param_value("limit"), 1, limits_.maxBoardEntries);
            if (!l)
                return refuse(res, 400,
                              "the limit must be 1 to " + std::to_string(limits_.maxBoardEntries));
            limit = *l;
        }
        BoardRuns runs = BoardRuns::All;
        if (req.has_param("stock")) {
            const auto stock = wholeNumber(req.get_param_value("stock"), 0, 1);
            if (!stock)
                return refuse(res, 400, "stock must be 0 (every run) or 1 (runs without upgrades)");
            runs = *stock ? BoardRuns::Stock : BoardRuns::All;
        }
        std::vector<BoardEntry> entries;
        try {
            entries = store_.board(static_cast<int>(*vehicle), static_cast<int>(world),
                                   static_cast<int>(limit), runs);
        } catch (const StoreUnavailable& e) {
            std::fprintf(stderr, "velkaro-board: %s\n", e.what());
            return refuse(res, 503, "the board's database does not answer", kStoreRetrySeconds);
        }
        Json list = Json::array();
        for (const BoardEntry& e : entries) {
            list.push_back({{"rank", e.rank},
                            {"name", e.name},
                            {"distance", e.distance},
                            {"spins", e.spins},
                            {"total", e.total},
                            {"date", isoDate(e.date)},
                            {"id", e.id},
                            {"upgrades", e.upgrades}});
        }
        answer(res, 200, Json{{"entries", list}});
    });

    http.Get(R"(/api/v1/runs/([^/]+)/recording)", [this, addressOf](const httplib::Request& req,
                                                                    httplib::Response& res) {
        if (const int wait = addressReads_.take(addressOf(req)))
            return refuse(res, 429, "too many requests from this address", wait);
        const auto id = wholeNumber(req.matches[1], 1, std::numeric_limits<std::int64_t>::max());
        if (!id)
            return refuse(res, 404, "no such run");
        std::optional<std::string> bytes;
        try {
            bytes = store_.recording(*id);
        } catch (const StoreUnavailable& e) {
            std::fprintf(stderr, "velkaro-board: %s\n", e.what());
            return refuse(res, 503, "the board's database does not answer", kStoreRetrySeconds);
        }
        if (!bytes)
            return refuse(res, 404, "no such run");
        res.status = 200;
        res.set_content(*bytes, "application/octet-stream");
    });

    http.Get("/api/v1/health", [this](const httplib::Request&, httplib::Response& res) {
        if (!store_.healthy())
            return refuse(res, 503, "the board's database does not answer", kStoreRetrySeconds);
        answer(res, 200, Json{{"status", "ok"}, {"schema", kSchemaVersion}});
    });

    // Whatever httplib refuses itself (no route, a body too large, a request
    // that does not parse) gets the same one-line error.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            refuse(res, res.status, reasonFor(res.status));
    });
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, const std::exception_ptr&) {
            refuse(res, 500, "the board failed to answer");
        });
    http.set_logger([addressOf](const httplib::Request& req, const httplib::Response& res) {
        // The path is the client's: its control characters are shown escaped.
        std::fprintf(stderr, "velkaro-board: %s %s %s %d\n", addressOf(req).c_str(),
                     req.method.c_str(), escapedControlCharacters(req.path).c_str(), res.status);
    });
}

}  // namespace board
