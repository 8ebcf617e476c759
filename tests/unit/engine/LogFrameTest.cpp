// Lines repeated within one frame are printed once, then once more with their
// count when the frame ends.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One row of the table: logs is run under a capture, and printed is the exact list of lines
// expected from it, in order.
struct FrameCase {
    const char* name;
    std::function<void()> logs;
    std::vector<std::string> printed;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FrameCase. A failing case is then shown by its name.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

// The frame lasts as long as the local object, so the count lines appear when this function
// returns. It needs a name: an unnamed temporary would be destroyed before body runs.
void inFrame(const std::function<void()>& body) {
    const LogFrame frame;
    body();
}

class LogFrameLines : public ::testing::TestWithParam<FrameCase> {};

// The capture starts before the logging. Frames open and close inside logs(), so their count lines
// are already in when the lines are read.
TEST_P(LogFrameLines, PrintsEachRepeatedLineOnceWithItsCount) {
    LogCapture log;
    GetParam().logs();
    EXPECT_EQ(log.lines(), GetParam().printed);
}

// Has static storage, so the captureless lambda below can read it, and stands before the cases
// that build their expected lines from it.
const std::string kFlood = "contact list full";

INSTANTIATE_TEST_SUITE_P(
    Cases, LogFrameLines,
    ::testing::Values(FrameCase{"AFloodInOneFrame",
                                [] {
                                    // The first of 400 calls prints at once and the other 399 are
                                    // only counted.
                                    inFrame([] {
                                        for (int i = 0; i < 400; ++i)
                                            log("%s", kFlood.c_str());
                                    });
                                },
                                {kFlood, kFlood + " (repeated 399 more times in this frame)"}},
                      FrameCase{"OtherLinesKeepTheirPlace",
                                [] {
                                    // The second "a 1" is held back and counted, and its count
                                    // line comes after everything else. Lines that occur once get
                                    // no count line.
                                    inFrame([] {
                                        log("a %d", 1);
                                        log("b");
                                        log("a %d", 1);
                                        // Same format string but different text: repeats are
                                        // matched on the finished line.
                                        log("a %d", 2);
                                    });
                                },
                                {"a 1", "b", "a 2", "a 1 (repeated 1 more times in this frame)"}},
                      FrameCase{"OutsideAFrameEveryLineIsPrinted",
                                [] {
                                    // With no LogFrame alive, nothing is grouped.
                                    log("same");
                                    log("same");
                                },
                                {"same", "same"}},
                      FrameCase{"EachFrameStartsAfresh",
                                [] {
                                    // The count does not carry over: the second "tick" is the
                                    // first of its own frame, so it prints and neither frame adds
                                    // a count line.
                                    inFrame([] { log("tick"); });
                                    inFrame([] { log("tick"); });
                                },
                                {"tick", "tick"}},
                      FrameCase{"AnInnerScopeIsPartOfItsFrame",
                                [] {
                                    inFrame([] {
                                        log("x");
                                        // Closing the inner scope prints nothing. Its line counts
                                        // towards the outer frame, giving three calls, one printed
                                        // and two counted.
                                        inFrame([] { log("x"); });
                                        log("x");
                                    });
                                },
                                {"x", "x (repeated 2 more times in this frame)"}},
                      // Past 32 distinct lines a frame prints the rest as they come.
                      FrameCase{"ManyDistinctLinesAllPrinted",
                                [] {
                                    inFrame([] {
                                        for (int i = 0; i < 32; ++i)
                                            log("line %d", i);
                                        // The 33rd distinct line is no longer tracked, so both
                                        // calls print and no count follows.
                                        log("late");
                                        log("late");
                                    });
                                },
                                [] {
                                    // Built by a lambda called on the spot: 32 numbered lines and
                                    // two "late", 34 in all.
                                    std::vector<std::string> out;
                                    for (int i = 0; i < 32; ++i)
                                        out.push_back("line " + std::to_string(i));
                                    out.insert(out.end(), {"late", "late"});
                                    return out;
                                }()}));

class LogFrameDirector : public EngineTest {};

TEST_F(LogFrameDirector, EveryFrameOfTheDirectorGroupsItsLines) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    // No LogFrame is opened in this test, so the grouping has to come from the director's own
    // frame, and the callback has to run inside it.
    director()->getScheduler()->schedule(
        scene, 1,
        [](float) {
            for (int i = 0; i < 100; ++i)
                log("flood");
        },
        0, UINT_MAX, 0, false);
    LogCapture log;
    frames(3);
    // Two matches a frame over three frames: count also finds "flood" within the longer count
    // line.
    EXPECT_EQ(log.count("flood"), 6u);
    // 100 calls a frame, less the one that was printed.
    EXPECT_EQ(log.count("flood (repeated 99 more times in this frame)"), 3u);
}

}  // namespace
