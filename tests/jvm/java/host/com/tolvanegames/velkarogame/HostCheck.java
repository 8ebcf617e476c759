package com.tolvanegames.velkarogame;

/**
 * A plain Java host for the game library: loads it, creates the surface, runs frames,
 * loses and recreates the surface, runs more frames. Exits non-zero on any failure.
 */
public final class HostCheck {
    private HostCheck() {}

    public static void main(String[] args) {
        System.load(args[0]);
        VelkaroRenderer.nativeInit(960, 640);
        for (int i = 0; i < 30; ++i) {
            VelkaroRenderer.nativeRender();
        }
        VelkaroRenderer.nativeInit(960, 640);
        for (int i = 0; i < 30; ++i) {
            VelkaroRenderer.nativeRender();
        }
        System.out.println("host ran 60 frames");
    }
}
