/*
 * Turns touches and setOn calls into a stored on/off state and has a separate face node show it by
 * sliding. A press records where the finger is relative to the slider, moves drag the slider, and
 * a normal release ends in setOn, which stores the state, starts the slide and then sends the
 * event. A cancelled or aborted touch goes back to the stored state and sends nothing. The face is
 * made in initWithMaskSprite, so that must succeed before setOn or a touch can work.
 */
#include "UI/ControlSwitchAlpha.h"

#include "UI/ControlSwitchSprite.h"
#include "engine/actions/ActionTween.h"
#include "engine/input/Touch.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr int kSlideActionTag = 0x5e1d;

} // namespace

ControlSwitchAlpha* ControlSwitchAlpha::create(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off,
                                               eng::Sprite* thumb) {
    return create(mask, on, off, thumb, nullptr, nullptr);
}

ControlSwitchAlpha* ControlSwitchAlpha::create(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off,
                                               eng::Sprite* thumb, eng::Label* onLabel, eng::Label* offLabel) {
    auto* control = new ControlSwitchAlpha();
    if (!control->initWithMaskSprite(mask, on, off, thumb, onLabel, offLabel)) {
        control->release();
        return nullptr;
    }
    control->autorelease();
    return control;
}

ControlSwitchAlpha::~ControlSwitchAlpha() = default;

bool ControlSwitchAlpha::initWithMaskSprite(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off,
                                            eng::Sprite* thumb) {
    return initWithMaskSprite(mask, on, off, thumb, nullptr, nullptr);
}

bool ControlSwitchAlpha::initWithMaskSprite(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off,
                                            eng::Sprite* thumb, eng::Label* onLabel, eng::Label* offLabel) {
    ControlSwitchSprite_* face = ControlSwitchSprite_::create(mask, on, off, thumb, onLabel, offLabel);
    if (!face) return false;
    face_ = face;
    // Matches the new face, whose slider already stands at its on position, so no slide is needed
    // here.
    on_ = true;
    const eng::Size size = face->contentSize();
    face->setPosition(size.width / 2, size.height / 2);
    addChild(face);
    setAnchorIgnored(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setContentSize(size);
    setTouchEnabled(true);
    return true;
}

void ControlSwitchAlpha::slideTo(bool on, bool animated) {
    const float to = on ? face_->getOnPosition() : face_->getOffPosition();
    // Two tweens on the same key would pull the slider towards different ends, so the running one
    // is stopped first. The next starts from the slider's present x and doesn't jump.
    face_->stopActionByTag(kSlideActionTag);
    if (animated) {
        eng::ActionTween* slide =
            eng::ActionTween::create(kSlideSeconds, ControlSwitchSprite_::kSliderKey, face_->getSliderXPosition(), to);
        slide->setTag(kSlideActionTag);
        face_->runAction(slide);
    } else {
        face_->setSliderXPosition(to);
    }
}

// The event goes out even when the state stays the same, and an animated slide is still running at
// that moment.
void ControlSwitchAlpha::setOn(bool on, bool animated) {
    on_ = on;
    slideTo(on, animated);
    sendActions(eng::ControlEvent::ValueChanged);
}

void ControlSwitchAlpha::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (face_) face_->setOpacity(enabled ? 255 : kDisabledOpacity);
}

bool ControlSwitchAlpha::onTouchBegan(eng::Touch* touch) {
    if (tracking_ || !acceptsTouches() || !isTouchInside(touch)) return false;
    tracking_ = true;
    moved_ = false;
    // Keeps the grip on the thumb: pressed at 90 with the slider at -70, the offset is 160, and a
    // move to 120 puts the slider at -40.
    initialTouchX_ = locationFromTouch(touch).x - face_->getSliderXPosition();
    face_->getThumbSprite()->setColor(kPressedThumbColor);
    face_->needsLayout();
    return true;
}

void ControlSwitchAlpha::onTouchMoved(eng::Touch* touch) {
    if (!tracking_) return;
    moved_ = true;
    face_->setSliderXPosition(locationFromTouch(touch).x - initialTouchX_);
}

void ControlSwitchAlpha::letGo(bool decide, eng::Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    face_->getThumbSprite()->setColor(eng::Color3B(255, 255, 255));
    if (!decide) {
        slideTo(on_, true);   // a touch the system took back changes nothing
        return;
    }
    // A single move event makes the touch a drag. On a face 130 wide, a drag released at 65 or
    // beyond gives on, whatever the state was before.
    if (moved_) setOn(locationFromTouch(touch).x >= face_->contentSize().width / 2, true);
    else setOn(!on_, true);
}

void ControlSwitchAlpha::onTouchEnded(eng::Touch* touch) { letGo(true, touch); }

void ControlSwitchAlpha::onTouchCancelled(eng::Touch* touch) { letGo(false, touch); }

// Unlike a cancelled touch, this puts the slider back at once, without a tween.
void ControlSwitchAlpha::abortTouch() {
    if (!tracking_) return;
    tracking_ = false;
    face_->getThumbSprite()->setColor(eng::Color3B(255, 255, 255));
    slideTo(on_, false);
}
