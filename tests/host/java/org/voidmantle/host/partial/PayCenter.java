package org.voidmantle.host.partial;

import java.util.Hashtable;

/** An older, partial host: some methods missing, some of another shape, one that throws. */
public class PayCenter {
    public static PayCenter instance() {
        return null;
    }

    public void startIAPay(Hashtable<String, Object> request) {
        throw new IllegalStateException("a partial host takes no payments");
    }

    public static void openWebBrowser(String url) {
        throw new IllegalStateException("no browser");
    }

    /** Not the String the game expects. */
    public static int getVersion() {
        return 3;
    }

    public static Hashtable<String, Object> checkAppVersion() {
        Hashtable<String, Object> offer = new Hashtable<>();
        offer.put("VersionID", Integer.valueOf(12));
        return offer;
    }
}
