#pragma once
// An on/off slide switch whose face is cut to a mask picture's shape by the game's own
// clipping node. A tap toggles it; a drag moves the thumb and, on release, decides by
// where the finger is (right half: on). Every setOn sends ValueChanged.

#include "engine/base/Object.h"
#include "engine/ui/Control.h"

namespace eng {
class Label;
class Sprite;
} // namespace eng

class ControlSwitchSprite_;

class ControlSwitchAlpha : public eng::Control {
public:
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr eng::Color3B kPressedThumbColor{166, 166, 166};
    static constexpr uint8_t kDisabledOpacity = 128;

    // Null, with an assertion line, when a picture is missing. Starts on.
    static ControlSwitchAlpha* create(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off, eng::Sprite* thumb);
    static ControlSwitchAlpha* create(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off, eng::Sprite* thumb,
                                      eng::Label* onLabel, eng::Label* offLabel);
    ~ControlSwitchAlpha() override;
    bool initWithMaskSprite(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off, eng::Sprite* thumb);
    bool initWithMaskSprite(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off, eng::Sprite* thumb,
                            eng::Label* onLabel, eng::Label* offLabel);

    void setOn(bool on) { setOn(on, false); }
    void setOn(bool on, bool animated);
    bool isOn() const { return on_; }
    bool hasMoved() const { return moved_; }
    ControlSwitchSprite_* getSwitchSprite() const { return face_.get(); }

    void setEnabled(bool enabled) override;

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;

protected:
    void abortTouch() override;

private:
    void slideTo(bool on, bool animated);
    void letGo(bool decide, eng::Touch* touch);

    eng::Retained<ControlSwitchSprite_> face_;
    float initialTouchX_ = 0;   // touch x minus slider x at the press
    bool moved_ = false;
    bool on_ = true;
    bool tracking_ = false;
};
