package com.tolvanegames.velkarogame;

/**
 * An older activity: showAchievements, openLeaderboardUI and sendEMail are missing,
 * openAchievement takes the wrong argument, hideAd throws, and there is no PopupBridge.
 */
public final class Velkaro {
    private Velkaro() {}

    public static boolean isGPGSupported() {
        CallLog.record("isGPGSupported");
        return true;
    }

    public static void openAchievement(String name) {
        CallLog.record("openAchievement(" + name + ")");
    }

    public static void updateAchievement() {
        CallLog.record("updateAchievement");
    }

    public static void openLeaderboard(int index) {
        CallLog.record("openLeaderboard(" + index + ")");
    }

    public static void submitScoreToLeaderboard(int score) {
        CallLog.record("submitScoreToLeaderboard(" + score + ")");
    }

    public static void hideAd() {
        CallLog.record("hideAd");
        throw new IllegalStateException("no banner");
    }
}
