#pragma once
// Raw input as the host reports it. The host (any thread) posts events; the director
// delivers them on the main thread at the start of each frame.

#include <mutex>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, BackKey, Tilt };
    Kind kind = Kind::TouchBegan;
    int touchId = 0;
    Vec2 point;                  // design points, y up
    float tiltX = 0, tiltY = 0, tiltZ = 0;
};

class InputQueue {
public:
    static InputQueue& instance();
    void post(const InputEvent& e);
    std::vector<InputEvent> take();
    void clear();

private:
    std::mutex mutex_;
    std::vector<InputEvent> events_;
};

// Routes one event to the touch, back-key or tilt dispatcher (main thread).
void deliverInput(const InputEvent& e);

} // namespace eng
