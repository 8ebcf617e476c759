package com.tolvanegames.velkarogame;

/**
 * A plain Java host for the game library: loads it, creates the surface, runs frames, pauses and
 * resumes, loses and recreates the context, changes the surface's size, presses the back key, and
 * leaves the game through the menu's Exit button by touch alone. With the EGL helper (the second
 * argument) the frames are drawn into an off-screen GLES 2 context and read back; without it
 * nothing is drawn. Exits non-zero on any failure.
 */
public final class HostCheck {
    private static final int WIDTH = 960;
    private static final int HEIGHT = 640;
    private static final long FRAME_NANOS = 16_666_667L;
    private static final int KEYCODE_BACK = 4;
    private static long clock = 1_000_000_000L;
    private static int frames = 0;
    private static boolean drawn = false;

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

    /** The menu's background beside its Play button, and the button's middle. */
    private static int[] menuPixels() {
        return new int[] {EglSurface.pixel(260, 320, HEIGHT), EglSurface.pixel(500, 320, HEIGHT)};
    }

    public static void main(String[] args) {
        if (args.length > 1) {
            System.load(args[1]);
            drawn = EglSurface.create(WIDTH, HEIGHT);
            if (!drawn) {
                fail("no off-screen GLES 2 context");
            }
        }
        System.load(args[0]);
        VelkaroRenderer.nativeInit(WIDTH, HEIGHT);
        VelkaroRenderer.nativeResize(WIDTH, HEIGHT);
        run(30);
        VelkaroRenderer.nativeOnPause();
        run(30);
        VelkaroRenderer.nativeOnResume();
        // The logo and the title screen, then the menu.
        run(800);
        if (drawn) {
            int[] before = menuPixels();
            if (before[0] == before[1] || before[0] == 0) {
                fail(String.format("the menu is not drawn: %06x %06x", before[0], before[1]));
            }
            EglSurface.destroy();
            EglSurface.create(WIDTH, HEIGHT);
            VelkaroRenderer.nativeInit(WIDTH, HEIGHT);
            run(1);
            int[] after = menuPixels();
            if (after[0] != before[0] || after[1] != before[1]) {
                fail(String.format("after a new context the menu reads %06x %06x, not %06x %06x",
                        after[0], after[1], before[0], before[1]));
            }
        } else {
            VelkaroRenderer.nativeInit(WIDTH, HEIGHT);
        }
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
        System.out.println("host ran " + frames + " frames" + (drawn ? " drawn" : "")
                + " and left through Exit");
    }
}
