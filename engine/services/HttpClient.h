#pragma once

// Requests run one at a time on a single worker thread; their responses come
// back through the director's main-thread queue at the start of a later frame.
// The worker never touches a Ref: it works on a copy of the request's fields,
// and every reference is taken and dropped on the main thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"

namespace engine {

class MainThreadQueue;

class HttpClient {
  public:
    static constexpr std::size_t kDefaultMaxResponseSize = 8u << 20;
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10000};
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    /// The process-wide client; never destroyed (see shutdown).
    static HttpClient* getInstance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Queues the request (main thread). Its response is always delivered in a
    /// later frame, never inside send: a failed one, without any network
    /// traffic, for an address that is not http or https. The request is held
    /// until then. Starts the worker if it is not running.
    void send(HttpRequest* request);

    /// Bounds of the requests sent from now on. The connect bound covers name
    /// lookup and connecting; the total bound the whole transfer. Zero or less
    /// restores the default.
    void setTimeoutForConnect(std::chrono::milliseconds timeout);
    std::chrono::milliseconds getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds getTimeout() const { return timeout_; }
    /// A longer body aborts the transfer: a failed response, "response too
    /// large". Zero restores the default.
    void setMaxResponseSize(std::size_t bytes);
    std::size_t getMaxResponseSize() const { return maxResponseSize_; }

    /// Requests sent and not yet delivered.
    std::size_t pendingCount() const { return inFlight_.size(); }

    /// Stops the worker (aborting a transfer under way) and joins it, then drops
    /// every undelivered request without calling it, which releases its target
    /// (also a request whose delivery the director's reset threw away). Main
    /// thread; safe to call twice. A later send starts a new worker.
    void shutdown();

  private:
    struct Worker;
    struct Job;
    struct Result;

    HttpClient();
    ~HttpClient();

    void post(MainThreadQueue& replies, std::uint64_t id, Result result);
    void deliver(std::uint64_t id, Result result);

    std::unique_ptr<Worker> worker_;
    std::map<std::uint64_t, HttpRequest*> inFlight_;  // one reference each; main thread
    std::uint64_t nextId_ = 1;
    std::chrono::milliseconds connectTimeout_ = kDefaultConnectTimeout;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
    std::size_t maxResponseSize_ = kDefaultMaxResponseSize;
};

}  // namespace engine
