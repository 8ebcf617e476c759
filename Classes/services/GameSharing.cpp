/*
 * Forwards leaderboard and achievement requests to the activity class through NativeCalls, gated
 * by one cached availability answer. Requests made from the screen go through availableOrSaySo, so
 * a refusal shows a message, while a score submission asks IsGPGAvailable directly.
 */
#include "services/GameSharing.h"

#include "engine/services/MessageBox.h"
#include "services/NativeCalls.h"

GameSharing& GameSharing::shared() {
    // The platform is bound on first use, so a Java VM kept later is not noticed by this instance.
    static GameSharing instance(NativeCalls::platform());
    return instance;
}

bool GameSharing::IsGPGAvailable() {
    if (!availabilityKnown_) {
        // A missing method counts as false, and that answer is kept too.
        servicesAvailable_ = calls_.callStaticBool("isGPGSupported", "()Z").value_or(false);
        availabilityKnown_ = true;
    }
    return servicesAvailable_;
}

void GameSharing::UnlockAchivement(int index) {
    if (!availableOrSaySo())
        return;
    calls_.callStaticVoid("openAchievement", "(I)V", index);
    calls_.callStaticVoid("updateAchievement", "()V");
}

void GameSharing::ShowAchievementsUI() {
    if (!availableOrSaySo())
        return;
    calls_.callStaticVoid("showAchievements", "()V");
}

void GameSharing::ShowLeaderboards(int index) {
    if (!availableOrSaySo())
        return;
    calls_.callStaticVoid("openLeaderboard", "(I)V", index);
    calls_.callStaticVoid("openLeaderboardUI", "()V");
}

void GameSharing::SubmitScore(int score, int index) {
    if (!IsGPGAvailable())
        return;
    // The leaderboard goes first because the submit call carries only the score.
    calls_.callStaticVoid("openLeaderboard", "(I)V", index);
    calls_.callStaticVoid("submitScoreToLeaderboard", "(I)V", score);
}

bool GameSharing::availableOrSaySo() {
    if (IsGPGAvailable())
        return true;
    engine::showMessageBox("Google Play Games Services are not actvie.", "Error");
    return false;
}
