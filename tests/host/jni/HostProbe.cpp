// The JVM test's own native side, loaded beside the game's JNI library: it registers
// the test's renderer hook and host receivers, and makes the bridge calls the Java
// driver asks for. Everything engine-side is reached through the JNI library, so the
// test sees the one copy the host talks to.

#include <org_voidmantle_host_test_HostProbe.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "JavaText.h"
#include "JniHostBridge.h"
#include "RendererInit.h"
#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"

using eng::HostBridge;
using eng::HostTable;

namespace {

// A bridge event as it arrived. The table is a copy, nullopt stands for a null pointer, which is
// not the same as an empty table, and the thread is the one that ran the handler.
struct Event {
    int id;
    std::optional<HostTable> data;
    std::thread::id thread;
};

// Guards the event queue, the init count and size and the payment type, since the callbacks that
// write them may run on a different thread from the Java call that reads them. gArrived is waited
// on with this mutex.
std::mutex gMutex;
std::condition_variable gArrived;
std::deque<Event> gEvents;
int gInitCount = 0;
std::string gInitSize;
std::string gPaymentType;

std::unique_ptr<eng::LogCapture> gLog;
// Borrowed, not owned: the bridge that was current when useHostPackage() was first called.
// gOtherHost owns its replacement, if there is one.
HostBridge* gRealHost = nullptr;
std::unique_ptr<host::jni::JniHostBridge> gOtherHost;

std::string describe(const HostTable& table) {
    std::string out = "{";
    // The text starts as one brace, so a size above 1 means that an entry is already there and a
    // comma is due. An empty table gives '{}'.
    for (const auto& [key, value] : table) out += (out.size() > 1 ? ", " : "") + key + "=" + value;
    return out + "}";
}

jstring toJava(JNIEnv* env, const std::string& text) { return host::jni::newJavaString(env, text); }

} // namespace

// The JVM calls this while loading the library, so log lines are captured before the first probe
// method can run.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
    gLog = std::make_unique<eng::LogCapture>();
    return JNI_VERSION_1_4;
}

// The callbacks capture nothing and write to the globals above, so they stay valid after this call
// returns. It has to run before the events a test wants to see, as earlier ones are not recorded.
JNIEXPORT void JNICALL Java_org_voidmantle_host_test_HostProbe_install(JNIEnv*, jclass) {
    host::jni::setRendererInitHook([](int width, int height) {
        std::lock_guard<std::mutex> lock(gMutex);
        ++gInitCount;
        gInitSize = std::to_string(width) + "x" + std::to_string(height);
    });
    HostBridge::setEventHandler([](int id, const HostTable* data) {
        {
            std::lock_guard<std::mutex> lock(gMutex);
            // The table is copied because the event is read later, after the handler has returned
            // and the caller's table may be gone.
            gEvents.push_back({id, data ? std::optional<HostTable>(*data) : std::nullopt, std::this_thread::get_id()});
        }
        // Notified after the lock's scope has ended, so the woken thread can take the mutex at
        // once.
        gArrived.notify_all();
    });
    HostBridge::setPaymentTypeHandler([](int appId, int phoneType) {
        std::lock_guard<std::mutex> lock(gMutex);
        gPaymentType = std::to_string(appId) + "," + std::to_string(phoneType);
    });
}

JNIEXPORT jint JNICALL Java_org_voidmantle_host_test_HostProbe_initCount(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(gMutex);
    return gInitCount;
}

JNIEXPORT jstring JNICALL Java_org_voidmantle_host_test_HostProbe_initSize(JNIEnv* env, jclass) {
    std::lock_guard<std::mutex> lock(gMutex);
    return toJava(env, gInitSize);
}

JNIEXPORT jboolean JNICALL Java_org_voidmantle_host_test_HostProbe_startPurchase(JNIEnv*, jclass) {
    eng::PaymentRequest request;
    // The tip holds a four-byte UTF-8 sequence. JNI's modified UTF-8 writes such a character as
    // two surrogates of three bytes each, so this text shows whether the bridge converts properly
    // on the way to Java.
    request.texts = {{"feename", "gems_3"}, {"tip", "\xE8\xB4\xAD\xE4\xB9\xB0 \xF0\x9F\x9A\x80"}};
    request.integers = {{"price", 5}, {"feeid", 3}};
    return HostBridge::current().startIAPay(request) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_voidmantle_host_test_HostProbe_awaitEvent(JNIEnv* env, jclass, jint timeoutMillis) {
    std::unique_lock<std::mutex> lock(gMutex);
    // The condition is checked before waiting and after each wake-up, so an event that came before
    // the call is returned at once and a false wake-up is ignored. On a timeout Java gets null.
    if (!gArrived.wait_for(lock, std::chrono::milliseconds(timeoutMillis), [] { return !gEvents.empty(); }))
        return nullptr;
    Event e = std::move(gEvents.front());
    gEvents.pop_front();
    // The event is out of the queue by now, so the text and the Java string are made without
    // holding up a handler on another thread.
    lock.unlock();
    std::string text = std::to_string(e.id) + " " + (e.data ? describe(*e.data) : "null");
    // The suffix tells the Java side that the handler ran on the very thread that now waits, not
    // on another one.
    if (e.thread == std::this_thread::get_id()) text += " same-thread";
    return toJava(env, text);
}

JNIEXPORT jstring JNICALL Java_org_voidmantle_host_test_HostProbe_paymentType(JNIEnv* env, jclass) {
    std::lock_guard<std::mutex> lock(gMutex);
    return toJava(env, gPaymentType);
}

JNIEXPORT void JNICALL Java_org_voidmantle_host_test_HostProbe_callOpenWebBrowser(JNIEnv* env, jclass, jstring url) {
    HostBridge::current().openWebBrowser(host::jni::textOf(env, url));
}

JNIEXPORT void JNICALL Java_org_voidmantle_host_test_HostProbe_callQuitGame(JNIEnv*, jclass) {
    HostBridge::current().quitGame();
}

JNIEXPORT jstring JNICALL Java_org_voidmantle_host_test_HostProbe_callGetVersion(JNIEnv* env, jclass) {
    return toJava(env, HostBridge::current().getVersion());
}

JNIEXPORT jboolean JNICALL Java_org_voidmantle_host_test_HostProbe_callIsNetReachable(JNIEnv*, jclass) {
    return HostBridge::current().isNetReachable() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_voidmantle_host_test_HostProbe_callCheckAppVersion(JNIEnv* env, jclass) {
    std::optional<HostTable> offer = HostBridge::current().checkAppVersion();
    // No offer becomes a Java null, while an offer with an empty table would be '{}'.
    return offer ? toJava(env, describe(*offer)) : nullptr;
}

JNIEXPORT void JNICALL Java_org_voidmantle_host_test_HostProbe_useHostPackage(JNIEnv* env, jclass, jstring package) {
    // Remembered just once: on a later call the current bridge may be gOtherHost, which is not the
    // one to go back to.
    if (!gRealHost) gRealHost = &HostBridge::current();
    if (!package) {
        // Install comes before reset, so the current bridge is never one that has been destroyed.
        HostBridge::install(gRealHost);
        gOtherHost.reset();
        return;
    }
    auto other = std::make_unique<host::jni::JniHostBridge>(host::jni::textOf(env, package));
    HostBridge::install(other.get());
    // The new bridge is already installed here, because this assignment destroys the one that
    // gOtherHost held before.
    gOtherHost = std::move(other);
}

JNIEXPORT jstring JNICALL Java_org_voidmantle_host_test_HostProbe_takeLog(JNIEnv* env, jclass) {
    std::string text;
    // The lines are cleared once read, so each call returns what was logged since the last one.
    if (gLog) {
        for (const std::string& line : gLog->lines()) text += line + "\n";
        gLog->clear();
    }
    return toJava(env, text);
}

JNIEXPORT jstring JNICALL Java_org_voidmantle_host_test_HostProbe_utf8Hex(JNIEnv* env, jclass, jstring text) {
    std::string hex;
    // Two hex digits and the closing zero.
    char byte[3];
    // The unsigned type matters: where char is signed, a byte such as 0xe8 would widen to ffffffe8
    // and be cut to 'ff'. The hex text is plain ASCII, so the bytes reach Java unchanged by the
    // conversion under test.
    for (unsigned char c : host::jni::textOf(env, text)) {
        std::snprintf(byte, sizeof byte, "%02x", c);
        hex += byte;
    }
    return toJava(env, hex);
}
