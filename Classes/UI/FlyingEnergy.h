#pragma once
// The energy icon that flies from the status bar to a start button when energy is paid.

#include "engine/base/Callback.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
class FiniteAction;
} // namespace eng

class FlyingEnergy {
public:
    static constexpr float kFlightSeconds = 1;
    static constexpr float kFadeSeconds = 0.3f;

    // Where the status bar's energy icon is on the screen; the window's centre without one.
    static eng::Vec2 statusbarIconPosition();
    // The world position of a node's anchor.
    static eng::Vec2 worldPositionOf(const eng::Node* node);
    // An energy icon on the running scene at `from` that runs `first` (may be null), then
    // flies to `to` (exponential ease-out), fades out, calls `arrived` (when set) and
    // removes itself. Null without a running scene.
    static eng::Node* launch(eng::Vec2 from, eng::FiniteAction* first, eng::Vec2 to, eng::Callback<> arrived);
};
