package org.voidmantle.host.partial;

/** Answers in a shape the game does not know. */
public final class Reachability {
    private Reachability() {}

    public static int isNetReachable() {
        return 1;
    }
}
