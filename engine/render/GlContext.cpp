/*
 * Opens an SDL window with an OpenGL ES 2.0 context and checks what the driver really gave.
 * create() fills a GlContext step by step, so a null return at any later point lets the destructor
 * undo just what was done: context, window, video subsystem. Its failures go through fail(), which
 * logs the reason and keeps it in one static string that a later success does not clear. On
 * success the context is left current on the calling thread, ready for a renderer to load its
 * functions.
 */
#include "engine/render/GlContext.h"

#include <dlfcn.h>
#include <limits.h>

#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengles2.h>

#include "engine/base/Log.h"

namespace eng {

namespace {

std::string& lastErrorText() {
    static std::string text;
    return text;
}

void fail(const std::string& why) {
    lastErrorText() = why;
    log("GlContext: %s", why.c_str());
}

// SDL unloads the GL driver when video shuts down, which makes the leak checker report
// every allocation Mesa made as lost. Pinning the libraries keeps those reports to ours.
void pinGlDrivers() {
    static bool done = false;
    if (done) return;
    done = true;
    // RTLD_NODELETE keeps a library mapped whatever is closed later, so the handles need not be
    // kept. A library that is not there just gives null.
    const int flags = RTLD_LAZY | RTLD_NODELETE;
    for (const char* lib : {"libEGL.so.1", "libGLESv2.so.2", "libglapi.so.0"}) dlopen(lib, flags);
    void* eglMesa = dlopen("libEGL_mesa.so.0", flags);
    std::string dirs;
    if (const char* env = std::getenv("LIBGL_DRIVERS_PATH")) dirs = env;
    char origin[PATH_MAX] = {};
    // RTLD_DI_ORIGIN gives the directory the library was loaded from; its "dri" folder is searched
    // after those from the environment.
    if (eglMesa && dlinfo(eglMesa, RTLD_DI_ORIGIN, origin) == 0) {
        if (!dirs.empty()) dirs += ':';
        dirs += std::string(origin) + "/dri";
    }
    size_t start = 0;
    // Walks a colon-separated list: "/a:/b" gives starts 0 and 3, then 6, which is past the end.
    // Empty entries are skipped, and the first directory whose driver loads ends the search.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dlopen((dir + "/swrast_dri.so").c_str(), flags)) break;
        start = end + 1;
    }
}

// Gives an empty text instead of null, so callers can build a std::string from it directly.
const char* stringOf(unsigned name) {
    using GetString = const GLubyte*(GL_APIENTRY*)(GLenum);
    auto fn = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* s = fn ? fn(name) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

} // namespace

const std::string& GlContext::lastError() { return lastErrorText(); }

std::unique_ptr<GlContext> GlContext::createOffscreen(int width, int height) {
    Options o;
    o.mode = Mode::Offscreen;
    o.width = width;
    o.height = height;
    return create(o);
}

std::unique_ptr<GlContext> GlContext::create(const Options& options) {
    if (options.width <= 0 || options.height <= 0) {
        fail("size " + std::to_string(options.width) + "x" + std::to_string(options.height) + " is not positive");
        return nullptr;
    }
    const bool offscreen = options.mode == Mode::Offscreen;
    pinGlDrivers();

    std::unique_ptr<GlContext> c(new GlContext());
    c->mode_ = options.mode;
    // Once video runs, the driver hint has no effect, so an offscreen context can only join a
    // driver that is already offscreen. A window takes whatever driver is running.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* running = SDL_GetCurrentVideoDriver();
        if (offscreen && (!running || std::strcmp(running, "offscreen") != 0)) {
            fail(std::string("video already runs the ") + (running ? running : "?") +
                 " driver; an offscreen context needs the offscreen one");
            return nullptr;
        }
    } else if (offscreen) {
        // The override priority wins over the SDL_VIDEODRIVER environment variable. The hint is
        // reset right after the start, or a later window would be forced offscreen too.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
        fail(std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL counts video starts. Setting this only after a successful one makes the destructor's
    // quit balance exactly that start.
    c->videoInit_ = true;

    // These attributes are global to SDL and are read when the window and context are made, so
    // leftovers are dropped and all are set before either exists.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);   // destination-alpha blending needs it
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    else {
        flags |= SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    }
    c->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!c->window_) {
        fail(std::string("cannot open a GL window: ") + SDL_GetError());
        return nullptr;
    }
    c->context_ = SDL_GL_CreateContext(c->window_);
    if (!c->context_) {
        fail(std::string("no OpenGL ES 2.0 context: ") + SDL_GetError());
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(c->window_, c->context_) != 0) {
        fail(std::string("cannot make the context current: ") + SDL_GetError());
        return nullptr;
    }
    if (!offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    c->flush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));

    using GetIntegerv = void(GL_APIENTRY*)(GLenum, GLint*);
    auto getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    GLint bits = 0;
    // The 8 bits above are a request; this reads what the surface got.
    if (getIntegerv) getIntegerv(GL_STENCIL_BITS, &bits);
    c->stencilBits_ = bits;
    c->rendererName_ = stringOf(GL_RENDERER);
    std::string version = stringOf(GL_VERSION);
    // A prefix test: "OpenGL ES 3.2" passes, "4.6.0" fails, and so does the empty text of a
    // missing glGetString.
    if (version.rfind("OpenGL ES", 0) != 0) {
        fail("the context is not OpenGL ES (version \"" + version + "\")");
        return nullptr;
    }
    return c;
}

GlContext::~GlContext() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(window_, context_) == 0) return true;
    log("GlContext: cannot make the context current: %s", SDL_GetError());
    return false;
}

void GlContext::swapBuffers() {
    SDL_GL_SwapWindow(window_);
    // An offscreen surface is a pbuffer, whose swap does nothing: without a flush the
    // software driver keeps every frame's commands and buffer uploads queued.
    if (mode_ == Mode::Offscreen && flush_) flush_();
}

Size GlContext::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

uint32_t GlContext::windowId() const { return SDL_GetWindowID(window_); }

} // namespace eng
