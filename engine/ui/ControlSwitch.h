#pragma once
// A two-state switch: an on picture, an off picture and a thumb slide together inside
// the shape of a mask. A tap toggles it; a drag moves the thumb and, on release, decides
// by where the thumb is (past the middle of its travel: on). It slides into place and
// sends ValueChanged when the state changes.

#include <string>

#include "engine/actions/ActionTween.h"
#include "engine/ui/Control.h"

namespace eng {

class ClippingNode;
class Label;
class Sprite;

class ControlSwitch : public Control, public TweenDelegate {
public:
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kTapSlop = 6;              // finger travel that still counts as a tap
    static constexpr uint8_t kDisabledOpacity = 128;
    static constexpr Color3B kPressedThumbColor{166, 166, 166};

    // Null (logged) when a sprite is missing; the labels are optional. Starts on.
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel = nullptr,
                                 Label* offLabel = nullptr);
    ControlSwitch();
    ~ControlSwitch() override;

    // ValueChanged goes out only when the state really changes.
    void setOn(bool on, bool animated = false);
    bool isOn() const { return on_; }
    bool hasMoved() const { return moved_; }      // the current (or last) touch dragged

    // The slide offset of the pictures: onPosition() when on, offPosition() when off.
    float sliderX() const { return sliderX_; }
    float onPosition() const { return 0; }
    float offPosition() const;
    void setSliderX(float x);                     // clamped between the two positions

    Sprite* maskSprite() const { return mask_.get(); }
    Sprite* onSprite() const { return onSprite_; }
    Sprite* offSprite() const { return offSprite_; }
    Sprite* thumbSprite() const { return thumb_; }
    Label* onLabel() const { return onLabel_; }
    Label* offLabel() const { return offLabel_; }
    ClippingNode* face() const { return face_; }

    void setEnabled(bool on) override;
    void needsLayout() override;
    void updateTweenAction(float value, const std::string& key) override;   // key "sliderX"

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    void abortTouch() override;

private:
    bool init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel, Label* offLabel);
    void slideTo(float x, bool animated);
    void letGo();

    Retained<Sprite> mask_;       // the stencil, not a child
    ClippingNode* face_ = nullptr;
    Sprite* onSprite_ = nullptr;
    Sprite* offSprite_ = nullptr;
    Sprite* thumb_ = nullptr;
    Label* onLabel_ = nullptr;
    Label* offLabel_ = nullptr;
    float sliderX_ = 0;
    bool on_ = true;
    bool tracking_ = false;
    bool moved_ = false;
    int touchId_ = -1;
    float grabOffset_ = 0;        // touch x minus slider x at the press
    float startX_ = 0;
};

} // namespace eng
