package com.tolvanegames.velkarogame;

/**
 * A plain Java host for the game library, without a GL context (nothing is drawn): loads it,
 * creates the surface, runs frames, pauses and resumes, loses and recreates the surface, changes
 * its size, presses the back key, and leaves the game through the menu's Exit button by touch
 * alone. Exits non-zero on any failure.
 */
public final class HostCheck {
    private static final long FRAME_NANOS = 16_666_667L;
    private static final int KEYCODE_BACK = 4;
    private static long clock = 1_000_000_000L;
    private static int frames = 0;

    private HostCheck() {}

    private static boolean frame() {
        clock += FRAME_NANOS;
        ++frames;
        return VelkaroRenderer.nativeRender(clock);
    }

    private static void run(int count) {
        for (int i = 0; i < count; ++i) {
            if (!frame()) {
                fail("the game ended on its own after " + frames + " frames");
            }
        }
    }

    private static void fail(String why) {
        System.out.println("host check failed: " + why);
        System.exit(1);
    }

    public static void main(String[] args) {
        System.load(args[0]);
        VelkaroRenderer.nativeInit(960, 640);
        VelkaroRenderer.nativeResize(960, 640);
        run(30);
        VelkaroRenderer.nativeOnPause();
        run(30);
        VelkaroRenderer.nativeOnResume();
        VelkaroRenderer.nativeInit(960, 640);
        // The logo and the title screen, then the menu.
        run(800);
        VelkaroRenderer.nativeKeyDown(KEYCODE_BACK);
        VelkaroRenderer.nativeKeyUp(KEYCODE_BACK);
        run(2);
        // On a 16:9 surface the design area is 1080 pixels wide from x = 100 at scale 2.25:
        // Exit (460, 300) is at (1135, 45).
        VelkaroRenderer.nativeResize(1280, 720);
        VelkaroRenderer.nativeTouchBegan(0, 1135, 45);
        VelkaroRenderer.nativeTouchMoved(0, 1136, 46);
        run(1);
        VelkaroRenderer.nativeTouchEnded(0, 1136, 46);
        if (frame()) {
            fail("Exit did not end the game");
        }
        System.out.println("host ran " + frames + " frames and left through Exit");
    }
}
