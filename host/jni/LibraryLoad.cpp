// The library's load hook: keeps the VM for later calls into the host and makes the
// Java host the platform's bridge.

#include <jni.h>

#include "JavaEnv.h"
#include "JniHostBridge.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    host::jni::setJavaVm(vm);
    static host::jni::JniHostBridge bridge;
    eng::HostBridge::install(&bridge);
    return JNI_VERSION_1_4;
}
