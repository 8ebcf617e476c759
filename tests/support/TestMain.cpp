// The main of every GoogleTest binary: GoogleTest's own, plus the listener that
// fails a test in which a soft assertion failed unseen.

#include <gtest/gtest.h>

#include "support/SoftAssertWatch.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new engine::test::SoftAssertListener);
    return RUN_ALL_TESTS();
}
