// The library's load hook: keeps the VM for later calls into the host and makes the
// Java host the platform's bridge. In the library built with the game it also makes the
// game's native init what the renderer starts.

#include <jni.h>

#include "JavaEnv.h"
#include "JniHostBridge.h"

#ifdef VM_HAVE_GAME
#include "GameNativeInit.h"
#include "RendererInit.h"
#endif

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    host::jni::setJavaVm(vm);
    static host::jni::JniHostBridge bridge;
    eng::HostBridge::install(&bridge);
#ifdef VM_HAVE_GAME
    host::jni::setRendererInitHook([](int width, int height) { gameNativeInit(width, height); });
#endif
    return JNI_VERSION_1_4;
}
