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

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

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
    for (int run = 0; run < 60 && seen.size() < 3; ++run) {
        Downloadurl::shared()->clear();
        EXPECT_EQ(download(endpoint(server)), "[ Downloadurl ] synchronization ok: 0 response\n");
        const PopupRecord& popup = PopupBridge::record();
        ASSERT_TRUE(popup.title == "One" || popup.title == "Two" || popup.title == "Three")
            << popup.title;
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

TEST_F(DownloadurlTest, AnHtmlErrorPageConfiguresNothingAndStaysOnDisk) {
    const std::string page = "<html><body><h1>404 Not Found</h1></body></html>";
    TestHttpServer server(TestHttpServer::respond(404, page));
    EXPECT_EQ(download(endpoint(server)), "[ Downloadurl ] synchronization ok: 0 response\n");
    EXPECT_EQ(PopupBridge::record().title, "");
    EXPECT_EQ(PopupBridge::record().pictureUrl, "");
    EXPECT_EQ(engine::test::TempDir::readFile(localFile()), page);
}

TEST_F(DownloadurlTest, AnUnresolvableHostPrintsItsLine) {
    EXPECT_EQ(download("velkaro-promotion.invalid/custompopup/android/velkaro/Downloadurl.plist"),
              "[ Downloadurl ] synchronization error: couldn't resolve host\n");
    EXPECT_EQ(PopupBridge::record().title, "");
}

TEST_F(DownloadurlTest, TransferErrorsPrintTheirCodeAndConfigureNothing) {
    struct Case {
        const char* name;
        TestHttpServer::Reply reply;
        std::vector<int> codes;  // either is right, depending on when curl notices
    };
    const Case cases[] = {
        {"closed at once", TestHttpServer::closeAtOnce(), {52, 56}},
        {"too big, announced", TestHttpServer::hugeBody(1u << 20, true), {63}},
        {"too big, unannounced", TestHttpServer::hugeBody(1u << 20, false), {23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Downloadurl::shared()->clear();
        TestHttpServer server(c.reply);
        const std::string out = download(endpoint(server));
        bool known = false;
        for (int code : c.codes)
            known |=
                out == "[ Downloadurl ] synchronization error: code " + std::to_string(code) + "\n";
        EXPECT_TRUE(known) << out;
        EXPECT_EQ(PopupBridge::record().title, "");
        EXPECT_LE(std::filesystem::file_size(localFile()), Downloadurl::kMaxConfigBytes);
    }
    const std::string refused = download(TestHttpServer::refusedUrl().substr(7));
    EXPECT_EQ(refused, "[ Downloadurl ] synchronization error: code 7\n");
}

TEST_F(DownloadurlTest, ALocalFileThatCannotBeOpenedSkipsTheTransfer) {
    TestHttpServer server(TestHttpServer::respond(200, config({description("One")})));
    // A folder in the file's place cannot be deleted or opened for writing.
    scratch.write(std::string(Downloadurl::kLocalFile) + "/keep", "x");
    engine::LogCapture log;
    EXPECT_EQ(download(endpoint(server)), "");
    EXPECT_TRUE(log.contains("cannot be written; no download"));
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(PopupBridge::record().title, "");
}

TEST_F(DownloadurlTest, TheFileIsReplacedAtEveryLaunch) {
    {
        TestHttpServer server(TestHttpServer::respond(200, config({description("One")})));
        download(endpoint(server));
    }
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
    noMarker.replace(noMarker.find("<plist version"), 6, "<plist ");
    struct Case {
        const char* name;
        std::string text;
        std::string title;  // "" for nothing configured
        std::vector<std::string> links;
        std::string picture;
    };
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
        Downloadurl::shared()->clear();
        Downloadurl::shared()->initWithText(c.text);
        EXPECT_EQ(PopupBridge::record().title, c.title);
        EXPECT_EQ(PopupBridge::record().links, c.links);
        EXPECT_EQ(PopupBridge::record().pictureUrl, c.picture);
    }
    Downloadurl::shared()->clear();
}

TEST(DownloadurlConfiguration, ManyLinksAreCutToTheLimit) {
    std::string links;
    for (int i = 0; i < 100; ++i)
        links += "<string>http://a.test/" + std::to_string(i) + "</string>";
    Downloadurl::shared()->initWithText(
        config({"<dict><key>title</key><string>T</string><key>urls</key><array>" + links +
                "</array></dict>"}));
    EXPECT_EQ(PopupBridge::record().links.size(), Downloadurl::kMaxLinks);
    Downloadurl::shared()->clear();
}

TEST(DownloadurlConfiguration, AnOversizedFileIsNotRead) {
    std::string text = config({description("One")});
    text.insert(text.find("<plist"), Downloadurl::kMaxConfigBytes, ' ');
    Downloadurl::shared()->initWithText(text);
    EXPECT_EQ(PopupBridge::record().title, "");
}

TEST(DownloadurlConfiguration, WriteFuncAppendsUpToTheLimit) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    char chunk[1000] = {};
    std::size_t total = 0;
    while (Downloadurl::write_func(chunk, 1, sizeof chunk, file) == sizeof chunk)
        total += sizeof chunk;
    EXPECT_EQ(total, Downloadurl::kMaxConfigBytes / sizeof chunk * sizeof chunk);
    EXPECT_EQ(Downloadurl::write_func(chunk, 1, 1, file), 1u);
    EXPECT_EQ(Downloadurl::write_func(chunk, 2, 2, file), 4u);
    std::fclose(file);
}

}  // namespace
