/*
 * Translates SDL events into the engine's input events, keeping just enough state to pass a mouse
 * and keyboard off as a phone. Mouse positions are scaled to pixels and mapped to design points
 * before they are queued, while text goes straight to the engine's text field. Arrow keys only set
 * flags as events arrive; the tilt they add up to is posted separately once per frame. Window
 * changes come back to the caller as a request, and those that take the window away also cancel a
 * touch in progress.
 */
#include "WindowInput.h"

#include <cmath>

#include "engine/app/Director.h"
#include "engine/ui/TextField.h"

using eng::InputEvent;

namespace host {

// At a scale of 2 the mouse position (100, 50) becomes pixel (200, 100), which the director then
// maps to design points.
eng::Vec2 WindowInput::toDesign(int x, int y) const {
    eng::Vec2 pixels(static_cast<float>(x) * pixelsPerPoint_.x, static_cast<float>(y) * pixelsPerPoint_.y);
    return eng::Director::instance().frameToDesign(pixels);
}

// Touches posted from here share id 0, so the engine sees one finger whichever mouse button is
// used. The point is kept because a later cancel comes with no position of its own.
void WindowInput::postTouch(InputEvent::Kind kind, eng::Vec2 point) {
    InputEvent e;
    e.kind = kind;
    e.touchId = 0;
    e.point = point;
    lastPoint_ = point;
    eng::InputQueue::instance().post(e);
}

// Forgetting the button also makes its later release count for nothing, so a cancelled touch is
// not ended as well.
void WindowInput::cancelTouch() {
    if (!touchButton_) return;
    touchButton_ = 0;
    postTouch(InputEvent::Kind::TouchCancelled, lastPoint_);
}

WindowInput::Request WindowInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        return Request::Quit;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            return Request::Quit;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return Request::Resized;
        case SDL_WINDOWEVENT_MINIMIZED:
            cancelTouch();
            return Request::Minimized;
        case SDL_WINDOWEVENT_RESTORED:
            return Request::Restored;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // The release would go to another window; a phone cancels a touch it loses.
            cancelTouch();
            // Dropping the held arrows stops the tilt while another window has the keyboard; the
            // next postTilt() reports level once.
            left_ = right_ = up_ = down_ = false;
            return Request::None;
        default:
            return Request::None;
        }
    case SDL_MOUSEBUTTONDOWN:
        // One finger: further buttons while it is down change nothing.
        if (touchButton_) return Request::None;
        // SDL numbers its buttons from 1, which leaves 0 free to mean that no finger is down.
        touchButton_ = e.button.button;
        postTouch(InputEvent::Kind::TouchBegan, toDesign(e.button.x, e.button.y));
        return Request::None;
    case SDL_MOUSEMOTION:
        if (touchButton_) postTouch(InputEvent::Kind::TouchMoved, toDesign(e.motion.x, e.motion.y));
        return Request::None;
    case SDL_MOUSEBUTTONUP:
        // Only the button that began the touch ends it. With left held, pressing and releasing
        // right leaves the finger down.
        if (!touchButton_ || e.button.button != touchButton_) return Request::None;
        touchButton_ = 0;
        postTouch(InputEvent::Kind::TouchEnded, toDesign(e.button.x, e.button.y));
        return Request::None;
    case SDL_TEXTINPUT:
        eng::TextField::hostInsertText(e.text.text);
        return Request::None;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        // While a text field holds the keyboard, Backspace and Return edit it.
        if (eng::TextField::attachedField()) {
            SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                // The release is swallowed along with the press, but only the press edits. Other
                // keys fall through, so Escape still goes back and the arrows still tilt during
                // text entry.
                if (down) {
                    if (key == SDLK_BACKSPACE) eng::TextField::hostDeleteBackward();
                    else eng::TextField::hostInsertText("\n");
                }
                return Request::None;
            }
        }
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            // A held key repeats on the desktop; a phone's back key does not.
            if (down && !e.key.repeat) {
                InputEvent back;
                back.kind = InputEvent::Kind::BackKey;
                eng::InputQueue::instance().post(back);
            }
            break;
        case SDLK_LEFT: left_ = down; break;
        case SDLK_RIGHT: right_ = down; break;
        case SDLK_UP: up_ = down; break;
        case SDLK_DOWN: down_ = down; break;
        default: break;
        }
        return Request::None;
    }
    default:
        return Request::None;
    }
}

void WindowInput::postTilt() {
    // Opposite arrows cancel out: left and right together give 0.5 - 0.5 = 0. Right alone gives z
    // = -0.866, right and up together -0.707. The root below needs 2 * kTilt * kTilt to stay at or
    // under 1, so kTilt cannot go past about 0.707.
    float x = (right_ ? kTilt : 0.0f) - (left_ ? kTilt : 0.0f);
    float y = (up_ ? kTilt : 0.0f) - (down_ ? kTilt : 0.0f);
    bool tilted = x != 0 || y != 0;
    // Level is reported only when the last report was tilted, so an idle keyboard posts nothing.
    if (!tilted && !tilted_) return;
    tilted_ = tilted;
    InputEvent e;
    e.kind = InputEvent::Kind::Tilt;
    e.tiltX = x;
    e.tiltY = y;
    // Face up, gravity pulls along -z; what tilting takes from z goes to x and y.
    e.tiltZ = -std::sqrt(1.0f - x * x - y * y);
    eng::InputQueue::instance().post(e);
}

} // namespace host
