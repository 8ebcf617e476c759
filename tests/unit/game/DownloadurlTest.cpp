/*
 * Checks how Downloadurl fetches a promotion configuration, keeps it as a local file and turns one
 * of its descriptions into the popup record. The fixture tests run a real transfer against a small
 * local HTTP server and look at four outcomes: the line printed on standard output, the log, the
 * local file and PopupBridge's record. The later tests hand text straight to initWithText, or
 * bytes to write_func, and so need no server. Downloadurl and the record are shared by all tests,
 * so they are cleared around each use; otherwise a popup from an earlier case could pass for the
 * result of the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "services/Downloadurl.h"
#include "services/PopupBridge.h"
#include "support/TestHttpServer.h"
#include "unit/engine/TempDir.h"

using engine::test::TestHttpServer;

namespace {

constexpr const char* kPath = "/custompopup/android/velkaro/Downloadurl.plist";

// Writes the opening tag in the exact form the reader looks for. The "no exact marker" case
// further down starts from this text and spoils it.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

// Message, first link and picture all contain the title, so a test can tell whether every field of
// a popup came from the same description.
std::string description(const std::string& title, bool withPicture = true) {
    std::string d = "<dict><key>title</key><string>" + title +
                    "</string><key>message</key><string>Try " + title +
                    "</string><key>cancelButtonText</key><string>Later</string>"
                    "<key>okButtonText</key><string>Get it</string>"
                    "<key>urls</key><array><string>http://a.test/" +
                    title + "</string><string>https://b.test/</string></array>";
    if (withPicture)
        d += "<key>url</key><string>http://a.test/" + title + ".png</string>";
    return d + "</dict>";
}

// Setup is empty but has to be present: a configuration without it yields no popup, which the
// withSetup switch is there to show.
std::string config(const std::vector<std::string>& descriptions, bool withSetup = true) {
    std::string custom;
    for (const std::string& d : descriptions)
        custom += d;
    std::string root =
        "<dict><key>Constants</key><dict><key>Custom</key><array>" + custom + "</array></dict>";
    if (withSetup)
        root += "<key>Setup</key><dict/>";
    return plist(root + "</dict>");
}

// The endpoint as configured: host and path, no scheme.
std::string endpoint(const TestHttpServer& server) {
    return server.url(kPath).substr(std::string("http://").size());
}

class DownloadurlTest : public ::testing::Test {
  protected:
    // The writable path moves to a scratch folder before anything is downloaded, so the local file
    // is written there.
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePath(scratch.path());
        Downloadurl::shared()->clear();
    }
    void TearDown() override {
        Downloadurl::shared()->clear();
        engine::FileUtils::getInstance().setWritablePath("");
    }
    // initWithUrl, returning what it printed.
    static std::string download(const std::string& url) {
        // Capturing has to surround the call closely, because the printed line is compared in
        // full, including its line break.
        testing::internal::CaptureStdout();
        Downloadurl::shared()->initWithUrl(url.c_str());
        return testing::internal::GetCapturedStdout();
    }
    std::string localFile() const { return scratch.file(Downloadurl::kLocalFile); }

    engine::test::TempDir scratch;
};

TEST_F(DownloadurlTest, ThreeDescriptionsConfigureOneEachTimeAndAllAreSeen) {
    TestHttpServer server(TestHttpServer::respond(
        200, config({description("One"), description("Two"), description("Three")})));
    ASSERT_TRUE(server.listening());
    std::set<std::string> seen;
    // The description is picked anew on each run, so the loop goes on until all three have turned
    // up. If the picks are even, the chance that 60 runs miss one is about 3 * (2/3)^60, less than
    // one in a billion.
    for (int run = 0; run < 60 && seen.size() < 3; ++run) {
        Downloadurl::shared()->clear();
        EXPECT_EQ(download(endpoint(server)), "[ Downloadurl ] synchronization ok: 0 response\n");
        const PopupRecord& popup = PopupBridge::record();
        ASSERT_TRUE(popup.title == "One" || popup.title == "Two" || popup.title == "Three")
            << popup.title;
        // The other fields are compared with the title that was picked, which would expose a popup
        // mixed from two descriptions.
        EXPECT_EQ(popup.message, "Try " + popup.title);
        EXPECT_EQ(popup.cancelText, "Later");
        EXPECT_EQ(popup.okText, "Get it");
        EXPECT_EQ(popup.links,
                  (std::vector<std::string>{"http://a.test/" + popup.title, "https://b.test/"}));
        EXPECT_EQ(popup.pictureUrl, "http://a.test/" + popup.title + ".png");
        seen.insert(popup.title);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NE(server.lastRequest().find("GET " + std::string(kPath) + " HTTP/1.1"),
              std::string::npos);
}

TEST_F(DownloadurlTest, ADescriptionWithoutPictureConfiguresTheTextsOnly) {
    TestHttpServer server(TestHttpServer::respond(200, config({description("One", false)})));
    download(endpoint(server));
    EXPECT_EQ(PopupBridge::record().title, "One");
    EXPECT_EQ(PopupBridge::record().links.size(), 2u);
    EXPECT_EQ(PopupBridge::record().pictureUrl, "");
    EXPECT_TRUE(Downloadurl::shared()->pictureUrl.isNull());
}

// A 404, 500 or redirect whose body was a valid configuration used to be
// taken as the promotion, and its picture fetched.
TEST_F(DownloadurlTest, OnlyAComplete200AnswerConfiguresAnything) {
    const std::string valid = config({description("One")});
    const std::string page = "<html><body><h1>Not here</h1></body></html>";
    struct Case {
        int status;
        std::string body;
        bool configures;
        bool kept;  // the body stays as the local file
    };
    // Two decisions are tested apart. The status alone decides whether the body is kept, so a 200
    // with an HTML page stays on disk although it configures nothing. A popup needs a valid body
    // as well, and even 203 and 204, which are success codes, do not count as 200.
    const Case cases[] = {
        {200, valid, true, true},   {200, page, false, true},   {404, valid, false, false},
        {404, page, false, false},  {500, valid, false, false}, {302, valid, false, false},
        {204, valid, false, false}, {203, valid, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Downloadurl::shared()->clear();
        // A file from an earlier launch lies ready. After a refused answer it must be neither used
        // for a popup nor left in place, so reading it has to give an empty string.
        scratch.write(Downloadurl::kLocalFile, config({description("Stale")}));
        TestHttpServer server(TestHttpServer::respond(c.status, c.body));
        engine::LogCapture log;
        // The transfer itself worked: the line on standard output says so.
        EXPECT_EQ(download(endpoint(server)), "[ Downloadurl ] synchronization ok: 0 response\n");
        EXPECT_EQ(PopupBridge::record().title, c.configures ? "One" : "");
        EXPECT_EQ(PopupBridge::record().pictureUrl, c.configures ? "http://a.test/One.png" : "");
        EXPECT_EQ(engine::test::TempDir::readFile(localFile()), c.kept ? c.body : "");
        // A status other than 200 is reported in the log exactly once, while a 200 leaves no such
        // line even when its body is useless.
        EXPECT_EQ(log.count("HTTP status " + std::to_string(c.status)), c.status == 200 ? 0u : 1u);
    }
}

// A name with a label longer than DNS allows (63 characters) is refused by the
// C library before any query is sent, so the test needs no resolver or network.
TEST_F(DownloadurlTest, AnUnresolvableHostPrintsItsLine) {
    const std::string host = std::string(70, 'a') + ".invalid";
    engine::LogCapture log;
    EXPECT_EQ(download(host + "/custompopup/android/velkaro/Downloadurl.plist"),
              "[ Downloadurl ] synchronization error: couldn't resolve host\n");
    EXPECT_EQ(PopupBridge::record().title, "");
    EXPECT_TRUE(log.contains("Could not resolve host: " + host)) << log.lines().back();
}

TEST_F(DownloadurlTest, TransferErrorsPrintTheirCodeAndConfigureNothing) {
    struct Case {
        const char* name;
        TestHttpServer::Reply reply;
        std::vector<int> codes;  // either is right, depending on when curl notices
    };
    // The numbers are libcurl's error codes: 52 for an empty reply, 56 for a failed receive, 63
    // for a file over the size limit and 23 for a write error. An announced length can be refused
    // up front; without one the limit is only met while the body arrives, when the write callback
    // takes less than it was offered.
    const Case cases[] = {
        {"closed at once", TestHttpServer::closeAtOnce(), {52, 56}},
        {"too big, announced", TestHttpServer::hugeBody(1u << 20, true), {63}},
        {"too big, unannounced", TestHttpServer::hugeBody(1u << 20, false), {23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Downloadurl::shared()->clear();
        scratch.write(Downloadurl::kLocalFile, config({description("Stale")}));
        TestHttpServer server(c.reply);
        engine::LogCapture log;
        const std::string out = download(endpoint(server));
        bool known = false;
        for (int code : c.codes)
            known |=
                out == "[ Downloadurl ] synchronization error: code " + std::to_string(code) + "\n";
        EXPECT_TRUE(known) << out;
        EXPECT_EQ(PopupBridge::record().title, "");
        // A failed transfer also removes the earlier file, so the stale promotion cannot come back
        // from disk.
        EXPECT_FALSE(std::filesystem::exists(localFile()));
        // libcurl's own words, not only its number, on a line of their own.
        ASSERT_EQ(log.count("[ Downloadurl ] transfer failed (HTTP status "), 1u);
        // The last line must be longer than its fixed beginning, which shows that an explanation
        // follows the status.
        EXPECT_GT(log.lines().back().size(), std::string("[ Downloadurl ] transfer failed (HTTP "
                                                         "status 200): ")
                                                 .size());
    }
    engine::LogCapture log;
    // Dropping 7 characters removes the scheme, since initWithUrl is given host and path only.
    // Code 7 is libcurl's failure to connect, and the status stays 0 because no answer ever came.
    const std::string refused = download(TestHttpServer::refusedUrl().substr(7));
    EXPECT_EQ(refused, "[ Downloadurl ] synchronization error: code 7\n");
    EXPECT_TRUE(log.contains("transfer failed (HTTP status 0): Failed to connect to 127.0.0.1"))
        << log.lines().back();
}

TEST_F(DownloadurlTest, AnAnswerThatCannotBeKeptOnDiskIsStillUsed) {
    TestHttpServer server(TestHttpServer::respond(200, config({description("One")})));
    // A folder in the file's place cannot be replaced by a file.
    scratch.write(std::string(Downloadurl::kLocalFile) + "/keep", "x");
    engine::LogCapture log;
    EXPECT_EQ(download(endpoint(server)), "[ Downloadurl ] synchronization ok: 0 response\n");
    EXPECT_TRUE(log.contains("the configuration is used but not kept"));
    EXPECT_EQ(PopupBridge::record().title, "One");
    // The folder in the way must survive with its contents: failing to save is no reason to delete
    // what is there.
    EXPECT_EQ(scratch.read(std::string(Downloadurl::kLocalFile) + "/keep"), "x");
}

TEST_F(DownloadurlTest, TheFileIsReplacedAtEveryLaunch) {
    {
        // The inner block ends the first server before the second one starts, so the second
        // download can only get the new answer.
        TestHttpServer server(TestHttpServer::respond(200, config({description("One")})));
        download(endpoint(server));
    }
    // With the record emptied here, a blank title at the end shows that the second answer
    // configured nothing and that the first was not read back from disk.
    Downloadurl::shared()->clear();
    TestHttpServer server(TestHttpServer::respond(200, "not a plist"));
    download(endpoint(server));
    EXPECT_EQ(engine::test::TempDir::readFile(localFile()), "not a plist");
    EXPECT_EQ(PopupBridge::record().title, "");
}

// What a configuration file yields in the popup record.
TEST(DownloadurlConfiguration, FilesAndTheirPopups) {
    const std::string story = description("One");
    // Parses, but lacks the exact marker text.
    std::string noMarker = config({story});
    // Six characters are replaced by seven, which leaves two spaces after "<plist". To an XML
    // parser that is the same tag, so only the search for the marker text can turn it down.
    noMarker.replace(noMarker.find("<plist version"), 6, "<plist ");
    struct Case {
        const char* name;
        std::string text;
        std::string title;  // "" for nothing configured
        std::vector<std::string> links;
        std::string picture;
    };
    // Each case breaks one level of the structure: the root, Constants, Custom, a description or a
    // single value. A wrong type counts as absent, so an integer title gives an empty one. In the
    // links case only one of six entries is a web address, and its upper-case scheme shows that
    // case does not matter; the popup still appears, without the other links and without the
    // picture.
    const std::vector<Case> cases = {
        {"one description",
         config({story}),
         "One",
         {"http://a.test/One", "https://b.test/"},
         "http://a.test/One.png"},
        {"no Setup", config({story}, false), "", {}, ""},
        {"no Constants", plist("<dict><key>Setup</key><true/></dict>"), "", {}, ""},
        {"empty Custom", config({}), "", {}, ""},
        {"Custom not an array",
         plist("<dict><key>Constants</key><dict><key>Custom</key><string>x</string></dict>"
               "<key>Setup</key><true/></dict>"),
         "",
         {},
         ""},
        {"Constants not a dict",
         plist("<dict><key>Constants</key><array>" + story +
               "</array><key>Setup</key><true/></dict>"),
         "",
         {},
         ""},
        {"root an array", plist("<array>" + story + "</array>"), "", {}, ""},
        {"no exact marker", noMarker, "", {}, ""},
        {"malformed XML", plist("<dict><key>Constants</key>"), "", {}, ""},
        {"values of the wrong type",
         config({"<dict><key>title</key><integer>3</integer><key>urls</key><string>http://a.test/"
                 "</string><key>url</key><array/></dict>"}),
         "",
         {},
         ""},
        {"links that are no web addresses",
         config(
             {"<dict><key>title</key><string>T</string><key>urls</key><array>"
              "<string>javascript:alert(1)</string><string>file:///etc/passwd</string>"
              "<string>ftp://a.test/</string><integer>4</integer><string>mailto:a@b.test</string>"
              "<string>HTTPS://ok.test/x</string></array>"
              "<key>url</key><string>file:///tmp/img.png</string></dict>"}),
         "T",
         {"HTTPS://ok.test/x"},
         ""},
        {"an element that is not a dict", config({"<string>x</string>"}), "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These tests have no fixture to clean up for them, so each case starts by clearing the
        // shared state, and the call after the loop leaves nothing behind for later tests.
        Downloadurl::shared()->clear();
        Downloadurl::shared()->initWithText(c.text);
        EXPECT_EQ(PopupBridge::record().title, c.title);
        EXPECT_EQ(PopupBridge::record().links, c.links);
        EXPECT_EQ(PopupBridge::record().pictureUrl, c.picture);
    }
    Downloadurl::shared()->clear();
}

// The limit counts the links that are kept: junk ahead of them used to use it up.
TEST(DownloadurlConfiguration, ManyLinksAreCutToTheLimitOfWebAddresses) {
    // In the last case 40 unusable links precede 3 good ones, and all 3 must arrive. Were the junk
    // counted as well, it could use up the limit before the first good link.
    const struct {
        const char* name;
        int junkFirst;
        int web;
        std::size_t kept;
    } cases[] = {
        {"a hundred web links", 0, 100, Downloadurl::kMaxLinks},
        {"junk, then a hundred", 40, 100, Downloadurl::kMaxLinks},
        {"junk, then a few", 40, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string links;
        for (int i = 0; i < c.junkFirst; ++i)
            links += "<string>javascript:x" + std::to_string(i) + "</string>";
        for (int i = 0; i < c.web; ++i)
            links += "<string>http://a.test/" + std::to_string(i) + "</string>";
        Downloadurl::shared()->clear();
        Downloadurl::shared()->initWithText(
            config({"<dict><key>title</key><string>T</string><key>urls</key><array>" + links +
                    "</array></dict>"}));
        // This has to stop the test on a mismatch, because calling front() on an empty vector is
        // undefined.
        ASSERT_EQ(PopupBridge::record().links.size(), c.kept);
        // The first web link must come first even behind junk, so the cut takes links off the end
        // of the list.
        EXPECT_EQ(PopupBridge::record().links.front(), "http://a.test/0");
    }
    Downloadurl::shared()->clear();
}

TEST(DownloadurlConfiguration, AnOversizedFileIsNotRead) {
    std::string text = config({description("One")});
    // The padding alone is as long as the limit, so the whole text is over it. Spaces between the
    // XML declaration and the root element are allowed, which leaves the size as the only reason
    // to refuse the text.
    text.insert(text.find("<plist"), Downloadurl::kMaxConfigBytes, ' ');
    Downloadurl::shared()->initWithText(text);
    EXPECT_EQ(PopupBridge::record().title, "");
}

TEST(DownloadurlConfiguration, WriteFuncAppendsUpToTheLimit) {
    std::string body;
    char chunk[1000] = {};
    std::size_t total = 0;
    // Stops at the first chunk that is not taken whole. As in any curl write callback, a count
    // smaller than the one offered signals an error and ends the transfer.
    while (Downloadurl::write_func(chunk, 1, sizeof chunk, &body) == sizeof chunk)
        total += sizeof chunk;
    // The integer division rounds down to whole chunks. A limit of 2500, for instance, would give
    // 2 chunks and a total of 2000.
    EXPECT_EQ(total, Downloadurl::kMaxConfigBytes / sizeof chunk * sizeof chunk);
    // The refused chunk must have left nothing behind, so there is still room for small pieces.
    // This works as long as the limit is at least 5 bytes above a multiple of the chunk size.
    EXPECT_EQ(Downloadurl::write_func(chunk, 1, 1, &body), 1u);
    // The byte count is size times number, here 2 * 2 = 4. With the single byte before it, that
    // makes the 5 added to the total below.
    EXPECT_EQ(Downloadurl::write_func(chunk, 2, 2, &body), 4u);
    EXPECT_EQ(body.size(), total + 5);
}

}  // namespace
