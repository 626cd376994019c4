/*
 * Picks the best drawing surface the machine allows and keeps its GL context and renderer together
 * for as long as the host draws. Opening goes downwards: a window, then an offscreen context, then
 * the null renderer, so a caller always gets an object with a renderer. Each attempt that fails
 * puts back what it took before the next one starts. The kind settled on then decides what the
 * size, scale and name queries answer. In a frame the renderer draws first, a capture reads the
 * pixels back, and presenting comes last.
 */
#include "HostSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL2/SDL.h>

#include "engine/base/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"

namespace host {

namespace {

// Room left around a fitted window for its frame and the desktop's panels.
constexpr float kScreenMarginX = 32, kScreenMarginY = 64;

} // namespace

// One scale serves both sides, so the aspect holds up to rounding. For a 720x1280 shape in
// 1888x1016 the ratios are 2.62 and 0.79375; the smaller wins and gives 571x1016 after rounding
// down.
eng::Size HostSurface::fitToScreen(eng::Size shape, eng::Size usable) {
    if (shape.width <= 0 || shape.height <= 0) return eng::Size(1, 1);
    float scale = 1;
    // A usable area with an empty side counts as unknown, and the shape keeps its own size.
    if (usable.width > 0 && usable.height > 0)
        scale = std::min({1.0f, usable.width / shape.width, usable.height / shape.height});
    return eng::Size(std::max(1.0f, std::floor(shape.width * scale)), std::max(1.0f, std::floor(shape.height * scale)));
}

std::unique_ptr<HostSurface> HostSurface::open(const Request& request) {
    std::unique_ptr<HostSurface> s(new HostSurface());
    s->requestedSize_ = request.frameSize;
    if (request.window && s->openWindow(request)) return s;
    if (s->openOffscreen(request.frameSize)) return s;
    s->kind_ = Kind::None;
    s->null_ = std::make_unique<eng::NullRenderer>();
    return s;
}

HostSurface::~HostSurface() {
    // The renderer goes while its context still exists, and the context before the video subsystem
    // it may depend on.
    gl_.reset();
    context_.reset();
    if (ownVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool HostSurface::openWindow(const Request& request) {
    // Without a desktop session SDL could still take the console's screen; that is no window.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A variable set to an empty string counts as unset. SDL_VIDEODRIVER alone is enough to go on,
    // since it names a driver outright.
    if ((!x11 || !*x11) && (!wayland || !*wayland) && (!driver || !*driver)) {
        eng::log("voidmantle: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); drawing offscreen");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        eng::log("voidmantle: no display (%s); drawing offscreen", SDL_GetError());
        return false;
    }
    // SDL counts these references, so this one has to be returned exactly once: below when no
    // window comes up, otherwise in the destructor.
    ownVideo_ = true;

    eng::Size size = request.frameSize;
    if (!request.frameSizeSet) {
        SDL_Rect usable{};
        eng::Size room;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            room = eng::Size(static_cast<float>(usable.w) - kScreenMarginX, static_cast<float>(usable.h) - kScreenMarginY);
        size = fitToScreen(request.frameSize, room);
    }

    eng::GlContext::Options o;
    o.mode = eng::GlContext::Mode::Window;
    o.width = static_cast<int>(size.width);
    o.height = static_cast<int>(size.height);
    o.resizable = true;
    o.vsync = true;
    context_ = eng::GlContext::create(o);
    // The kind changes only once both the context and its renderer exist, so code that sees Window
    // may use context_ without a null check.
    if (context_ && attachRenderer()) {
        kind_ = Kind::Window;
        return true;
    }
    eng::log("voidmantle: no window (%s); drawing offscreen", eng::GlContext::lastError().c_str());
    gl_.reset();
    context_.reset();
    // An offscreen context needs video started afresh with its own driver.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Cleared so that the destructor does not give the same reference back a second time.
    ownVideo_ = false;
    return false;
}

bool HostSurface::openOffscreen(eng::Size frameSize) {
    context_ = eng::GlContext::createOffscreen(static_cast<int>(frameSize.width), static_cast<int>(frameSize.height));
    if (context_ && attachRenderer()) {
        kind_ = Kind::Offscreen;
        return true;
    }
    eng::log("voidmantle: no OpenGL ES context (%s); running with the null renderer, nothing is drawn",
             eng::GlContext::lastError().c_str());
    gl_.reset();
    context_.reset();
    return false;
}

bool HostSurface::attachRenderer() {
    gl_ = eng::GlRenderer::create();
    return gl_ != nullptr;
}

const char* HostSurface::kindName() const {
    switch (kind_) {
    case Kind::Window: return "in a window";
    case Kind::Offscreen: return "offscreen";
    case Kind::None: break;
    }
    return "with the null renderer";
}

eng::Renderer* HostSurface::renderer() const {
    if (gl_) return gl_.get();
    return null_.get();
}

eng::Size HostSurface::frameSize() const {
    // An offscreen surface is exactly what was asked for; a window is whatever it became.
    if (kind_ == Kind::Window) return context_->drawableSize();
    return requestedSize_;
}

// A window 720 points wide with 1440 drawable pixels gives 2. Each axis is divided separately, and
// a window reporting an empty side gives 1 rather than a division by zero.
eng::Vec2 HostSurface::pixelsPerPoint() const {
    if (kind_ != Kind::Window) return eng::Vec2(1, 1);
    int w = 0, h = 0;
    SDL_GetWindowSize(context_->window(), &w, &h);
    eng::Size px = context_->drawableSize();
    if (w <= 0 || h <= 0) return eng::Vec2(1, 1);
    return eng::Vec2(px.width / static_cast<float>(w), px.height / static_cast<float>(h));
}

bool HostSurface::capture(eng::Image& out) const {
    // Into the caller's image, whose buffer is reused frame after frame.
    return gl_ && gl_->readPixels(out.rgba, out.width, out.height);
}

void HostSurface::present() {
    if (context_) context_->swapBuffers();
}

} // namespace host
