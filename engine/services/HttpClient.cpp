#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace engine {

namespace {

constexpr char kProtocols[] = "http,https";
constexpr long kMaxRedirects = 5;
// Longest single wait of a transfer; shutdown wakes it at once anyway.
constexpr int kPollMs = 1000;

// Global set-up must come before other curl use. The constructor calls this, so it is done before
// a Worker can make its multi handle.
void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            log("HttpClient: libcurl could not be initialised");
    });
}

/// The address curl will fetch, checked with curl's own parser so that both
/// agree on its scheme. False, with a reason, for anything but http and https.
bool normaliseUrl(const std::string& url, std::string& out, std::string& error) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        error = "out of memory";
        return false;
    }
    char* scheme = nullptr;
    char* full = nullptr;
    // An address without a scheme gets one guessed from its host name, usually http. Schemes
    // unknown to curl are let through the parser so that the check below can name them in its
    // message.
    const CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(),
                                      CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME);
    bool ok = false;
    if (rc != CURLUE_OK) {
        error = std::string("bad URL: ") + curl_url_strerror(rc);
    } else if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
               (std::string(scheme) != "http" && std::string(scheme) != "https")) {
        error = std::string("unsupported URL scheme \"") + (scheme ? scheme : "") +
                "\": only http and https";
    } else if (curl_url_get(parsed, CURLUPART_URL, &full, 0) != CURLUE_OK) {
        error = "bad URL";
    } else {
        out = full;
        ok = true;
    }
    // Both strings belong to this function, and out already holds a copy. curl_free accepts null,
    // so every branch can share this clean-up.
    curl_free(scheme);
    curl_free(full);
    curl_url_cleanup(parsed);
    return ok;
}

struct Body {
    std::vector<char> bytes;
    std::size_t limit = 0;
    bool tooLarge = false;
    std::vector<std::pair<std::string, std::string>> headers;
};

// More header lines than any answer the game reads has: the rest are dropped.
constexpr std::size_t kMaxHeaders = 64;

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::size_t appendHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    // A status line starts the headers of each answer (a redirect's, then the next).
    if (line.starts_with("HTTP/")) {
        body->headers.clear();
        return n;
    }
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos && body->headers.size() < kMaxHeaders)
        body->headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return n;
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    // Compares with the room left, since a sum could overflow. With a limit of 1000 and 900 bytes
    // held, a chunk of 100 fits and one of 101 ends the transfer.
    if (n > body->limit - body->bytes.size()) {
        body->tooLarge = true;
        return 0;  // anything but n aborts the transfer
    }
    body->bytes.insert(body->bytes.end(), data, data + n);
    return n;
}

}  // namespace

/// A copy of everything the worker needs, so it never reads a live request.
struct HttpClient::Job {
    std::uint64_t id = 0;
    // Read on the main thread when the request is sent: the worker never
    // reaches for the current context.
    MainThreadQueue* replies = nullptr;
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::Get;
    std::string data;
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    std::size_t maxResponseSize = 0;
};

struct HttpClient::Result {
    bool succeeded = false;
    long code = 0;
    std::vector<char> data;
    std::string error;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpClient::Worker {
    explicit Worker(HttpClient* client) : client(client), multi(curl_multi_init()) {
        // Started in the constructor body, when every member that run uses has been initialised,
        // including those declared after multi.
        thread = std::thread([this] { run(); });
    }
    // Stops the thread whichever wait it is in: the condition variable when idle, the curl poll
    // during a transfer. Jobs still queued are discarded.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        if (multi)
            curl_multi_wakeup(multi);
        // The join comes before the clean-up because the worker uses multi until it returns.
        thread.join();
        if (multi)
            curl_multi_cleanup(multi);
    }

    void push(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(std::move(job));
        }
        wake.notify_one();
    }

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                // The predicate covers spurious wake-ups and a job pushed before the wait began.
                // Stopping is tested first, so it wins over queued work.
                wake.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping)
                    return;
                job = std::move(queue.front());
                queue.pop_front();
            }
            // Runs with the mutex released, so push does not hold up the main thread during a
            // transfer.
            Result result = perform(job);
            if (stopping)
                return;
            client->post(*job.replies, job.id, std::move(result));
        }
    }

    CURL* makeHandle(const Job& job, Body& body, char* errorText) const {
        CURL* easy = curl_easy_init();
        if (!easy)
            return nullptr;
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.timeoutMs);
        // Refuses an announced length early; appendBody catches the rest.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(job.maxResponseSize));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Velkaro/" VELKARO_VERSION);
        if (job.type == HttpRequest::Type::Post) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(job.data.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.data.data());
        }
        return easy;
    }

    /// Runs one transfer through the multi handle, which shutdown can wake, so
    /// stopping never waits for a slow server.
    CURLcode transfer(CURL* easy) {
        if (curl_multi_add_handle(multi, easy) != CURLM_OK)
            return CURLE_FAILED_INIT;
        // This value is returned when the loop ends early, through a stop or a failed poll.
        CURLcode code = CURLE_ABORTED_BY_CALLBACK;
        for (;;) {
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            // The multi handle holds just this one transfer, so none running means it has ended
            // and its message is waiting.
            if (running == 0) {
                int left = 0;
                CURLMsg* msg = curl_multi_info_read(multi, &left);
                // The result is copied out now, because the message does not outlive the removal
                // of the handle below.
                code = msg && msg->msg == CURLMSG_DONE ? msg->data.result : CURLE_FAILED_INIT;
                break;
            }
            // A wake-up during the poll leads round the loop once more, and then this test sees
            // stopping.
            if (stopping || curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK)
                break;
        }
        // Has to happen on every way out of the loop, before perform cleans up the easy handle.
        curl_multi_remove_handle(multi, easy);
        return code;
    }

    Result perform(const Job& job) {
        Result result;
        Body body;
        body.limit = job.maxResponseSize;
        char errorText[CURL_ERROR_SIZE] = {};
        CURL* easy = multi ? makeHandle(job, body, errorText) : nullptr;
        if (!easy) {
            result.error = "cannot start a transfer";
            return result;
        }
        const CURLcode code = transfer(easy);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.code);
        curl_easy_cleanup(easy);
        result.headers = std::move(body.headers);
        if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error =
                "response too large (over " + std::to_string(job.maxResponseSize) + " bytes)";
        } else if (code != CURLE_OK) {
            result.error = errorText[0] ? errorText : curl_easy_strerror(code);
        } else if (result.code < 200 || result.code > 299) {
            result.error = "HTTP status " + std::to_string(result.code);
            result.data = std::move(body.bytes);
        } else {
            result.succeeded = true;
            result.data = std::move(body.bytes);
        }
        return result;
    }

    HttpClient* client;
    CURLM* multi;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;               // behind mutex
    std::atomic<bool> stopping = false;  // set behind mutex, so a waiting worker sees it
    std::thread thread;
};

HttpClient* HttpClient::getInstance() {
    // Never destroyed: a worker still running at exit must not find it gone.
    static HttpClient* client = new HttpClient();
    return client;
}

HttpClient::HttpClient() {
    initCurl();
}

// Defined here, where Worker is a complete type, as destroying worker_ requires.
HttpClient::~HttpClient() = default;

void HttpClient::setTimeoutForConnect(std::chrono::milliseconds timeout) {
    connectTimeout_ = timeout.count() > 0 ? timeout : kDefaultConnectTimeout;
}

void HttpClient::setTimeout(std::chrono::milliseconds timeout) {
    // To curl a timeout of 0 means no limit, so zero and negative values select the default
    // instead.
    timeout_ = timeout.count() > 0 ? timeout : kDefaultTimeout;
}

void HttpClient::setMaxResponseSize(std::size_t bytes) {
    // A limit of 0 would make appendBody refuse any body with content.
    maxResponseSize_ = bytes > 0 ? bytes : kDefaultMaxResponseSize;
}

void HttpClient::send(HttpRequest* request) {
    if (!request)
        return;
    request->retain();
    const std::uint64_t id = nextId_++;
    inFlight_.emplace(id, request);
    Job job;
    job.replies = EngineContext::current().mainThread;
    std::string error;
    if (!normaliseUrl(request->getUrl(), job.url, error)) {
        log("HttpClient: \"%s\" refused: %s", request->getUrl().c_str(), error.c_str());
        post(*job.replies, id, Result{false, 0, {}, std::move(error), {}});
        return;
    }
    job.id = id;
    job.type = request->getRequestType();
    job.data = request->getRequestData();
    job.connectTimeoutMs = static_cast<long>(connectTimeout_.count());
    const std::chrono::milliseconds own = request->getTimeout();
    job.timeoutMs = static_cast<long>((own.count() > 0 ? own : timeout_).count());
    job.maxResponseSize = maxResponseSize_;
    if (!worker_)
        worker_ = std::make_unique<Worker>(this);
    worker_->push(std::move(job));
}

// Called from the worker and, for refused addresses, from send. Only the id is captured, so a
// request dropped in the meantime is simply not found.
void HttpClient::post(MainThreadQueue& replies, std::uint64_t id, Result result) {
    replies.post(
        [this, id, result = std::move(result)]() mutable { deliver(id, std::move(result)); });
}

void HttpClient::deliver(std::uint64_t id, Result result) {
    // Missing when shutdown dropped the request after the result was posted.
    auto it = inFlight_.find(id);
    if (it == inFlight_.end())
        return;
    HttpRequest* request = it->second;
    inFlight_.erase(it);
    auto* response =
        new HttpResponse(request, result.succeeded, result.code, std::move(result.data),
                         std::move(result.error), std::move(result.headers));
    request->deliver(this, response);
    response->release();
    request->release();
}

void HttpClient::shutdown() {
    // Joins the thread first, so no further result can be posted. Those already in the queue find
    // their ids gone from inFlight_ and do nothing.
    worker_.reset();
    // Swapped out first: a target freed here may send a new request.
    std::map<std::uint64_t, HttpRequest*> dropped;
    dropped.swap(inFlight_);
    for (auto& [id, request] : dropped) {
        request->dropResponseCallback();
        request->release();
    }
}

}  // namespace engine
