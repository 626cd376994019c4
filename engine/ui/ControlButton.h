#pragma once
// A push button: a scale-9 background per state (normal, highlighted, disabled,
// selected), an optional title label with a text and colour per state, and the touch
// events of a press: down; drag inside, outside, enter and exit; up inside or outside;
// cancel. With zoom on touch down (the default) it grows a little while pressed.

#include <map>
#include <string>

#include "engine/ui/Control.h"

namespace eng {

class Label;
class Scale9Sprite;

class ControlButton : public Control {
public:
    static constexpr float kZoomFactor = 1.1f;
    static constexpr float kDefaultMargin = 12;

    // Null (logged) when the background is null.
    static ControlButton* create(Scale9Sprite* background);
    // A title over a background; the background may be null for a bare title.
    static ControlButton* create(Label* title, Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    ControlButton();
    ~ControlButton() override;

    // A state without its own background shows the normal one. Null removes one.
    void setBackgroundForState(Scale9Sprite* background, ControlState state);
    Scale9Sprite* backgroundForState(ControlState state) const;
    Scale9Sprite* currentBackground() const { return shownBackground_; }

    // The title needs a label: a button made without one gets one on the first title.
    void setTitleForState(const std::string& title, ControlState state);
    std::string titleForState(ControlState state) const;     // the normal one when unset
    void setTitleColorForState(Color3B color, ControlState state);
    Color3B titleColorForState(ControlState state) const;
    void setTitleLabel(Label* label);
    Label* titleLabel() const { return title_; }

    // The size the button takes; Size() lets the background and title decide.
    void setPreferredSize(Size size);
    Size preferredSize() const { return preferred_; }
    // Room around the title when the title decides the size.
    void setMargins(float horizontal, float vertical);
    void setZoomOnTouchDown(bool on) { zoomOnTouchDown_ = on; }
    bool zoomsOnTouchDown() const { return zoomOnTouchDown_; }
    bool isPushed() const { return pushed_; }

    void setHighlighted(bool on) override;
    void needsLayout() override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    void abortTouch() override;

private:
    void zoom(bool in);

    std::map<ControlState, Retained<Scale9Sprite>> backgrounds_;
    Scale9Sprite* shownBackground_ = nullptr;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color3B> titleColors_;
    Label* title_ = nullptr;        // a child
    Size preferred_;
    float marginH_ = kDefaultMargin, marginV_ = kDefaultMargin;
    bool zoomOnTouchDown_ = true;
    bool pushed_ = false;
    int touchId_ = -1;
    float restScaleX_ = 1, restScaleY_ = 1;
    bool layingOut_ = false;
};

} // namespace eng
