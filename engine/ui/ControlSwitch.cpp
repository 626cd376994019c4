/*
 * Builds a two-state switch whose look follows from one number, sliderX_: needsLayout places the
 * pictures, labels and thumb from it. setSliderX clamps and stores that number and lays out again;
 * drags call it directly, and the animated slide reaches it through updateTweenAction. setOn
 * records the state, moves the slider and sends ValueChanged if the state differs. A touch starts
 * in onTouchBegan and finishes in onTouchEnded, which picks a state, or in a cancel or abort,
 * which restores the one on_ holds.
 */
#include "engine/ui/ControlSwitch.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/draw/ClippingNode.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace eng {

namespace {

constexpr int kSlideActionTag = 0x5731;
const char* const kSliderKey = "sliderX";
// The mask's transparent corners must not count as inside the face.
constexpr float kMaskAlphaThreshold = 0.1f;

} // namespace

ControlSwitch::ControlSwitch() = default;
ControlSwitch::~ControlSwitch() = default;

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                     Label* offLabel) {
    auto* s = new ControlSwitch();
    if (!s->init(mask, on, off, thumb, onLabel, offLabel)) {
        s->Object::release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool ControlSwitch::init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel, Label* offLabel) {
    bool ok = true;
    auto require = [&ok](const Node* n, const char* message) {
        if (n) return;
        ENG_ASSERT(false, message);
        ok = false;
    };
    require(mask, "ControlSwitch: the mask sprite must not be null");
    require(on, "ControlSwitch: the on sprite must not be null");
    require(off, "ControlSwitch: the off sprite must not be null");
    require(thumb, "ControlSwitch: the thumb sprite must not be null");
    if (!ok) return false;

    mask_ = mask;
    onSprite_ = on;
    offSprite_ = off;
    thumb_ = thumb;
    onLabel_ = onLabel;
    offLabel_ = offLabel;

    face_ = ClippingNode::create(mask);
    face_->setAlphaThreshold(kMaskAlphaThreshold);
    face_->setContentSize(mask->contentSize());
    face_->setCascadeOpacity(true);
    for (Node* n : {static_cast<Node*>(on), static_cast<Node*>(off), static_cast<Node*>(onLabel),
                    static_cast<Node*>(offLabel)})
        if (n) face_->addChild(n);
    face_->addChild(thumb, 1);   // over the pictures and labels
    addChild(face_);

    // Opacity has to cascade here and on face_ as well, or the dimming in setEnabled would stop
    // short of the pictures, labels and thumb.
    setCascadeOpacity(true);
    setContentSize(mask->contentSize());
    sliderX_ = onPosition();
    needsLayout();
    return true;
}

// With an on picture 100 wide and a thumb 40 wide this gives 20 - 100 = -80, which puts the
// thumb's centre at x = 20. The cap at 0 keeps the result from passing onPosition(), as the clamp
// in setSliderX needs its low bound no higher than its high one.
float ControlSwitch::offPosition() const {
    if (!thumb_ || !onSprite_) return 0;
    // The thumb's centre sits at the left edge of the face.
    return std::min(0.0f, thumb_->contentSize().width * 0.5f - onSprite_->contentSize().width);
}

void ControlSwitch::setSliderX(float x) {
    sliderX_ = std::clamp(x, offPosition(), onPosition());
    needsLayout();
}

// At offset 0 the on picture starts at the left edge and the thumb is centred on the seam between
// the two pictures. The offset shifts everything but the mask, so the seam stays under the thumb.
void ControlSwitch::needsLayout() {
    if (!face_) return;
    Size face = mask_->contentSize();
    Size on = onSprite_->contentSize();
    Size off = offSprite_->contentSize();
    float thumbW = thumb_->contentSize().width;
    float s = sliderX_;
    mask_->setAnchorPoint(Vec2(0.5f, 0.5f));
    mask_->setPosition(face.width * 0.5f, face.height * 0.5f);
    onSprite_->setAnchorPoint(Vec2(0.5f, 0.5f));
    onSprite_->setPosition(on.width * 0.5f + s, face.height * 0.5f);
    offSprite_->setAnchorPoint(Vec2(0.5f, 0.5f));
    offSprite_->setPosition(on.width + off.width * 0.5f + s, face.height * 0.5f);
    thumb_->setAnchorPoint(Vec2(0.5f, 0.5f));
    thumb_->setPosition(on.width + s, face.height * 0.5f);
    // Each label sits in the middle of the part of its picture the thumb leaves showing.
    if (onLabel_) {
        onLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
        onLabel_->setPosition(onSprite_->position().x - thumbW / 6, face.height * 0.5f);
    }
    if (offLabel_) {
        offLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
        offLabel_->setPosition(offSprite_->position().x + thumbW / 6, face.height * 0.5f);
    }
}

// A slide already under way is stopped first, or two tweens would both write sliderX_. The new one
// starts from the current offset, so a reversal halfway does not jump.
void ControlSwitch::slideTo(float x, bool animated) {
    stopActionByTag(kSlideActionTag);
    if (!animated || std::fabs(x - sliderX_) < 1e-3f) {
        setSliderX(x);
        return;
    }
    auto* tween = ActionTween::create(kSlideSeconds, kSliderKey, sliderX_, x);
    tween->setTag(kSlideActionTag);
    runAction(tween);
}

// The slide runs even when the state is unchanged, because a drag may have left the thumb between
// the ends. on_ is set before the event goes out, so a handler that reads isOn() gets the new
// state, though an animated thumb may still be on its way.
void ControlSwitch::setOn(bool on, bool animated) {
    bool changed = on != on_;
    on_ = on;
    slideTo(on ? onPosition() : offPosition(), animated);
    if (changed) sendActions(ControlEvent::ValueChanged);
}

void ControlSwitch::updateTweenAction(float value, const std::string& key) {
    if (key == kSliderKey) setSliderX(value);
}

void ControlSwitch::setEnabled(bool on) {
    Control::setEnabled(on);
    setOpacity(on ? 255 : kDisabledOpacity);
}

bool ControlSwitch::onTouchBegan(Touch* touch) {
    if (tracking_ || !face_ || !acceptsTouches() || !isTouchInside(touch)) return false;
    stopActionByTag(kSlideActionTag);
    tracking_ = true;
    moved_ = false;
    touchId_ = touch->id();
    float x = locationFromTouch(touch).x;
    startX_ = x;
    // Keeps the thumb from jumping to the finger: a press at x = 70 with the slider at -80 stores
    // 150, and a move to 90 then gives -60.
    grabOffset_ = x - sliderX_;
    thumb_->setColor(kPressedThumbColor);
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->id() != touchId_) return;
    float x = locationFromTouch(touch).x;
    // Once set, this holds for the rest of the touch, so a finger that wanders off and returns to
    // its start is still a drag.
    if (std::fabs(x - startX_) > kTapSlop) moved_ = true;
    setSliderX(x - grabOffset_);
}

void ControlSwitch::letGo() {
    tracking_ = false;
    touchId_ = -1;
    thumb_->setColor(Color3B(255, 255, 255));
}

void ControlSwitch::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->id() != touchId_) return;
    letGo();
    if (!moved_) {
        setOn(!on_, true);
        return;
    }
    // With ends at 0 and -80 the middle is -40: a release at -30 turns the switch on, one at -50
    // turns it off.
    float middle = (onPosition() + offPosition()) * 0.5f;
    setOn(sliderX_ >= middle, true);
}

void ControlSwitch::onTouchCancelled(Touch* touch) {
    if (!tracking_ || touch->id() != touchId_) return;
    letGo();
    // No decision: the thumb goes back to where the state says.
    slideTo(on_ ? onPosition() : offPosition(), true);
}

// Unlike a cancel, this puts the thumb back at once, with no tween left running.
void ControlSwitch::abortTouch() {
    if (!tracking_) return;
    letGo();
    slideTo(on_ ? onPosition() : offPosition(), false);
}

} // namespace eng
