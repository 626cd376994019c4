package org.voidmantle.host;

/** The host's answer to "is the network there?". This host takes it as given. */
public final class Reachability {
    private static volatile boolean reachable = true;

    private Reachability() {}

    public static boolean isNetReachable() {
        return reachable;
    }

    public static void setNetReachable(boolean value) {
        reachable = value;
    }
}
