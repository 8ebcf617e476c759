#include "engine/services/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "support/EngineFixture.h"
#include "support/TestHttpServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using test::TestHttpServer;

/// What a callback saw.
struct Outcome {
    bool delivered = false;
    bool succeeded = false;
    // Starts at a value that no test expects, so that the 0 of a request without an answer is told
    // apart from a code never recorded.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    bool onMainThread = false;
};

/// Counts live instances, so a test sees when the request lets go of it.
class Target : public Ref {
  public:
    // Goes up in the constructor and down in the destructor, so 0 means that the last reference to
    // every target has been released.
    static int alive;
    Target() { ++alive; }
    ~Target() override { --alive; }

    void onResponse(HttpClient*, HttpResponse* response) {
        // Sampled inside the callback, because by the time a test looks, the request may already
        // have let the target go.
        aliveAtDelivery = alive;
        succeeded = response->isSucceed();
        ++calls;
    }

    // Static, since the test reads these after the target itself may be destroyed.
    static int calls;
    static int aliveAtDelivery;
    static bool succeeded;
};
int Target::alive = 0;
int Target::calls = 0;
int Target::aliveAtDelivery = 0;
bool Target::succeeded = false;

// The targets' counters are static and the client is shared, so both are reset before each test.
// Otherwise one test's calls or bounds would carry over into the next.
class HttpClientTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        restoreDefaults();
        Target::calls = 0;
        Target::aliveAtDelivery = 0;
        Target::succeeded = false;
    }
    void TearDown() override {
        // Drops whatever is still pending before the next test runs frames. The callbacks made by
        // send refer to locals of the test that has just ended. It must also precede the count of
        // live targets, which pending requests would keep above 0.
        client()->shutdown();
        restoreDefaults();
        EngineTest::TearDown();
        EXPECT_EQ(Target::alive, 0) << "a request kept its target after shutdown";
    }

    static HttpClient* client() { return HttpClient::getInstance(); }
    static void restoreDefaults() {
        client()->setTimeout(0ms);
        client()->setTimeoutForConnect(0ms);
        client()->setMaxResponseSize(0);
    }

    /// Runs frames, with a short sleep between them, until done() holds or a
    /// generous bound passes (so a broken client fails the test, not hangs it).
    static bool runFramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // The condition is checked before a frame is run, so if it holds already no frame runs.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Responses are handed over by the main loop, so sleeping alone would never deliver
            // one.
            director()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    /// Sends request, recording its response into out.
    static void send(HttpRequest* request, Outcome& out) {
        const std::thread::id mainThread = std::this_thread::get_id();
        // The outcome is captured by reference, so it must stay in place until the response is
        // delivered or the client is shut down. What the callback sees is copied into it and can
        // be read afterwards, whatever becomes of the response.
        request->setResponseCallback([&out, mainThread](HttpClient*, HttpResponse* response) {
            out.delivered = true;
            out.succeeded = response->isSucceed();
            out.code = response->getResponseCode();
            const auto& data = response->getResponseData();
            out.body.assign(data.begin(), data.end());
            out.error = response->getErrorBuffer();
            out.tag = response->getHttpRequest()->getTag();
            out.onMainThread = std::this_thread::get_id() == mainThread;
        });
        client()->send(request);
    }

    /// A GET of url, its response waited for.
    static Outcome fetch(const std::string& url) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag("img.png");
        Outcome out;
        send(request, out);
        // Callers may rely on send returning before the callback runs. This holds for refused
        // addresses too, since they are fetched the same way.
        EXPECT_FALSE(out.delivered) << "delivered inside send";
        EXPECT_TRUE(runFramesUntil([&] { return out.delivered; })) << "no response for " << url;
        EXPECT_TRUE(out.onMainThread);
        // The tag comes back through the response's request, which is how a caller can tell its
        // responses apart.
        EXPECT_EQ(out.tag, "img.png");
        return out;
    }
};

struct StatusCase {
    const char* name;
    int status;
    const char* body;
    bool succeeds;
};

TEST_F(HttpClientTest, OnlyA2xxStatusIsASuccessAndTheBodyAlwaysArrives) {
    // The 404 and 500 cases carry a body to show that it arrives although the request counts as
    // failed. The 302 names no location, so there is nothing to follow and the status is reported
    // as it is.
    const StatusCase cases[] = {
        {"ok", 200, "picture bytes", true},
        {"no content", 204, "", true},
        {"not found", 404, "missing", false},
        {"server error", 500, "broken", false},
        {"redirect without a location", 302, "", false},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server(TestHttpServer::respond(c.status, c.body));
        ASSERT_TRUE(server.listening());
        const Outcome out = fetch(server.url("/promo/img.png"));
        EXPECT_EQ(out.succeeded, c.succeeds);
        EXPECT_EQ(out.code, c.status);
        EXPECT_EQ(out.body, c.body);
        // A failure by status names the number in its error text, such as 404. A success leaves
        // the text empty.
        if (c.succeeds)
            EXPECT_EQ(out.error, "");
        else
            EXPECT_NE(out.error.find(std::to_string(c.status)), std::string::npos) << out.error;
        // A search backwards from position 0 can match only at the start, so this checks how the
        // request begins.
        EXPECT_EQ(server.lastRequest().rfind("GET /promo/img.png HTTP/1.1\r\n", 0), 0u);
        EXPECT_EQ(client()->pendingCount(), 0u);
    }
}

TEST_F(HttpClientTest, NoAnswerIsAFailureWithTheReason) {
    TestHttpServer closing(TestHttpServer::closeAtOnce());
    ASSERT_TRUE(closing.listening());
    const struct {
        const char* name;
        std::string url;
    } cases[] = {
        {"connection refused", TestHttpServer::refusedUrl()},
        {"closed at once", closing.url()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = fetch(c.url);
        EXPECT_FALSE(out.succeeded);
        // No status line ever came, so the code is 0 and only the error text tells what happened.
        EXPECT_EQ(out.code, 0);
        EXPECT_EQ(out.body, "");
        EXPECT_NE(out.error, "");
    }
}

TEST_F(HttpClientTest, ServerThatNeverAnswersIsStoppedByTheTimeBound) {
    TestHttpServer silent(TestHttpServer::neverAnswer());
    ASSERT_TRUE(silent.listening());
    // A request bound of 0 leaves the client's in force, so the first case ends after 1 s. In the
    // second the client's 60 s lies beyond the 20 s that the test waits, so only the request's own
    // 1 s can end it in time.
    const struct {
        const char* name;
        std::chrono::milliseconds client, request;
    } cases[] = {
        {"the client's bound", 1s, 0ms},
        // The title screen's picture has a bound of its own, shorter than the client's.
        {"the request's own bound", 60s, 1s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client()->setTimeout(c.client);
        HttpRequest* request = HttpRequest::create();
        request->setUrl(silent.url());
        request->setTimeout(c.request);
        Outcome out;
        send(request, out);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(runFramesUntil([&] { return out.delivered; }));
        // Far above the 1 s bound, to leave room for a slow machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_FALSE(out.succeeded);
        EXPECT_NE(out.error.find("timed out"), std::string::npos) << out.error;
    }
}

TEST_F(HttpClientTest, BodyOverTheSizeBoundIsRefused) {
    constexpr std::size_t kBound = 1u << 20;
    // The bound is inclusive: 1048576 bytes pass and three times as many do not. An announced
    // length can be judged before the body arrives, while an unannounced one has to be counted as
    // it comes in.
    const struct {
        const char* name;
        std::size_t bytes;
        bool announceLength;
        bool succeeds;
    } cases[] = {
        {"announced length over the bound", 3 * kBound, true, false},
        {"unannounced body over the bound", 3 * kBound, false, false},
        {"announced length at the bound", kBound, true, true},
        {"unannounced body at the bound", kBound, false, true},
    };
    client()->setMaxResponseSize(kBound);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server(TestHttpServer::hugeBody(c.bytes, c.announceLength));
        ASSERT_TRUE(server.listening());
        const Outcome out = fetch(server.url());
        EXPECT_EQ(out.succeeded, c.succeeds) << out.error;
        if (c.succeeds) {
            EXPECT_EQ(out.body.size(), c.bytes);
        } else {
            EXPECT_NE(out.error.find("too large"), std::string::npos) << out.error;
            // A refused body is dropped whole. The part received before the bound was passed is
            // not handed over.
            EXPECT_EQ(out.body, "");
        }
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    TestHttpServer server(TestHttpServer::respond(200, "x"));
    ASSERT_TRUE(server.listening());
    // The ftp and gopher addresses point at the running server, so an attempt to fetch them would
    // show up as a connection.
    const std::string hostPort = "127.0.0.1:" + std::to_string(server.port());
    // The upper-case scheme checks that the case of the letters makes no difference. The last
    // three have no address at all, no host, and a space in the host.
    const std::string refused[] = {
        "file:///etc/passwd",
        "ftp://" + hostPort + "/",
        "gopher://" + hostPort + "/",
        "FILE:///etc/passwd",
        "",
        "http://",
        "http://bad host/",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        LogCapture logs;
        const Outcome out = fetch(url);
        EXPECT_FALSE(out.succeeded);
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.error, "");
        EXPECT_EQ(logs.count("refused"), 1u);
    }
    EXPECT_EQ(server.connections(), 0);

    // An address without a scheme is plain http.
    const Outcome bare = fetch(hostPort + "/a");
    EXPECT_TRUE(bare.succeeded) << bare.error;
    // This is the server's first connection, so none of the refused addresses reached it.
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(HttpClientTest, HeadersOfTheAnswerAreReadInAnyCase) {
    TestHttpServer server(TestHttpServer::respondWith(
        503, "Retry-After:  7 \r\nX-Empty:\r\nx-board: two words\r\n", "busy"));
    ASSERT_TRUE(server.listening());
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.url("/"));
    std::map<std::string, std::string> seen;
    bool delivered = false;
    request->setResponseCallback([&](HttpClient*, HttpResponse* response) {
        delivered = true;
        for (const char* name :
             {"retry-after", "RETRY-AFTER", "X-Board", "X-Empty", "Missing", "Connection", "Retry"})
            seen[name] = response->getHeader(name);
    });
    client()->send(request);
    ASSERT_TRUE(runFramesUntil([&] { return delivered; }));
    const std::map<std::string, std::string> expected{
        {"retry-after", "7"}, {"RETRY-AFTER", "7"}, {"X-Board", "two words"},
        {"X-Empty", ""},      {"Missing", ""},      {"Connection", "close"},
        {"Retry", ""}};
    EXPECT_EQ(seen, expected);
}

TEST_F(HttpClientTest, PostSendsItsBody) {
    TestHttpServer server(TestHttpServer::respond(200, "stored"));
    ASSERT_TRUE(server.listening());
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server.url("/score"));
    request->setRequestType(HttpRequest::Type::Post);
    request->setRequestData("distance=1234");
    Outcome out;
    send(request, out);
    ASSERT_TRUE(runFramesUntil([&] { return out.delivered; }));
    EXPECT_TRUE(out.succeeded) << out.error;
    const std::string seen = server.lastRequest();
    EXPECT_EQ(seen.rfind("POST /score HTTP/1.1\r\n", 0), 0u) << seen;
    // The 13 characters of "distance=1234" must be the very last of the request, with nothing sent
    // after them.
    EXPECT_EQ(seen.substr(seen.size() - 13), "distance=1234");
}

TEST_F(HttpClientTest, RequestKeepsItsTargetAliveUntilDelivery) {
    TestHttpServer server(TestHttpServer::respond(200, "x"));
    ASSERT_TRUE(server.listening());
    // A new object starts with one reference, the test's own. The request takes another when the
    // callback is set, so the release below leaves the target alive.
    auto* target = new Target();
    {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(server.url());
        request->setResponseCallback(target, &Target::onResponse);
        target->release();  // the request is its only holder now
        client()->send(request);
    }
    frames(1);  // the request's autorelease reference is gone too
    // If the request did not hold its target, the count would be 0 by now and the delivery would
    // call a destroyed object.
    ASSERT_EQ(Target::alive, 1);
    ASSERT_TRUE(runFramesUntil([] { return Target::calls > 0; }));
    EXPECT_EQ(Target::calls, 1);
    EXPECT_EQ(Target::aliveAtDelivery, 1);
    EXPECT_TRUE(Target::succeeded);
    EXPECT_EQ(Target::alive, 0) << "the target outlived its delivered request";
}

TEST_F(HttpClientTest, ShutdownDropsRequestsInFlightAndQueuedAndTheClientStartsAgain) {
    TestHttpServer silent(TestHttpServer::neverAnswer());
    ASSERT_TRUE(silent.listening());
    for (int i = 0; i < 2; ++i) {  // the first is in flight, the second waits behind it
        auto* target = new Target();
        HttpRequest* request = HttpRequest::create();
        request->setUrl(silent.url());
        request->setResponseCallback(target, &Target::onResponse);
        target->release();
        client()->send(request);
    }
    // Waits until the server has seen the first request, so that the shutdown meets one in flight
    // and not just two in the queue.
    ASSERT_TRUE(runFramesUntil([&] { return silent.connections() == 1; }));
    // The count covers the request in flight as well as the one waiting.
    EXPECT_EQ(client()->pendingCount(), 2u);

    client()->shutdown();
    // Checked with no frame in between: shutdown itself lets go of the requests and their targets
    // before it returns.
    EXPECT_EQ(Target::alive, 0);
    EXPECT_EQ(client()->pendingCount(), 0u);
    // Shutting down again with nothing left is allowed and changes nothing.
    client()->shutdown();
    // A response left over from before the shutdown would be delivered in these frames.
    frames(3);
    EXPECT_EQ(Target::calls, 0) << "a dropped request was delivered";

    TestHttpServer server(TestHttpServer::respond(200, "again"));
    ASSERT_TRUE(server.listening());
    // Nothing restarts the client explicitly: the next send does.
    const Outcome out = fetch(server.url());
    EXPECT_TRUE(out.succeeded) << out.error;
    EXPECT_EQ(out.body, "again");
}

}  // namespace
}  // namespace engine
