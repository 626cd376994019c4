#pragma once
// The moving face of ControlSwitchAlpha: the on picture, the off picture, their labels
// and the thumb side by side, slid by the slider x and cut to the mask picture's shape
// by a ClippingNodeAlpha (threshold 0.1), so no special shader is needed.

#include <string>

#include "engine/actions/ActionTween.h"
#include "engine/base/Object.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"

class ClippingNodeAlpha;

class ControlSwitchSprite_ : public eng::Sprite, public eng::TweenDelegate {
public:
    static constexpr float kMaskAlphaThreshold = 0.1f;
    static constexpr int kPartsZ = 200;
    static constexpr const char* kSliderKey = "sliderXPosition";

    // Null, with an assertion line, when a picture is missing; the labels are optional.
    static ControlSwitchSprite_* create(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off, eng::Sprite* thumb,
                                        eng::Label* onLabel, eng::Label* offLabel);
    ~ControlSwitchSprite_() override;
    virtual bool initWithMaskSprite(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off, eng::Sprite* thumb,
                                    eng::Label* onLabel, eng::Label* offLabel);

    // The tween key "sliderXPosition" drives the slider.
    void updateTweenAction(float value, const std::string& key) override;

    virtual float getOnPosition() const { return onPosition_; }
    virtual void setOnPosition(float x) { onPosition_ = x; }
    virtual float getOffPosition() const { return offPosition_; }
    virtual void setOffPosition(float x) { offPosition_ = x; }
    virtual eng::Texture* getMaskTexture() const { return maskTexture_.get(); }
    virtual void setMaskTexture(eng::Texture* texture);
    virtual int getTextureLocation() const { return textureLocation_; }
    virtual void setTextureLocation(int location) { textureLocation_ = location; }
    virtual int getMaskLocation() const { return maskLocation_; }
    virtual void setMaskLocation(int location) { maskLocation_ = location; }
    virtual eng::Sprite* getOnSprite() const { return onSprite_.get(); }
    virtual void setOnSprite(eng::Sprite* sprite) { onSprite_ = sprite; }
    virtual eng::Sprite* getOffSprite() const { return offSprite_.get(); }
    virtual void setOffSprite(eng::Sprite* sprite) { offSprite_ = sprite; }
    virtual eng::Sprite* getThumbSprite() const { return thumbSprite_.get(); }
    virtual void setThumbSprite(eng::Sprite* sprite) { thumbSprite_ = sprite; }
    virtual eng::Label* getOnLabel() const { return onLabel_.get(); }
    virtual void setOnLabel(eng::Label* label) { onLabel_ = label; }
    virtual eng::Label* getOffLabel() const { return offLabel_.get(); }
    virtual void setOffLabel(eng::Label* label) { offLabel_ = label; }

    // Clamped between the off and the on position.
    void setSliderXPosition(float x);
    float getSliderXPosition() const { return sliderX_; }
    void needsLayout();
    float onSideWidth() const;
    float offSideWidth() const;

    ClippingNodeAlpha* getClipper() const { return clipper_; }
    eng::Sprite* getStencilSprite() const { return stencil_.get(); }

private:
    float onPosition_ = 0;
    float offPosition_ = 0;
    float sliderX_ = 0;
    eng::Retained<eng::Texture> maskTexture_;
    eng::Retained<eng::Sprite> onSprite_;
    eng::Retained<eng::Sprite> offSprite_;
    eng::Retained<eng::Sprite> thumbSprite_;
    eng::Retained<eng::Label> onLabel_;
    eng::Retained<eng::Label> offLabel_;
    eng::Retained<eng::Sprite> stencil_;
    int textureLocation_ = 0;
    int maskLocation_ = 0;
    ClippingNodeAlpha* clipper_ = nullptr;   // a child
};
