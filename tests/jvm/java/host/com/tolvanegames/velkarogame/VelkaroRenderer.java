package com.tolvanegames.velkarogame;

/** The renderer's native entry points, as the Android host declares them. */
public final class VelkaroRenderer {
    private VelkaroRenderer() {}

    static native void nativeInit(int width, int height);

    static native void nativeRender();
}
