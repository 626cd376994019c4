/*
 * Starts the application once the Java renderer has a usable surface. A hook stored earlier under
 * a mutex is fetched, the director gets its view, and the hook then runs on the renderer's thread.
 * The hook must be set before the renderer's native init arrives.
 */
#include "RendererInit.h"

#include <mutex>

#include "HostNatives.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace host::jni {

namespace {

std::mutex gHookMutex;
RendererInitHook gHook;

} // namespace

void setRendererInitHook(RendererInitHook hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = std::move(hook);
}

void rendererInit(int width, int height) {
    auto& director = eng::Director::instance();
    if (director.hasView()) return;   // the host re-created its surface; the game is running
    if (width <= 0 || height <= 0) {
        eng::log("renderer init: surface %dx%d ignored; both sides must be positive", width, height);
        return;
    }
    // The hook is copied so that it runs without the lock; a hook that itself called
    // setRendererInitHook would otherwise deadlock.
    RendererInitHook hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gHook;
    }
    if (!hook) {
        eng::log("renderer init: no application registered to start");
        // Returning before attachView leaves hasView false, so a later surface can still start the
        // application.
        return;
    }
    // From here on the renderer's thread is the engine's main thread.
    eng::AutoreleasePool::bindMainThread();
    director.attachView(eng::Size(static_cast<float>(width), static_cast<float>(height)));
    hook(width, height);
}

} // namespace host::jni

extern "C" JNIEXPORT void JNICALL Java_org_voidmantle_host_VoidmantleRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                                       jint height) {
    host::jni::rendererInit(width, height);
}
