package org.voidmantle.host;

import java.util.Hashtable;

/**
 * The host's payment centre and the few other services the game asks of its host.
 * This host has no payment service: it answers every purchase itself, after a short
 * delay and on a thread of its own, the way a payment service's callback would.
 */
public class PayCenter {
    private static final PayCenter INSTANCE = new PayCenter();

    private static volatile boolean purchasesSucceed = true;
    private static volatile long answerDelayMillis = 200;
    private static volatile String version = "1.0.0";
    private static volatile Hashtable<String, Object> upgradeOffer;

    // What the game last asked for, for the host application to act on.
    private static volatile String lastUrl;
    private static volatile boolean quitRequested;
    private volatile Hashtable<String, Object> lastRequest;

    public static PayCenter instance() {
        return INSTANCE;
    }

    /** Remembered, not opened: this host has no browser. */
    public static void openWebBrowser(String url) {
        lastUrl = url;
    }

    public static void quitGame() {
        quitRequested = true;
    }

    public static String getVersion() {
        return version;
    }

    /** The update on offer, or null for none. */
    public static Hashtable<String, Object> checkAppVersion() {
        return upgradeOffer;
    }

    /** Takes the request and returns at once; the answer comes through EventCenter. */
    public void startIAPay(Hashtable<String, Object> request) {
        final Hashtable<String, Object> taken = new Hashtable<>(request);
        lastRequest = taken;
        final boolean succeed = purchasesSucceed;
        final long delay = answerDelayMillis;
        Thread answer = new Thread(() -> {
            try {
                Thread.sleep(delay);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
            Hashtable<String, Object> result = new Hashtable<>();
            if (succeed) {
                Object item = taken.get("feeid");
                result.put("waresid", item == null ? "" : item.toString());
                result.put("state", "102");
                EventCenter.notifyListeners(EventCenter.PAY_RESULT, result);
            } else {
                EventCenter.notifyListeners(EventCenter.PAY_CLOSED, result);
            }
        }, "pay-answer");
        answer.setDaemon(true);
        answer.start();
    }

    public static void setPurchasesSucceed(boolean value) {
        purchasesSucceed = value;
    }

    public static void setAnswerDelayMillis(long millis) {
        answerDelayMillis = millis;
    }

    public static void setVersion(String value) {
        version = value;
    }

    public static void setUpgradeOffer(Hashtable<String, Object> offer) {
        upgradeOffer = offer;
    }

    public static String lastUrl() {
        return lastUrl;
    }

    public static boolean quitRequested() {
        return quitRequested;
    }

    public Hashtable<String, Object> lastRequest() {
        return lastRequest;
    }
}
