// An older activity without some of the methods: those calls are skipped
// silently and the rest still arrive. Runs in its own process with the older
// classes on the class path (see CMakeLists.txt).

#include "JvmTestFixture.h"
#include "engine/base/Log.h"
#include "services/AdsBridge.h"
#include "services/GameSharing.h"
#include "services/InterfaceJNI.h"
#include "services/JniNativeCalls.h"
#include "services/PopupBridge.h"

namespace {

class MissingMethods : public JvmTest {
  protected:
    void SetUp() override {
        JvmTest::SetUp();
        if (!usingVariantClasses())
            GTEST_SKIP() << "needs VELKARO_JVM_CLASSPATH set to the older activity's classes";
    }

    JniNativeCalls jni;
    engine::LogCapture log;
};

TEST_F(MissingMethods, GameSharingSkipsThemAndMakesTheOthers) {
    GameSharing sharing(jni);
    sharing.UnlockAchivement(3);  // openAchievement takes a String here
    sharing.ShowAchievementsUI();
    sharing.ShowLeaderboards(0);
    sharing.SubmitScore(7, 0);
    EXPECT_EQ(takeJavaCalls(), (Calls{"isGPGSupported", "updateAchievement", "openLeaderboard(0)",
                                      "openLeaderboard(0)", "submitScoreToLeaderboard(7)"}));
    EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST_F(MissingMethods, MissingEMailAndPopupClassAreSkippedWithoutALogLine) {
    InterfaceJNI::postMessageEMail();
    PopupBridge::record().links = {"http://a.test/"};
    PopupBridge::show();
    PopupBridge::record() = {};
    EXPECT_TRUE(takeJavaCalls().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(MissingMethods, AThrowingMethodLeavesNoExceptionPending) {
    AdsBridge::hideAd();
    EXPECT_FALSE(testJavaEnv()->ExceptionCheck());
    AdsBridge::hideAd();
    EXPECT_EQ(takeJavaCalls(), (Calls{"hideAd", "hideAd"}));
}

}  // namespace
