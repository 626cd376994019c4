/*
 * Gives native code the Java environment of whatever thread it runs on, and clears Java exceptions
 * after calls. The VM has to be stored first; until then there is no environment to hand out.
 */
#include "JavaEnv.h"

#include <atomic>
#include <string>

#include "JavaText.h"
#include "LocalRef.h"
#include "engine/base/Log.h"

namespace host::jni {

namespace {

// Atomic because any thread may ask for the VM while another stores it.
std::atomic<JavaVM*> gVm{nullptr};

// Lives in each thread we attached; detaching before the thread ends is required.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

} // namespace

void setJavaVm(JavaVM* vm) { gVm.store(vm); }

JavaVM* javaVm() { return gVm.load(); }

JNIEnv* currentEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        eng::log("jni: no Java environment for this thread (error %d)", static_cast<int>(got));
        return nullptr;
    }
    // A daemon thread does not hold up the VM's shutdown.
    JavaVMAttachArgs args{JNI_VERSION_1_4, const_cast<char*>("voidmantle-native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        eng::log("jni: cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Reached only by threads attached just above. Threads that already had an environment
    // returned earlier, so they are never detached here.
    thread_local AttachedThread attached;
    attached.vm = vm;
    return env;
}

bool dropException(JNIEnv* env, const char* during, bool quiet) {
    if (!env->ExceptionCheck()) return false;
    // The throwable is fetched before the clear, which would lose it, and described only
    // afterwards, because most JNI calls are not allowed while an exception is pending.
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    if (!quiet) {
        std::string what = thrown ? textOf(env, thrown.get()) : std::string("unknown exception");
        env->ExceptionClear();   // describing it may throw too
        eng::log("jni: %s threw %s", during, what.c_str());
    }
    return true;
}

} // namespace host::jni
