package com.tolvanegames.velkarogame;

import java.util.ArrayList;
import java.util.List;

/** The calls that arrived from native code, in order; read back by the C++ tests. */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls since the last take, one per line. */
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
