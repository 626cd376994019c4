/*
 * Hands one event to the dispatcher for its kind at once, passing only the fields that kind uses:
 * id and point for touches, three axes for tilt.
 */
#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/InputEvent.h"
#include "engine/input/TiltDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace eng {

void deliverInput(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::TouchBegan: TouchDispatcher::instance().handleBegan(e.touchId, e.point); break;
    case InputEvent::Kind::TouchMoved: TouchDispatcher::instance().handleMoved(e.touchId, e.point); break;
    case InputEvent::Kind::TouchEnded: TouchDispatcher::instance().handleEnded(e.touchId, e.point); break;
    case InputEvent::Kind::TouchCancelled: TouchDispatcher::instance().handleCancelled(e.touchId, e.point); break;
    // The result is ignored, so a back press with no enabled handler does nothing.
    case InputEvent::Kind::BackKey: BackKeyDispatcher::instance().handleBackKey(); break;
    case InputEvent::Kind::Tilt: TiltDispatcher::instance().handleTilt(e.tiltX, e.tiltY, e.tiltZ); break;
    }
}

} // namespace eng
