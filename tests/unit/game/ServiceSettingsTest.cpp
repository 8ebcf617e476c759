/*
 * Checks how ServiceSettings::load() fills its fields from environment variables and from a plist
 * file in the writable path, and which strings isWebAddress() accepts. The fixture points the
 * writable path at a temporary directory and unsets the variables, so a test begins with neither
 * source in place. Most checks walk kEntries, which ties a key, a variable name and a member
 * pointer together, so an added entry is covered without a new test. Environment and writable path
 * belong to the whole process, hence the clean-up on both sides.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "services/ServiceSettings.h"
#include "unit/engine/TempDir.h"

namespace {

class ServiceSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A variable already set in the shell that runs the tests would win over the files written
        // here, so it has to go first.
        clearEnvironment();
        engine::FileUtils::getInstance().setWritablePath(scratch.path());
    }
    void TearDown() override {
        clearEnvironment();
        engine::FileUtils::getInstance().setWritablePath("");
    }
    static void clearEnvironment() {
        for (const ServiceSettings::Entry& entry : ServiceSettings::kEntries)
            unsetenv(entry.variable);
    }
    void writeFile(const std::string& entries) const {
        scratch.write(
            ServiceSettings::kSettingsFile,
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>");
    }

    engine::test::TempDir scratch;
};

TEST_F(ServiceSettingsTest, EverySettingIsEmptyByDefault) {
    const ServiceSettings settings = ServiceSettings::load();
    for (const ServiceSettings::Entry& entry : ServiceSettings::kEntries)
        EXPECT_EQ(settings.*entry.field, "") << entry.key;
}

TEST_F(ServiceSettingsTest, EachSettingComesFromItsVariableOrItsKey) {
    for (const ServiceSettings::Entry& entry : ServiceSettings::kEntries) {
        SCOPED_TRACE(entry.key);
        writeFile(std::string("<key>") + entry.key + "</key><string>from file</string>");
        // The order matters: the file is read alone first, then with the variable set over it, so
        // the second result proves precedence and not just that variables are read.
        EXPECT_EQ(ServiceSettings::load().*entry.field, "from file");
        setenv(entry.variable, "from environment", 1);
        EXPECT_EQ(ServiceSettings::load().*entry.field, "from environment");
        // An empty variable does not hide the file.
        setenv(entry.variable, "", 1);
        EXPECT_EQ(ServiceSettings::load().*entry.field, "from file");
        unsetenv(entry.variable);
        // The other settings stay empty.
        const ServiceSettings settings = ServiceSettings::load();
        for (const ServiceSettings::Entry& other : ServiceSettings::kEntries) {
            // Member pointers are compared, so the one field set by this pass is left out and a
            // key stored into a wrong field shows up.
            if (other.field != entry.field) {
                EXPECT_EQ(settings.*other.field, "") << other.key;
            }
        }
    }
}

TEST_F(ServiceSettingsTest, NamesFollowOnePattern) {
    for (const ServiceSettings::Entry& entry : ServiceSettings::kEntries) {
        std::string expected = "VELKARO_";
        // Each capital gets an underscore before it and all letters are raised: adsAppId gives
        // VELKARO_ADS_APP_ID. Two capitals in a row would each get their own underscore.
        for (const char* c = entry.key; *c; ++c) {
            if (std::isupper(static_cast<unsigned char>(*c)))
                expected += '_';
            expected += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        }
        EXPECT_EQ(entry.variable, expected);
    }
}

TEST_F(ServiceSettingsTest, FileValuesThatAreNotUsableAreIgnored) {
    struct Case {
        const char* name;
        std::string file;
    };
    // Left unclosed on purpose: the first two cases complete it, and the broken file case uses it
    // as it stands.
    const std::string head = "<plist version=\"1.0\"><dict><key>adsAppId</key>";
    const Case cases[] = {
        {"not a string", head + "<integer>12</integer></dict></plist>"},
        {"too long", head + "<string>" + std::string(ServiceSettings::kMaxValueLength + 1, 'a') +
                         "</string></dict></plist>"},
        {"root not a dict", "<plist version=\"1.0\"><array><string>x</string></array></plist>"},
        {"broken file", head},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scratch.write(ServiceSettings::kSettingsFile, c.file);
        EXPECT_EQ(ServiceSettings::load().adsAppId, "");
    }
}

TEST_F(ServiceSettingsTest, AValueTooLongIsLoggedByItsKeyNeverItsValue) {
    // The marker in front makes any leaked part of the value easy to search for. With the limit of
    // 2048 the whole is 6 + 2048 = 2054 characters, so it is too long from either source.
    const std::string secret = "s3cr3t" + std::string(ServiceSettings::kMaxValueLength, 'k');
    const struct {
        const char* name;
        bool fromEnvironment;
    } cases[] = {{"from the file", false}, {"from the environment", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromEnvironment)
            setenv("VELKARO_TWITTER_CONSUMER_SECRET", secret.c_str(), 1);
        else
            writeFile("<key>twitterConsumerSecret</key><string>" + secret + "</string>");
        engine::LogCapture logs;
        EXPECT_EQ(ServiceSettings::load().twitterConsumerSecret, "");
        EXPECT_EQ(logs.count("twitterConsumerSecret is longer than 2048 characters"), 1u);
        EXPECT_EQ(logs.count("s3cr3t"), 0u);
        unsetenv("VELKARO_TWITTER_CONSUMER_SECRET");
    }
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHost) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"http://a.test/", true},
        {"https://a.test/x?y=1", true},
        {"HTTP://a.test/", true},
        {"mailto:a@b.test", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://a.test/", false},
        {"a.test/page", false},
        {"http://", false},
        {"http://a.test/with space", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWebAddress(c.url), c.web) << c.url;
}

}  // namespace
