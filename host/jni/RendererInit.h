#pragma once
// What the host's renderer starts when its first drawing surface exists. The game's
// application registers the hook (tests register their own); the renderer's native
// init attaches the view and calls it, once per process: a re-created surface finds
// the view attached and starts nothing again.

#include <functional>

namespace host::jni {

using RendererInitHook = std::function<void(int width, int height)>;

void setRendererInitHook(RendererInitHook hook);

// The body of the renderer's native init, on the renderer's thread.
void rendererInit(int width, int height);

} // namespace host::jni
