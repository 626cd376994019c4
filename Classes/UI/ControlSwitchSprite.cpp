/*
 * Lays the pictures and labels out as one strip and shifts the strip by a single slider x behind a
 * stencil that stays in place. initWithMaskSprite works out the two end positions and builds the
 * clipper. After that a drag or a tween step goes through setSliderXPosition, which clamps the
 * value and has needsLayout place the parts anew. Positions are computed from the slider and the
 * picture sizes, not from earlier positions, so repeated moves add up no error.
 */
#include "UI/ControlSwitchSprite.h"

#include <algorithm>

#include "UI/ClippingNodeAlpha.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"

ControlSwitchSprite_* ControlSwitchSprite_::create(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off,
                                                   eng::Sprite* thumb, eng::Label* onLabel, eng::Label* offLabel) {
    auto* face = new ControlSwitchSprite_();
    if (!face->initWithMaskSprite(mask, on, off, thumb, onLabel, offLabel)) {
        face->release();
        return nullptr;
    }
    face->autorelease();
    return face;
}

ControlSwitchSprite_::~ControlSwitchSprite_() = default;

bool ControlSwitchSprite_::initWithMaskSprite(eng::Sprite* mask, eng::Sprite* on, eng::Sprite* off,
                                              eng::Sprite* thumb, eng::Label* onLabel, eng::Label* offLabel) {
    ENG_ASSERT(mask != nullptr, "Mask must not be nil.");
    ENG_ASSERT(on != nullptr, "onSprite must not be nil.");
    ENG_ASSERT(off != nullptr, "offSprite must not be nil.");
    ENG_ASSERT(thumb != nullptr, "thumbSprite must not be nil.");
    // A missing picture has to end in a null from create, so init still returns false after the
    // assertions. A mask without a texture fails here too.
    if (!mask || !on || !off || !thumb || !mask->texture()) return false;

    setTexture(mask->texture());
    setMaskTexture(mask->texture());
    setOnSprite(on);
    setOffSprite(off);
    setThumbSprite(thumb);
    setOnLabel(onLabel);
    setOffLabel(offLabel);
    onPosition_ = 0;
    // Puts the thumb's left edge at 0 when off. With an on picture 100 wide and a thumb 60 wide
    // this is -70, so the thumb's centre, at on width plus slider, is at 100 when on and at 30
    // when off.
    offPosition_ = thumb->contentSize().width / 2 - on->contentSize().width;
    sliderX_ = onPosition_;

    stencil_ = eng::Sprite::createWithTexture(mask->texture());
    clipper_ = ClippingNodeAlpha::create(stencil_.get());
    if (!clipper_) return false;
    clipper_->setAlphaThreshold(kMaskAlphaThreshold);
    clipper_->setCascadeOpacity(true);
    clipper_->addChild(on, kPartsZ);
    clipper_->addChild(off, kPartsZ);
    if (onLabel) clipper_->addChild(onLabel, kPartsZ);
    if (offLabel) clipper_->addChild(offLabel, kPartsZ);
    clipper_->addChild(thumb, kPartsZ);
    addChild(clipper_, kPartsZ);
    setCascadeOpacity(true);   // dimming the face dims every part
    // The face shows the mask picture the same way up as the stencil cut from it, so their edges meet.
    setContentSize(maskTexture_->contentSize());
    needsLayout();
    return true;
}

// Stores the texture only; the stencil and the content size keep what init gave them.
void ControlSwitchSprite_::setMaskTexture(eng::Texture* texture) { maskTexture_ = texture; }

void ControlSwitchSprite_::updateTweenAction(float value, const std::string& key) {
    if (key == kSliderKey) setSliderXPosition(value);
}

void ControlSwitchSprite_::setSliderXPosition(float x) {
    // std::clamp needs its lower bound first, and the setters or a very wide thumb can put the off
    // position above the on position, hence the min and max.
    sliderX_ = std::clamp(x, std::min(offPosition_, onPosition_), std::max(offPosition_, onPosition_));
    needsLayout();
}

void ControlSwitchSprite_::needsLayout() {
    if (!onSprite_ || !offSprite_ || !thumbSprite_ || !maskTexture_) return;
    const float s = sliderX_;
    const eng::Size onSize = onSprite_->contentSize();
    const eng::Size offSize = offSprite_->contentSize();
    const eng::Size thumbSize = thumbSprite_->contentSize();
    const eng::Size maskSize = maskTexture_->contentSize();
    onSprite_->setPosition(onSize.width / 2 + s, onSize.height / 2);
    offSprite_->setPosition(onSize.width + offSize.width / 2 + s, offSize.height / 2);
    thumbSprite_->setPosition(onSize.width + s, maskSize.height / 2);
    if (stencil_) stencil_->setPosition(maskSize.width / 2, maskSize.height / 2);
    // Each label is moved a sixth of the thumb's width away from the thumb, which covers the inner
    // ends of both pictures: 10 to the left for a thumb 60 wide, and 10 to the right for the off
    // label.
    if (onLabel_) onLabel_->setPosition(onSprite_->position().x - thumbSize.width / 6, onSize.height / 2);
    if (offLabel_) offLabel_->setPosition(offSprite_->position().x + thumbSize.width / 6, offSize.height / 2);
}

float ControlSwitchSprite_::onSideWidth() const { return onSprite_ ? onSprite_->contentSize().width : 0; }

float ControlSwitchSprite_::offSideWidth() const { return offSprite_ ? offSprite_->contentSize().width : 0; }
