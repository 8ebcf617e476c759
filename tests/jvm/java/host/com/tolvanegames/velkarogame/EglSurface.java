package com.tolvanegames.velkarogame;

/** Test-only: an off-screen GLES 2 context on this thread, as a GLSurfaceView gives its renderer. */
public final class EglSurface {
    private EglSurface() {}

    /** A new context and a surface of the size, current on this thread; false without EGL. */
    static native boolean create(int width, int height);

    /** The context and its surface are gone, as when the activity loses them. */
    static native void destroy();

    /** 0xRRGGBB of a surface pixel, origin top left. */
    static native int pixel(int x, int y, int height);
}
