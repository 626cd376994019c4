package org.voidmantle.host.test;

/** The test's own native side: receives what the host reports and makes bridge calls. */
final class HostProbe {
    private HostProbe() {}

    static final String LIBRARY = "vm_jni_probe";

    /** Registers the test's renderer hook and receivers. */
    static native void install();

    static native int initCount();

    static native String initSize();

    /** A purchase of gems_3 at 5 with item 3 and a tip in Chinese with an emoji. */
    static native boolean startPurchase();

    /** The next host event as "id {key=value, ...}" or "id null", with " same-thread" when it
     *  was reported from the waiting thread; null after the timeout. */
    static native String awaitEvent(int timeoutMillis);

    /** "appId,phoneType" of the last payment type reported, or "". */
    static native String paymentType();

    static native void callOpenWebBrowser(String url);

    static native void callQuitGame();

    static native String callGetVersion();

    static native boolean callIsNetReachable();

    /** "{key=value, ...}" or null. */
    static native String callCheckAppVersion();

    /** Points the bridge at the host classes of another package; null goes back. */
    static native void useHostPackage(String packagePath);

    /** The native log since the last call, one line each. */
    static native String takeLog();

    /** The UTF-8 bytes native code gets for a Java text, in hex. */
    static native String utf8Hex(String text);
}
