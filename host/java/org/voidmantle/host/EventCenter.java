package org.voidmantle.host;

import java.util.Hashtable;

/** Where the host reports back to the game's native library. Callable from any thread. */
public final class EventCenter {
    /** A purchase result: "waresid" (the item) and "state" ("102" or "104" when paid). */
    public static final int PAY_RESULT = 500;
    /** A purchase ended without success; no data. */
    public static final int PAY_CLOSED = 998;

    private EventCenter() {}

    public static native void notifyListeners(int eventId, Hashtable<String, Object> data);

    public static native void setPaymentType(int appId, int phoneType);
}
