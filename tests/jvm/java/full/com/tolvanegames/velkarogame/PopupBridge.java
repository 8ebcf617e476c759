package com.tolvanegames.velkarogame;

/** Test double of the popup dialog bridge. */
public final class PopupBridge {
    private PopupBridge() {}

    public static void showPopup(String title, String message, String cancel, String ok, String link) {
        CallLog.record("showPopup(" + String.join("|", title, message, cancel, ok, link) + ")");
    }
}
