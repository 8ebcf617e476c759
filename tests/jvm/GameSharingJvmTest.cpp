// GameSharing, InterfaceJNI and the ads and popup bridges against the test
// activity in a real Java VM.

#include <cstdlib>
#include <functional>
#include <thread>

#include "JvmTestFixture.h"
#include "services/AdsBridge.h"
#include "services/GameSharing.h"
#include "services/InterfaceJNI.h"
#include "services/JniNativeCalls.h"
#include "services/PopupBridge.h"

namespace {

// The availability answer lives in a static method's state on the Java side and outlasts a test,
// so it is set to true both before and after each one. A test that turns it off therefore cannot
// change what the next test sees.
class GameSharingJvm : public JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so a wrong class path gives
        // this one message instead of a list of mismatched calls.
        ASSERT_FALSE(usingVariantClasses()) << "run with the full test activity";
        setJavaGPGSupported(true);
    }
    void TearDown() override {
        // Done before the base TearDown, whose check for a pending Java exception then covers this
        // call too.
        setJavaGPGSupported(true);
        JvmTest::TearDown();
    }

    JniNativeCalls jni;
};

struct OperationCase {
    const char* name;
    std::function<void(GameSharing&)> operation;
    std::vector<std::string> javaCalls;  // after the availability check
};

class GameSharingOperations : public GameSharingJvm,
                              public ::testing::WithParamInterface<OperationCase> {};

TEST_P(GameSharingOperations, CallTheActivityInOrderWithTheirArguments) {
    GameSharing sharing(jni);
    GetParam().operation(sharing);
    // Each case makes a new GameSharing, which has not asked yet, so the availability check leads
    // every log and the table leaves it out.
    Calls expected{"isGPGSupported"};
    expected.insert(expected.end(), GetParam().javaCalls.begin(), GetParam().javaCalls.end());
    EXPECT_EQ(takeJavaCalls(), expected);
    EXPECT_TRUE(backend.messageBoxes().empty());
}

// The second argument of SubmitScore picks the leaderboard and the first is the score:
// SubmitScore(-5, 0) must give openLeaderboard(0), then submitScoreToLeaderboard(-5). Zero, the
// largest 32-bit int and a negative score must all arrive unchanged.
INSTANTIATE_TEST_SUITE_P(
    Available, GameSharingOperations,
    ::testing::Values(OperationCase{"UnlockAchievement3",
                                    [](GameSharing& g) { g.UnlockAchivement(3); },
                                    {"openAchievement(3)", "updateAchievement"}},
                      OperationCase{"ShowLeaderboards0",
                                    [](GameSharing& g) { g.ShowLeaderboards(0); },
                                    {"openLeaderboard(0)", "openLeaderboardUI"}},
                      OperationCase{"ShowAchievements",
                                    [](GameSharing& g) { g.ShowAchievementsUI(); },
                                    {"showAchievements"}},
                      OperationCase{"SubmitZero",
                                    [](GameSharing& g) { g.SubmitScore(0, 0); },
                                    {"openLeaderboard(0)", "submitScoreToLeaderboard(0)"}},
                      OperationCase{"SubmitLarge",
                                    [](GameSharing& g) { g.SubmitScore(2147483647, 0); },
                                    {"openLeaderboard(0)", "submitScoreToLeaderboard(2147483647)"}},
                      OperationCase{"SubmitNegative",
                                    [](GameSharing& g) { g.SubmitScore(-5, 0); },
                                    {"openLeaderboard(0)", "submitScoreToLeaderboard(-5)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSharingJvm, AsksForTheServicesOnlyOnce) {
    GameSharing sharing(jni);
    sharing.UnlockAchivement(0);
    sharing.SubmitScore(10, 0);
    EXPECT_EQ(takeJavaCalls(), (Calls{"isGPGSupported", "openAchievement(0)", "updateAchievement",
                                      "openLeaderboard(0)", "submitScoreToLeaderboard(10)"}));
}

TEST_F(GameSharingJvm, UnavailableServicesShowTheMessageOncePerRequestAndDropScores) {
    // Has to come before the first request, because the answer is asked for once and then kept.
    setJavaGPGSupported(false);
    GameSharing sharing(jni);
    sharing.UnlockAchivement(0);
    sharing.UnlockAchivement(1);
    sharing.ShowAchievementsUI();
    sharing.ShowLeaderboards(0);
    sharing.SubmitScore(500, 0);
    // The answer is kept even when the services come up later.
    setJavaGPGSupported(true);
    sharing.UnlockAchivement(2);
    sharing.SubmitScore(600, 0);

    EXPECT_EQ(takeJavaCalls(), Calls{"isGPGSupported"});
    // Seven requests give five boxes: three unlocks, one achievements screen and one leaderboard
    // screen. The two SubmitScore calls add none.
    ASSERT_EQ(backend.messageBoxes().size(), 5u);
    for (const engine::ShownMessageBox& box : backend.messageBoxes()) {
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.message, "Google Play Games Services are not actvie.");
    }
}

TEST_F(GameSharingJvm, SharedInstanceUsesTheJavaVm) {
    GameSharing::shared().ShowLeaderboards(0);
    const Calls calls = takeJavaCalls();
    ASSERT_FALSE(calls.empty());
    // The shared object may have asked for the services in an earlier test of the same process, so
    // isGPGSupported may or may not lead the log. Only the last two calls are compared.
    EXPECT_EQ(Calls(calls.end() - 2, calls.end()),
              (Calls{"openLeaderboard(0)", "openLeaderboardUI"}));
}

TEST_F(GameSharingJvm, HideAdReachesTheActivity) {
    AdsBridge::hideAd();
    EXPECT_EQ(takeJavaCalls(), Calls{"hideAd"});
}

TEST_F(GameSharingJvm, EMailFromTheMainThreadKeepsItAttached) {
    InterfaceJNI::postMessageEMail();
    EXPECT_EQ(takeJavaCalls(), Calls{"sendEMail on main"});
    JNIEnv* env = nullptr;
    // GetEnv would answer JNI_EDETACHED if the call had detached this thread, and the test helpers
    // go on using this thread's environment.
    EXPECT_EQ(testJavaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
}

TEST_F(GameSharingJvm, EMailFromAnUnattachedThreadAttachesItForTheCallOnly) {
    // Both start as JNI_OK, so the expected JNI_EDETACHED can only come from GetEnv on the worker.
    // GetEnv reports the state and does not attach the thread itself.
    jint before = JNI_OK;
    jint after = JNI_OK;
    std::thread worker([&] {
        JNIEnv* env = nullptr;
        before = testJavaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        InterfaceJNI::postMessageEMail();
        after = testJavaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    });
    // The join must come before the results are read: it ends the worker's writes to both
    // variables and its call into Java.
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_EDETACHED);
    const Calls calls = takeJavaCalls();
    ASSERT_EQ(calls.size(), 1u);
    // An attached native thread gets a VM-made name, not the main thread's.
    EXPECT_TRUE(calls[0].starts_with("sendEMail on ")) << calls[0];
    EXPECT_NE(calls[0], "sendEMail on main");
}

// The popup record is shared by the whole process, so each test works on a known one and the
// earlier content is put back afterwards.
class PopupJvm : public GameSharingJvm {
  protected:
    void SetUp() override {
        GameSharingJvm::SetUp();
        saved = PopupBridge::record();
        // The empty fifth field is the list of links, which a test fills in when it needs one.
        PopupBridge::record() = {"New game", "Try it?", "Later", "Get it", {}, "pic"};
    }
    void TearDown() override {
        PopupBridge::record() = saved;
        GameSharingJvm::TearDown();
    }
    PopupRecord saved;
};

TEST_F(PopupJvm, ShowPassesTheFourTextsAndTheLink) {
    PopupBridge::record().links = {"http://a.test/"};
    PopupBridge::show();
    EXPECT_EQ(takeJavaCalls(), Calls{"showPopup(New game|Try it?|Later|Get it|http://a.test/)"});
}

TEST_F(PopupJvm, ShowPicksTheLinkWithTheProcessGenerator) {
    PopupBridge::record().links = {"http://a.test/", "http://b.test/", "http://c.test/"};
    // The same seed gives the same sequence, so this draw foretells the one show() makes after the
    // second srand48. The test fails if show() takes another number from the generator first or
    // picks its link in another way.
    srand48(11);
    const std::string expected = PopupBridge::record().links[lrand48() % 3];
    srand48(11);
    PopupBridge::show();
    EXPECT_EQ(takeJavaCalls(), Calls{"showPopup(New game|Try it?|Later|Get it|" + expected + ")"});
}

TEST_F(PopupJvm, ShowWithoutLinksCallsNothing) {
    PopupBridge::show();
    EXPECT_TRUE(takeJavaCalls().empty());
}

TEST_F(GameSharingJvm, ArgumentsThatDoNotFitTheSignatureAreNotPassed) {
    const engine::JniArg text[] = {std::string("3")};
    engine::JniStaticMethod open(kActivityClass, "openAchievement", "(I)V");
    // The method must be found here, or the refusals below would only show a failed lookup instead
    // of the check of the arguments.
    ASSERT_TRUE(open);
    // Three mismatches with the signature are refused: a string for an int, no argument where one
    // is due, and a void call of a method that returns a boolean.
    EXPECT_FALSE(open.callVoid(text));
    EXPECT_FALSE(open.callVoid());
    EXPECT_FALSE(engine::JniStaticMethod(kActivityClass, "isGPGSupported", "()Z").callVoid());
    EXPECT_TRUE(takeJavaCalls().empty());
}

}  // namespace
