#pragma once
// Turns the desktop window's events into what a phone would report: a mouse button is
// the one finger, Escape and Backspace are the back key, the arrow keys tilt the phone.
// Touches go to the engine's input queue in design points; what concerns the host
// itself (quit, resize, minimise) is handed back.

#include <SDL2/SDL_events.h>

#include "engine/base/Geometry.h"
#include "engine/input/InputEvent.h"

namespace host {

class WindowInput {
public:
    enum class Request { None, Quit, Resized, Minimized, Restored };

    // How much the arrow keys tilt, in g along each axis; gravity stays 1 g.
    static constexpr float kTilt = 0.5f;

    // Drawable pixels per window point on each axis: above 1 on a high-DPI screen,
    // where mouse positions come in points but the director's frame is in pixels.
    void setPixelsPerPoint(eng::Vec2 scale) { pixelsPerPoint_ = scale; }

    Request handle(const SDL_Event& e);
    // Once per frame, after the events: while an arrow is held the phone reports its
    // tilt every frame, as a sensor would; releasing the last one reports it level once.
    void postTilt();

    bool touching() const { return touchButton_ != 0; }

private:
    eng::Vec2 toDesign(int x, int y) const;
    void postTouch(eng::InputEvent::Kind kind, eng::Vec2 point);
    void cancelTouch();

    eng::Vec2 pixelsPerPoint_{1, 1};
    int touchButton_ = 0;           // the button holding the finger down, 0 when up
    eng::Vec2 lastPoint_;           // design points, for a cancel
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool tilted_ = false;           // the last reported tilt was not level
};

} // namespace host
