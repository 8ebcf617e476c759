/*
 * Counts the soft-assertion failures that tests expect, by how far the global failure count moves
 * while a guard is open. The listener notes both totals when a test starts and compares their
 * growth when it ends, so earlier tests have no effect.
 */
#include "support/SoftAssertWatch.h"

#include "engine/base/Log.h"

namespace engine::test {

namespace {
// Failures inside closed guards, and the start of the outermost open one.
std::uint64_t gExpected = 0;
std::uint64_t gOuterStart = 0;
int gOpen = 0;
}  // namespace

ExpectSoftAsserts::ExpectSoftAsserts() {
    if (gOpen++ == 0)
        gOuterStart = softAssertFailures();
}

ExpectSoftAsserts::~ExpectSoftAsserts() {
    if (--gOpen == 0)
        gExpected += softAssertFailures() - gOuterStart;
}

std::uint64_t ExpectSoftAsserts::expectedSoFar() {
    // Failures under an open guard are not in gExpected yet: 3 from closed guards and 2 since
    // gOuterStart give 5.
    return gExpected + (gOpen > 0 ? softAssertFailures() - gOuterStart : 0);
}

void SoftAssertListener::OnTestStart(const ::testing::TestInfo&) {
    failuresAtStart_ = softAssertFailures();
    expectedAtStart_ = ExpectSoftAsserts::expectedSoFar();
}

void SoftAssertListener::OnTestEnd(const ::testing::TestInfo&) {
    const std::uint64_t failed = softAssertFailures() - failuresAtStart_;
    const std::uint64_t expected = ExpectSoftAsserts::expectedSoFar() - expectedAtStart_;
    EXPECT_EQ(failed, expected) << "a soft assertion failed (\"Assert failed\" in the log) where "
                                   "the test did not expect one";
}

}  // namespace engine::test
