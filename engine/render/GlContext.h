#pragma once
// An OpenGL ES 2.0 context made through SDL, with 8 stencil bits and an alpha channel:
// offscreen (the "offscreen" video driver: no display, no GPU needed; for tests, benches
// and headless screenshots) or in a window, which may be resizable.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;

namespace eng {

class GlContext {
public:
    enum class Mode { Offscreen, Window };
    struct Options {
        Mode mode = Mode::Offscreen;
        int width = 720, height = 1280;    // pixels
        std::string title = "Voidmantle";
        bool resizable = false;            // windows only
        bool vsync = true;                 // windows only
    };

    // Null when no context can be had; the reason is logged and kept in lastError().
    static std::unique_ptr<GlContext> create(const Options& options);
    static std::unique_ptr<GlContext> createOffscreen(int width, int height);
    static const std::string& lastError();

    // A renderer made on this context must be destroyed first.
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool makeCurrent();
    // Ends a frame. A window shows it; offscreen the frame stays readable until the next
    // is drawn, and the driver gets the queued work, which it would otherwise keep piling up.
    void swapBuffers();
    Size drawableSize() const;             // pixels; follows a resized window
    Mode mode() const { return mode_; }
    SDL_Window* window() const { return window_; }
    uint32_t windowId() const;
    int stencilBits() const { return stencilBits_; }
    const std::string& rendererName() const { return rendererName_; }   // as the driver says

private:
    GlContext() = default;

    Mode mode_ = Mode::Offscreen;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;              // SDL_GLContext
    void (*flush_)() = nullptr;            // glFlush, which ends an offscreen frame
    bool videoInit_ = false;
    int stencilBits_ = 0;
    std::string rendererName_;
};

} // namespace eng
