#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine::test {

namespace {

// No single read waits longer than this, so a stuck client cannot hang a test.
constexpr int kIoTimeoutMs = 5000;
// Reading stops at this size even if the body is incomplete; what has arrived is then stored and
// answered as a request.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

int openLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port, and getsockname below reads back which one it was.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

/// The Content-Length of a request head, 0 when absent.
std::size_t contentLength(const std::string& head) {
    // The leading line break ties the name to the start of a header line, so the same text inside
    // a value does not match.
    const char* key = "\r\ncontent-length:";
    for (std::size_t i = 0; i + std::strlen(key) <= head.size(); ++i) {
        if (strncasecmp(head.c_str() + i, key, std::strlen(key)) == 0)
            return std::strtoul(head.c_str() + i + std::strlen(key), nullptr, 10);
    }
    return 0;
}

}  // namespace

TestHttpServer::TestHttpServer(Reply reply) : reply_(std::move(reply)) {
    // On failure listenFd_ stays -1 and no thread starts, which listening() reports as false.
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0)
        return;
    listenFd_ = openLoopbackSocket(port_);
    if (listenFd_ >= 0 && ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    // The thread starts last, because run() uses the pipe and the listening socket from its first
    // poll.
    if (listenFd_ >= 0)
        thread_ = std::thread([this] { run(); });
}

TestHttpServer::~TestHttpServer() {
    if (stopPipe_[1] >= 0) {
        // Nobody reads this byte, so the pipe stays readable and each later poll sees the stop as
        // well.
        [[maybe_unused]] const ssize_t woken = ::write(stopPipe_[1], "x", 1);
    }
    if (thread_.joinable())
        thread_.join();
    // silentFds_ has no lock; it may be touched here only because the server thread has been
    // joined.
    for (int fd : silentFds_)
        ::close(fd);
    for (int fd : {listenFd_, stopPipe_[0], stopPipe_[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string TestHttpServer::lastRequest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRequest_;
}

std::string TestHttpServer::refusedUrl() {
    int port = 0;
    const int fd = openLoopbackSocket(port);
    if (fd >= 0)
        ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

bool TestHttpServer::waitFor(int fd, short events) {
    pollfd fds[2] = {{fd, events, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, kIoTimeoutMs) <= 0 || (fds[1].revents & POLLIN))
        return false;
    // A hang-up or error also counts as ready, so that the recv or send that follows reports it.
    return (fds[0].revents & (events | POLLHUP | POLLERR)) != 0;
}

void TestHttpServer::run() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++connections_;
        serve(fd);
    }
}

void TestHttpServer::serve(int fd) {
    if (reply_.mode == Mode::CloseAtOnce) {
        ::close(fd);
        return;
    }
    const bool haveRequest = readRequest(fd);
    if (reply_.mode == Mode::NeverAnswer) {
        silentFds_.push_back(fd);
        return;
    }
    if (haveRequest) {
        const bool huge = reply_.mode == Mode::HugeBody;
        const std::size_t length = huge ? reply_.hugeBytes : reply_.body.size();
        std::string head = "HTTP/1.1 " + std::to_string(huge ? 200 : reply_.status) + " " +
                           reason(huge ? 200 : reply_.status) + "\r\nConnection: close\r\n";
        if (!huge || reply_.announceLength)
            head += "Content-Length: " + std::to_string(length) + "\r\n";
        head += reply_.headers + "\r\n";
        bool ok = writeAll(fd, head.data(), head.size());
        if (huge) {
            const std::string chunk(64 * 1024, 'x');
            for (std::size_t sent = 0; ok && sent < length; sent += chunk.size())
                ok = writeAll(fd, chunk.data(), std::min(chunk.size(), length - sent));
        } else if (ok) {
            writeAll(fd, reply_.body.data(), reply_.body.size());
        }
    }
    ::close(fd);
}

bool TestHttpServer::readRequest(int fd) {
    std::string request;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    while (request.size() < kMaxRequestBytes) {
        if (headEnd != std::string::npos && request.size() >= wanted)
            break;
        if (!waitFor(fd, POLLIN))
            return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        request.append(buffer, static_cast<std::size_t>(n));
        if (headEnd == std::string::npos) {
            // The whole text is searched each time, since the blank line may be split between two
            // reads.
            headEnd = request.find("\r\n\r\n");
            // The total is the head, 4 bytes of blank line and the body: a head ending at 50 with
            // a length of 10 makes 64.
            if (headEnd != std::string::npos)
                wanted = headEnd + 4 + contentLength(request.substr(0, headEnd + 2));
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    lastRequest_ = request;
    return true;
}

bool TestHttpServer::writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        if (!waitFor(fd, POLLOUT))
            return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would kill the test binary. A partial send is continued by the loop.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace engine::test
