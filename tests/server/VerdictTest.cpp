// The verifier's own work, in this process: a recording is driven to the
// figures it was recorded with however many runs were driven before it in the
// same process (a verifier drives run after run), and a verdict crosses the
// pipe to the server unchanged.

#include <gtest/gtest.h>

#include <string>

#include "BoardTestSupport.h"
#include "Verdict.h"
#include "app/GameApplication.h"
#include "app/HeadlessReplay.h"
#include "engine/resources/FileUtils.h"
#include "support/ScratchStorage.h"

namespace board {
namespace {

TEST(Verifier, DrivesEveryRunToItsFiguresWhateverWasDrivenBefore) {
    engine::test::ScratchStorage storage;
    engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
    GameApplication::useGameFolders();
    HeadlessReplayer replayer;
    // Other vehicles, seeds, worlds and upgrades in between, and the same
    // vehicle with and without upgrades one after the other.
    for (const char* name : {"run-3.vrun", "run-1.vrun", "run-1-world2.vrun", "run-1-upgraded.vrun",
                             "run-1.vrun", "run-2-11.vrun", "run-3.vrun", "run-1-upgraded.vrun",
                             "run-7.vrun", "run-1-world2.vrun", "run-1.vrun"}) {
        const RunRecording recorded = test::runRecording(name);
        const Verdict v = verifyRecording(replayer, test::runBytes(name), 20 * 3600);
        EXPECT_EQ(v.kind, Verdict::Kind::Verified) << name << ": " << v.error;
        EXPECT_EQ(v.figures, recorded.figures) << name;
        EXPECT_EQ(v.figures.world, recorded.world) << name;
        EXPECT_EQ(v.upgrades, recorded.upgrades) << name;
    }
    EXPECT_FALSE(replayer.ended());
}

TEST(Verifier, AVerdictCrossesThePipeUnchanged) {
    Verdict verified;
    verified.kind = Verdict::Kind::Verified;
    verified.figures = RunFigures{3, 314, 5, 814, "game_over", 2};
    verified.upgrades = {5, 0, 2, 1};
    Verdict refused;
    refused.kind = Verdict::Kind::Refused;
    refused.error = "the recording is of game version \"9\\\n";
    Verdict unavailable;
    unavailable.kind = Verdict::Kind::Unavailable;
    unavailable.error = "the run took too long to verify";
    for (const Verdict& v : {verified, refused, unavailable}) {
        const std::string line = verdictLine(v);
        EXPECT_EQ(line.find('\n'), line.size() - 1);
        EXPECT_EQ(verdictOfLine(line), v);
    }
    const std::string figures =
        R"({"verified": true, "vehicle": 1, "world": 1, "distance": 2, "spins": 0, "total": 2, )"
        R"("state": "game_over", )";
    for (const std::string& garbled :
         {std::string(), std::string("{"), std::string("[]"), std::string(R"({"verified": true})"),
          std::string(R"({"verified": 1})"), figures + R"("upgrades": [0, 0, 0]})",
          figures + R"("upgrades": [0, 0, 0, 6]})", figures + R"("upgrades": [0, -1, 0, 0]})",
          figures + R"("upgrades": "0,0,0,0"})"})
        EXPECT_EQ(verdictOfLine(garbled).kind, Verdict::Kind::Unavailable) << garbled;
}

}  // namespace
}  // namespace board
