package com.tolvanegames.velkarogame;

/** Test double of the activity: every static method the game calls, recording its call. */
public final class Velkaro {
    private static boolean gpgSupported = true;

    private Velkaro() {}

    /** What isGPGSupported answers from now on. */
    public static void setGPGSupported(boolean supported) {
        gpgSupported = supported;
    }

    public static boolean isGPGSupported() {
        CallLog.record("isGPGSupported");
        return gpgSupported;
    }

    public static void openAchievement(int index) {
        CallLog.record("openAchievement(" + index + ")");
    }

    public static void updateAchievement() {
        CallLog.record("updateAchievement");
    }

    public static void showAchievements() {
        CallLog.record("showAchievements");
    }

    public static void openLeaderboard(int index) {
        CallLog.record("openLeaderboard(" + index + ")");
    }

    public static void openLeaderboardUI() {
        CallLog.record("openLeaderboardUI");
    }

    public static void submitScoreToLeaderboard(int score) {
        CallLog.record("submitScoreToLeaderboard(" + score + ")");
    }

    public static void sendEMail() {
        CallLog.record("sendEMail on " + Thread.currentThread().getName());
    }

    public static void hideAd() {
        CallLog.record("hideAd");
    }
}
