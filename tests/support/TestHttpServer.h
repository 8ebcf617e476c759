#pragma once

// A one-thread HTTP server on 127.0.0.1 for client tests. It listens on an
// ephemeral port from construction and stops, closing every connection, when
// it is destroyed, so a test never leaves it running.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

class TestHttpServer {
  public:
    enum class Mode {
        Respond,      // answers every request with status and body
        CloseAtOnce,  // closes each connection as soon as it is accepted
        NeverAnswer,  // reads the request, then keeps the connection open and silent
        HugeBody,     // answers 200 with hugeBytes of body
    };
    struct Reply {
        Mode mode = Mode::Respond;
        int status = 200;
        std::string body;
        std::size_t hugeBytes = 0;
        bool announceLength = true;  // send Content-Length (HugeBody)
        std::string headers;         // more header lines, each ending in \r\n
    };

    static Reply respond(int status, std::string body) {
        return {Mode::Respond, status, body, 0, true, {}};
    }
    static Reply respondWith(int status, std::string headers, std::string body) {
        return {Mode::Respond, status, body, 0, true, std::move(headers)};
    }
    static Reply closeAtOnce() { return {Mode::CloseAtOnce, 0, {}, 0, true, {}}; }
    static Reply neverAnswer() { return {Mode::NeverAnswer, 0, {}, 0, true, {}}; }
    static Reply hugeBody(std::size_t bytes, bool announceLength) {
        return {Mode::HugeBody, 200, {}, bytes, announceLength, {}};
    }

    explicit TestHttpServer(Reply reply);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    /// False when no port could be opened (the test should fail).
    bool listening() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    std::string url(const std::string& path = "/") const;
    /// Connections accepted so far.
    int connections() const { return connections_; }
    /// Request line, headers and body of the last request read.
    std::string lastRequest() const;

    /// An address on 127.0.0.1 where nothing listens (a port bound, then
    /// closed), so connecting to it is refused.
    static std::string refusedUrl();

  private:
    void run();
    void serve(int fd);
    bool readRequest(int fd);
    bool writeAll(int fd, const char* data, std::size_t size);
    bool waitFor(int fd, short events);

    Reply reply_;
    int listenFd_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::atomic<int> connections_ = 0;
    mutable std::mutex mutex_;
    std::string lastRequest_;     // behind mutex_
    std::vector<int> silentFds_;  // server thread only
    std::thread thread_;
};

}  // namespace engine::test
