// The listener every test binary installs: a test in which a soft assertion
// fails unseen fails itself. Checked by running this binary again on two
// sample tests that are otherwise never run.

#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "support/SoftAssertWatch.h"

namespace {

TEST(SoftAssertSample, DISABLED_Unexpected) {
    engine::softAssert(false, "sample report");
}

TEST(SoftAssertSample, DISABLED_Expected) {
    engine::test::ExpectSoftAsserts expected;
    engine::softAssert(false, "sample report");
}

TEST(SoftAssertListener, FailsATestWithASoftAssertItDidNotExpect) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const struct {
        const char* test;
        bool passes;
    } cases[] = {{"DISABLED_Unexpected", false}, {"DISABLED_Expected", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.test);
        const std::string command =
            std::string("'") + self +
            "' --gtest_also_run_disabled_tests --gtest_filter=SoftAssertSample." + c.test + " 2>&1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buf[4096];
        for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, out)) > 0;)
            text.append(buf, got);
        const int status = pclose(out);
        EXPECT_EQ(status == 0, c.passes) << text;
        EXPECT_EQ(text.find("where the test did not expect one") == std::string::npos, c.passes)
            << text;
    }
}

}  // namespace
