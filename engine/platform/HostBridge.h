#pragma once
// The platform's bridge to the application that hosts the game: the few things only
// the host can do (pay, check the network, open a page, quit), and the way the host's
// answers come back. One bridge is installed per process; with none, every call gives
// a neutral result and logs a line.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng {

// Plain copied texts, safe to hand between threads: no engine object is involved.
using HostTable = std::map<std::string, std::string>;

// A payment request: texts, plus the few fields the host expects as integers.
struct PaymentRequest {
    HostTable texts;
    std::map<std::string, int> integers;
};

// Called on the host's thread. `data` is null when the host passed no table at all.
using HostEventHandler = std::function<void(int eventId, const HostTable* data)>;
using PaymentTypeHandler = std::function<void(int appId, int phoneType)>;

class HostBridge {
public:
    virtual ~HostBridge() = default;

    virtual void openWebBrowser(const std::string& url) = 0;
    virtual void quitGame() = 0;
    virtual std::string getVersion() = 0;                    // empty when unknown
    // The host's update offer ("VersionID", "FileURL", "HashCode", "Comment",
    // "Compulsory", each when present); nothing when the host has none.
    virtual std::optional<HostTable> checkAppVersion() = 0;
    // True once the host has taken the request; the outcome arrives later as a host event.
    virtual bool startIAPay(const PaymentRequest& request) = 0;
    virtual bool isNetReachable() = 0;

    // The bridge in use; a neutral one while none is installed. Install on the main
    // thread; the bridge is not owned and must outlive its installation.
    static void install(HostBridge* bridge);
    static HostBridge& current();
    static bool hasHost();

    // The game's receivers of what the host reports. They run on the host's thread
    // with the receiver's lock held, so they must only copy what they get and return;
    // setting a receiver from inside one deadlocks. An empty function removes it, and
    // once the setter returns the old receiver is no longer running.
    static void setEventHandler(HostEventHandler handler);
    static void setPaymentTypeHandler(PaymentTypeHandler handler);

    // The native entries every host calls, on its own thread.
    static void deliverEvent(int eventId, const HostTable* data);
    static void deliverPaymentType(int appId, int phoneType);
};

} // namespace eng
