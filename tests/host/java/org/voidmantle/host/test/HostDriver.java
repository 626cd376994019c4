package org.voidmantle.host.test;

import java.util.Hashtable;

import org.voidmantle.host.EventCenter;
import org.voidmantle.host.PayCenter;
import org.voidmantle.host.Reachability;
import org.voidmantle.host.VoidmantleRenderer;

/**
 * Runs the game's native library inside a real VM, the way the phone's host does, and
 * checks both directions of the bridge. Exits 0 when every check passed.
 */
public final class HostDriver {
    private static final int WAIT_MILLIS = 2000;
    private static final String ROCKET = "\uD83D\uDE80";

    private static int failures;

    private HostDriver() {}

    public static void main(String[] args) {
        try {
            run();
        } catch (Throwable t) {
            System.err.println("FAIL: unexpected " + t);
            t.printStackTrace();
            System.exit(2);
        }
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("host bridge: every check passed");
        System.exit(0);
    }

    private static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAIL: " + what);
            failures++;
        }
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        boolean same = expected == null ? actual == null : expected.equals(actual);
        check(same, what + ": expected <" + expected + "> but got <" + actual + ">");
    }

    private static void run() throws Exception {
        VoidmantleRenderer.loadLibrary();
        System.loadLibrary(HostProbe.LIBRARY);
        rendererInit();
        purchaseRoundTrip();
        failedPurchase();
        eventsFromTheHost();
        paymentType();
        otherCalls();
        hostWithoutTheClasses();
        olderPartialHost();
    }

    private static void rendererInit() {
        VoidmantleRenderer renderer = new VoidmantleRenderer();
        renderer.nativeInit(720, 1280);
        checkEquals(0, HostProbe.initCount(), "init before anything registered to start");
        check(HostProbe.takeLog().contains("renderer init: no application registered to start"),
              "init with nothing registered says so");

        HostProbe.install();
        renderer.nativeInit(720, 1280);
        renderer.nativeInit(1080, 1920); // the surface is re-created
        checkEquals(1, HostProbe.initCount(), "the init hook runs once");
        checkEquals("720x1280", HostProbe.initSize(), "the init hook gets the first surface");
    }

    private static void purchaseRoundTrip() {
        PayCenter.setPurchasesSucceed(true);
        PayCenter.setAnswerDelayMillis(50);
        check(HostProbe.startPurchase(), "the host takes the payment request");
        Hashtable<String, Object> request = PayCenter.instance().lastRequest();
        check(request != null, "PayCenter.startIAPay was called");
        if (request == null) return;
        checkEquals(4, request.size(), "request size " + request);
        checkEquals("gems_3", request.get("feename"), "feename");
        checkEquals("\u8D2D\u4E70 " + ROCKET, request.get("tip"), "tip text crosses intact");
        checkEquals(Integer.valueOf(5), request.get("price"), "price is a Java Integer");
        checkEquals(Integer.valueOf(3), request.get("feeid"), "feeid is a Java Integer");
        checkEquals("500 {state=102, waresid=3}", HostProbe.awaitEvent(WAIT_MILLIS),
                    "the answer arrives, on the answering thread");
    }

    private static void failedPurchase() {
        PayCenter.setPurchasesSucceed(false);
        check(HostProbe.startPurchase(), "the host takes the second request");
        checkEquals("998 {}", HostProbe.awaitEvent(WAIT_MILLIS), "a failed purchase ends with 998");
        PayCenter.setPurchasesSucceed(true);
    }

    private static void eventsFromTheHost() {
        checkEquals("f09f9a80", HostProbe.utf8Hex(ROCKET), "a character beyond the basic plane as UTF-8");
        checkEquals("e8b4ad", HostProbe.utf8Hex("\u8D2D"), "a Chinese character as UTF-8");

        Hashtable<String, Object> table = new Hashtable<>();
        table.put("error", "\u7F51\u7EDC " + ROCKET);
        table.put("points", Integer.valueOf(7));
        EventCenter.notifyListeners(100, table);
        checkEquals("100 {error=\u7F51\u7EDC " + ROCKET + ", points=7} same-thread",
                    HostProbe.awaitEvent(WAIT_MILLIS), "every entry copied as text");
        EventCenter.notifyListeners(998, null);
        checkEquals("998 null same-thread", HostProbe.awaitEvent(WAIT_MILLIS), "no table stays no table");
        checkEquals(null, HostProbe.awaitEvent(0), "nothing else arrived");
    }

    private static void paymentType() throws InterruptedException {
        EventCenter.setPaymentType(7, 2);
        checkEquals("7,2", HostProbe.paymentType(), "payment type");
        Thread other = new Thread(() -> EventCenter.setPaymentType(9, 1), "host-setup");
        other.start();
        other.join();
        checkEquals("9,1", HostProbe.paymentType(), "payment type from another thread");
    }

    private static void otherCalls() {
        HostProbe.callOpenWebBrowser("http://127.0.0.1/help?lang=\u00E9");
        checkEquals("http://127.0.0.1/help?lang=\u00E9", PayCenter.lastUrl(), "openWebBrowser");
        PayCenter.setVersion("2.0.1-\u03B2");
        checkEquals("2.0.1-\u03B2", HostProbe.callGetVersion(), "getVersion");
        Reachability.setNetReachable(false);
        checkEquals(false, HostProbe.callIsNetReachable(), "unreachable");
        Reachability.setNetReachable(true);
        checkEquals(true, HostProbe.callIsNetReachable(), "reachable");

        PayCenter.setUpgradeOffer(null);
        checkEquals(null, HostProbe.callCheckAppVersion(), "no update on offer");
        Hashtable<String, Object> offer = new Hashtable<>();
        offer.put("VersionID", "12");
        offer.put("FileURL", "http://127.0.0.1/update");
        offer.put("Compulsory", Integer.valueOf(1));
        offer.put("Unrelated", "x");
        PayCenter.setUpgradeOffer(offer);
        checkEquals("{Compulsory=1, FileURL=http://127.0.0.1/update, VersionID=12}",
                    HostProbe.callCheckAppVersion(), "the update offer's known keys");

        check(!PayCenter.quitRequested(), "no quit yet");
        HostProbe.callQuitGame();
        check(PayCenter.quitRequested(), "quitGame");
        String log = HostProbe.takeLog();
        check(!log.contains("jni:"), "a complete host causes no bridge messages, got: " + log);
    }

    private static void hostWithoutTheClasses() {
        HostProbe.useHostPackage("org/voidmantle/host/absent");
        HostProbe.callOpenWebBrowser("http://127.0.0.1/");
        HostProbe.callQuitGame();
        checkEquals("", HostProbe.callGetVersion(), "getVersion without a host class");
        checkEquals(false, HostProbe.callIsNetReachable(), "isNetReachable without a host class");
        checkEquals(null, HostProbe.callCheckAppVersion(), "checkAppVersion without a host class");
        checkEquals(false, HostProbe.startPurchase(), "startIAPay without a host class");
        String log = HostProbe.takeLog();
        check(!log.contains("jni:"), "missing host classes are not reported, got: " + log);
        HostProbe.useHostPackage(null);
    }

    private static void olderPartialHost() {
        HostProbe.useHostPackage("org/voidmantle/host/partial");
        checkEquals("", HostProbe.callGetVersion(), "getVersion of another shape");
        checkEquals(false, HostProbe.callIsNetReachable(), "isNetReachable of another shape");
        HostProbe.callQuitGame();
        checkEquals("{VersionID=12}", HostProbe.callCheckAppVersion(), "a number in the offer becomes text");
        checkEquals(false, HostProbe.startPurchase(), "a host without a PayCenter object takes nothing");
        HostProbe.callOpenWebBrowser("http://127.0.0.1/");
        String log = HostProbe.takeLog();
        check(log.contains("jni: the host has no PayCenter; payment request not sent"),
              "a null PayCenter is reported, got: " + log);
        check(log.contains("jni: PayCenter.openWebBrowser threw java.lang.IllegalStateException: no browser"),
              "what a host method throws is reported, got: " + log);
        HostProbe.useHostPackage(null);
        checkEquals("2.0.1-\u03B2", HostProbe.callGetVersion(), "the real host again");
    }
}
