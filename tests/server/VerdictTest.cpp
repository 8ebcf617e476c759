// The verifier's own work, in this process: a recording is driven to the
// figures it was recorded with however many runs were driven before it in the
// same process (a verifier drives run after run), and a verdict crosses the
// pipe to the server unchanged.

#include <gtest/gtest.h>

#include <string>

#include "BoardTestSupport.h"
#include "Verdict.h"
#include "app/GameApplication.h"
#include "engine/resources/FileUtils.h"
#include "support/ScratchStorage.h"

namespace board {
namespace {

TEST(Verifier, DrivesEveryRunToItsFiguresWhateverWasDrivenBefore) {
    engine::test::ScratchStorage storage;
    engine::FileUtils::getInstance().setAssetRoots({VELKARO_SOURCE_DIR "/assets"});
    GameApplication::useGameFolders();
    for (const char* name :
         {"run-3.vrun", "run-1.vrun", "run-2-11.vrun", "run-3.vrun", "run-7.vrun", "run-1.vrun"}) {
        const RunRecording recorded = test::runRecording(name);
        const Verdict v = verifyRecording(test::runBytes(name), 20 * 3600);
        EXPECT_EQ(v.kind, Verdict::Kind::Verified) << name << ": " << v.error;
        EXPECT_EQ(v.figures, recorded.figures) << name;
        EXPECT_EQ(v.figures.world, recorded.world) << name;
    }
}

TEST(Verifier, AVerdictCrossesThePipeUnchanged) {
    Verdict verified;
    verified.kind = Verdict::Kind::Verified;
    verified.figures = RunFigures{3, 314, 5, 814, "game_over", 2};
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
    for (const char* garbled : {"", "{", "[]", R"({"verified": true})", R"({"verified": 1})"})
        EXPECT_EQ(verdictOfLine(garbled).kind, Verdict::Kind::Unavailable) << garbled;
}

}  // namespace
}  // namespace board
