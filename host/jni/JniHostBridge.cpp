/*
 * Answers the engine's host requests by calling methods of two Java classes, looked up by name on
 * every call. Each method follows the same path: get the calling thread's environment, find the
 * method, convert the arguments, call, then clear any exception before using the result. A failure
 * at any step returns the neutral value, so the caller sees no difference between a host that
 * lacks a method and one that threw. No JNI reference or environment is kept between calls; only
 * the class names are.
 */
#include "JniHostBridge.h"

#include <utility>

#include "JavaEnv.h"
#include "JavaTable.h"
#include "JavaText.h"
#include "LocalRef.h"
#include "engine/base/Log.h"

namespace host::jni {

namespace {

// A host method found by name and signature, with the class that keeps it reachable.
struct HostMethod {
    LocalRef<jclass> owner;
    jmethodID id = nullptr;
    explicit operator bool() const { return id != nullptr; }
};

// If the class is missing, `id` stays null as well, so callers need a single test for both
// failures. The returned `owner` must live until the call is made, as the static calls take the
// class too.
HostMethod findStatic(JNIEnv* env, const std::string& className, const char* name, const char* signature) {
    HostMethod m;
    m.owner = LocalRef<jclass>(env, env->FindClass(className.c_str()));
    if (m.owner) m.id = env->GetStaticMethodID(m.owner.get(), name, signature);
    if (!m.id) dropException(env, name, true);
    return m;
}

} // namespace

// The path is copied for the first name and moved from for the second. That is sound only while
// payCenter_ is declared before reachability_, since members are initialised in declaration order.
JniHostBridge::JniHostBridge(std::string packagePath)
    : payCenter_(packagePath + "/PayCenter"), reachability_(std::move(packagePath) + "/Reachability") {}

void JniHostBridge::openWebBrowser(const std::string& url) {
    JNIEnv* env = currentEnv();
    if (!env) return;
    HostMethod m = findStatic(env, payCenter_, "openWebBrowser", "(Ljava/lang/String;)V");
    if (!m) return;
    LocalRef<jstring> javaUrl(env, newJavaString(env, url));
    if (!javaUrl) {
        dropException(env, "making the URL text", false);
        return;
    }
    env->CallStaticVoidMethod(m.owner.get(), m.id, javaUrl.get());
    dropException(env, "PayCenter.openWebBrowser", false);
}

void JniHostBridge::quitGame() {
    JNIEnv* env = currentEnv();
    if (!env) return;
    HostMethod m = findStatic(env, payCenter_, "quitGame", "()V");
    if (!m) return;
    env->CallStaticVoidMethod(m.owner.get(), m.id);
    dropException(env, "PayCenter.quitGame", false);
}

std::string JniHostBridge::getVersion() {
    JNIEnv* env = currentEnv();
    if (!env) return "";
    HostMethod m = findStatic(env, payCenter_, "getVersion", "()Ljava/lang/String;");
    if (!m) return "";
    LocalRef<jobject> version(env, env->CallStaticObjectMethod(m.owner.get(), m.id));
    // The exception has to be cleared before textOf, which makes further JNI calls.
    if (dropException(env, "PayCenter.getVersion", false)) return "";
    return textOf(env, version.get());
}

std::optional<eng::HostTable> JniHostBridge::checkAppVersion() {
    JNIEnv* env = currentEnv();
    if (!env) return std::nullopt;
    HostMethod m = findStatic(env, payCenter_, "checkAppVersion", "()Ljava/util/Hashtable;");
    if (!m) return std::nullopt;
    LocalRef<jobject> offer(env, env->CallStaticObjectMethod(m.owner.get(), m.id));
    if (dropException(env, "PayCenter.checkAppVersion", false) || !offer) return std::nullopt;
    // The result holds just those of the five keys the host supplied, so callers must expect gaps.
    // An offer that cannot be read comes back as an empty table, not as nullopt.
    return copyJavaTableKeys(env, offer.get(), {"VersionID", "FileURL", "HashCode", "Comment", "Compulsory"});
}

// True means only that the host's method returned without throwing; it says nothing about whether
// the payment went through.
bool JniHostBridge::startIAPay(const eng::PaymentRequest& request) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    LocalRef<jobject> table(env, newJavaTable(env, request));
    if (!table) return false;
    // The return type is the class itself, so the signature follows the package:
    // "org/voidmantle/host" gives "()Lorg/voidmantle/host/PayCenter;".
    const std::string instanceSig = "()L" + payCenter_ + ";";
    HostMethod instance = findStatic(env, payCenter_, "instance", instanceSig.c_str());
    if (!instance) return false;
    // Unlike the other host methods, startIAPay is an instance method, so it needs the object that
    // the static `instance` returns.
    jmethodID start = env->GetMethodID(instance.owner.get(), "startIAPay", "(Ljava/util/Hashtable;)V");
    if (!start) {
        dropException(env, "startIAPay", true);
        return false;
    }
    LocalRef<jobject> center(env, env->CallStaticObjectMethod(instance.owner.get(), instance.id));
    if (dropException(env, "PayCenter.instance", false)) return false;
    if (!center) {
        eng::log("jni: the host has no PayCenter; payment request not sent");
        return false;
    }
    env->CallVoidMethod(center.get(), start, table.get());
    return !dropException(env, "PayCenter.startIAPay", false);
}

bool JniHostBridge::isNetReachable() {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    HostMethod m = findStatic(env, reachability_, "isNetReachable", "()Z");
    if (!m) return false;
    jboolean reachable = env->CallStaticBooleanMethod(m.owner.get(), m.id);
    // A value returned after a throw is meaningless, so a failed check counts as unreachable.
    if (dropException(env, "Reachability.isNetReachable", false)) return false;
    return reachable == JNI_TRUE;
}

} // namespace host::jni
