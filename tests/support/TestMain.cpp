// The main of every GoogleTest binary: GoogleTest's own, plus the listener that
// fails a test in which a soft assertion failed unseen. The engine starts first,
// as in the game's own main, so a test may make nodes before anything else.

#include <gtest/gtest.h>

#include "engine/runtime/EngineLifecycle.h"
#include "support/SoftAssertWatch.h"

int main(int argc, char** argv) {
    engine::startEngine();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new engine::test::SoftAssertListener);
    return RUN_ALL_TESTS();
}
