#pragma once
// Where the host draws: a desktop window, an offscreen GL surface, or nothing at all
// (the null renderer) when no GL context can be had. It owns the context and the
// renderer made on it, and reads frames back for screenshots.

#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/ImageIo.h"

namespace eng {
class GlContext;
class GlRenderer;
class NullRenderer;
class Renderer;
}

namespace host {

class HostSurface {
public:
    enum class Kind { Window, Offscreen, None };

    struct Request {
        bool window = true;            // false: offscreen straight away
        eng::Size frameSize{720, 1280};
        bool frameSizeSet = false;     // a window takes it as is, instead of fitting its shape
    };

    // The window when asked for and a display allows it, else offscreen, else none.
    // Each step down logs one line saying why.
    static std::unique_ptr<HostSurface> open(const Request& request);
    ~HostSurface();
    HostSurface(const HostSurface&) = delete;
    HostSurface& operator=(const HostSurface&) = delete;

    // The largest size of `shape`'s aspect that fits `usable` (both in window points),
    // never larger than `shape` itself, and never below one point a side.
    static eng::Size fitToScreen(eng::Size shape, eng::Size usable);

    Kind kind() const { return kind_; }
    const char* kindName() const;
    eng::Renderer* renderer() const;
    eng::Size frameSize() const;            // drawable pixels
    eng::Vec2 pixelsPerPoint() const;       // window pixels per point; 1 off a window
    bool canCapture() const { return kind_ != Kind::None; }

    // The frame last drawn, top row first. A window's is there only until present();
    // offscreen it stays until the next frame is drawn (see keepsFrameAfterPresent).
    bool capture(eng::Image& out) const;
    bool keepsFrameAfterPresent() const { return kind_ == Kind::Offscreen; }
    void present();                          // ends the frame: a window shows it

private:
    HostSurface() = default;
    bool openWindow(const Request& request);
    bool openOffscreen(eng::Size frameSize);
    bool attachRenderer();

    Kind kind_ = Kind::None;
    bool ownVideo_ = false;                 // the video subsystem reference taken to size the window
    eng::Size requestedSize_;
    std::unique_ptr<eng::GlContext> context_;
    std::unique_ptr<eng::GlRenderer> gl_;   // destroyed before the context
    std::unique_ptr<eng::NullRenderer> null_;
};

} // namespace host
