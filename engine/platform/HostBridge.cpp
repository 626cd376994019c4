/*
 * Joins the game to its host through one atomic pointer for outgoing calls and two locked handler
 * slots for incoming reports. Outgoing calls go through current(), which falls back to a static
 * NoHost when nothing is installed, so callers need no null check. Incoming reports run the stored
 * handler under its slot's lock, on the thread that delivers them. Nothing is queued: a report
 * that finds its slot empty is logged and lost.
 */
#include "engine/platform/HostBridge.h"

#include <atomic>
#include <mutex>

#include "engine/base/Log.h"

namespace eng {

namespace {

// What the game gets before a host is installed (a test, a tool, an early call).
class NoHost final : public HostBridge {
public:
    void openWebBrowser(const std::string& url) override { log("HostBridge: no host to open %s", url.c_str()); }
    void quitGame() override { log("HostBridge: no host to quit"); }
    std::string getVersion() override {
        log("HostBridge: no host; version unknown");
        return "";
    }
    std::optional<HostTable> checkAppVersion() override {
        log("HostBridge: no host; no update offer");
        return std::nullopt;
    }
    bool startIAPay(const PaymentRequest&) override {
        log("HostBridge: no host; payment request not sent");
        return false;
    }
    bool isNetReachable() override {
        log("HostBridge: no host; network taken as unreachable");
        return false;
    }
};

// Built on first use, so it also works when another file's static initialiser asks for it.
std::atomic<HostBridge*>& installedBridge() {
    static std::atomic<HostBridge*> bridge{nullptr};
    return bridge;
}

// Each receiver has its own lock, held while it runs, so removing one waits for a
// call in flight instead of freeing what it uses under it.
template <class Handler>
struct Receiver {
    std::mutex mutex;
    Handler handler;
};

Receiver<HostEventHandler>& eventReceiver() {
    static Receiver<HostEventHandler> r;
    return r;
}

Receiver<PaymentTypeHandler>& paymentTypeReceiver() {
    static Receiver<PaymentTypeHandler> r;
    return r;
}

} // namespace

// The release store pairs with the acquire loads in current() and hasHost(): a thread that sees
// the pointer also sees the bridge fully built. Null puts NoHost back in use.
void HostBridge::install(HostBridge* bridge) { installedBridge().store(bridge, std::memory_order_release); }

HostBridge& HostBridge::current() {
    static NoHost none;
    HostBridge* b = installedBridge().load(std::memory_order_acquire);
    return b ? *b : none;
}

bool HostBridge::hasHost() { return installedBridge().load(std::memory_order_acquire) != nullptr; }

void HostBridge::setEventHandler(HostEventHandler handler) {
    auto& r = eventReceiver();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.handler = std::move(handler);
}

void HostBridge::setPaymentTypeHandler(PaymentTypeHandler handler) {
    auto& r = paymentTypeReceiver();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.handler = std::move(handler);
}

void HostBridge::deliverEvent(int eventId, const HostTable* data) {
    auto& r = eventReceiver();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Tested under the lock, so the handler cannot be removed between the test and the call;
    // calling an empty std::function would throw.
    if (!r.handler) {
        log("HostBridge: host event %d dropped, nothing receives host events", eventId);
        return;
    }
    r.handler(eventId, data);
}

void HostBridge::deliverPaymentType(int appId, int phoneType) {
    auto& r = paymentTypeReceiver();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.handler) {
        log("HostBridge: payment type %d/%d dropped, nothing receives it", appId, phoneType);
        return;
    }
    r.handler(appId, phoneType);
}

} // namespace eng
