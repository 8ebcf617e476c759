package com.tolvanegames.velkarogame;

/**
 * The renderer's native entry points, as the Android host declares them. All of them are called
 * on the renderer's thread: the activity hands touches, keys and its pause and resume over with
 * GLSurfaceView.queueEvent.
 */
public final class VelkaroRenderer {
    private VelkaroRenderer() {}

    /** onSurfaceCreated: a surface with a new GL context, in pixels. */
    static native void nativeInit(int width, int height);

    /** onSurfaceChanged: the surface's new size in pixels. */
    static native void nativeResize(int width, int height);

    /** onDrawFrame with System.nanoTime(); false once the game has ended. */
    static native boolean nativeRender(long frameTimeNanos);

    /** A pointer went down, moved, went up or was cancelled; surface pixels, origin top left. */
    static native void nativeTouchBegan(int id, float x, float y);

    static native void nativeTouchMoved(int id, float x, float y);

    static native void nativeTouchEnded(int id, float x, float y);

    static native void nativeTouchCancelled(int id, float x, float y);

    /** onKeyDown and onKeyUp with Android's key code; only the back key reaches the game. */
    static native void nativeKeyDown(int keyCode);

    static native void nativeKeyUp(int keyCode);

    /** The activity's onPause and onResume: the frame loop stops and starts again. */
    static native void nativeOnPause();

    static native void nativeOnResume();
}
