/*
 * Shows one build timer as a widget: the sprite itself is the background of the bar, one child is
 * the stretched progress and another is the fighter's icon. setTimer points it at a timer and
 * makes it active and opaque again, and each update re-reads the progress from that timer.
 * startFade lets go of the timer and fades widget and bar together; the callback at its end clears
 * the active flag.
 */
#include "UI/BuildSlot.h"

#include "Game/BattleAssert.h"
#include "Game/FighterBuildTimer.h"
#include "Game/FighterSlot.h"
#include "GameObject/FighterType.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Scale9Sprite.h"

namespace {
constexpr const char* kSource = "jni/../../Classes/UI/BuildSlot";
constexpr const char* kUnderImage = "img/battle_ui/plain_progress_under.png";
constexpr const char* kBarImage = "img/battle_ui/plain_progress.png";
const eng::Vec2 kBarPosition(9, 9);
constexpr float kBarHeight = 8;
const eng::Vec2 kIconPosition(29, 40);
constexpr float kIconScale = 0.6f;
} // namespace

BuildSlot* BuildSlot::create(FighterBuildTimer* timer) {
    auto* slot = new BuildSlot();
    if (!slot->initWithTimer(timer)) {
        delete slot;
        return nullptr;
    }
    slot->autorelease();
    return slot;
}

bool BuildSlot::initWithTimer(FighterBuildTimer* timer) {
    BATTLE_ASSERT(kSource, timer, "");
    if (!timer) return false;
    setTexture(eng::TextureCache::instance().addImage(kUnderImage));
    bar_ = eng::Scale9Sprite::create(kBarImage);
    bar_->setAnchorPoint(eng::Vec2(0, 0));
    bar_->setPosition(kBarPosition);
    bar_->setPreferredSize(eng::Size(0, kBarHeight));
    addChild(bar_);
    // Comes after the bar is made: setTimer ends in refreshProgress, which skips a missing bar and
    // would leave the width at 0.
    setTimer(timer);
    setAnchorPoint(eng::Vec2(0, 0));
    return true;
}

void BuildSlot::setTimer(FighterBuildTimer* timer) {
    BATTLE_ASSERT(kSource, timer, "");
    if (!timer) return;
    FighterSlot* slot = timer->getSlot();
    // The first call has no slot yet and always builds the icon. A null slot after a real one only
    // removes the old icon.
    if (!slot_ || slot != slot_) {
        removeChildByTag(kIconTag);
        // A fighter whose icon cannot be made is shown without one.
        FighterType* type = slot ? slot->getType() : nullptr;
        if (eng::Sprite* icon = type ? FighterType::genIcon(type, slot->getLevel(), true) : nullptr) {
            icon->setPosition(kIconPosition);
            icon->setScale(kIconScale);
            addChild(icon, 0, kIconTag);
        }
    }
    timer_ = timer;
    slot_ = slot;
    active_ = true;
    motionState_ = kMotionNew;
    // A widget used again may still be at opacity 0 from its last fade.
    if (opacity() != 255) setOpacity(255);
    if (bar_ && bar_->opacity() != 255) bar_->setOpacity(255);
    refreshProgress();
}

void BuildSlot::refreshProgress() {
    // A progress of 0.5 gives a bar 40 * 0.5 = 20 wide.
    if (timer_ && bar_) bar_->setPreferredSize(eng::Size(kBarWidth * timer_->getProgress(), kBarHeight));
}

void BuildSlot::update(float) { refreshProgress(); }

void BuildSlot::slipIn(eng::Vec2 point) {
    // Two slides at once would pull the widget towards different points.
    stopActionByTag(kSlideActionTag);
    eng::Action* slide = eng::EaseExponentialOut::create(eng::MoveTo::create(kSlideTime, point));
    slide->setTag(kSlideActionTag);
    runAction(slide);
    motionState_ = kMotionSliding;
    eng::log("BuildSlot Slip To: %f %f", point.x, point.y);
}

void BuildSlot::startFade() {
    // A second call would start the fade afresh and put off onFaded.
    if (motionState_ == kMotionFading) return;
    // Without a timer refreshProgress does nothing, so the bar keeps its last width while it
    // fades.
    timer_ = nullptr;
    stopActionByTag(kFadeActionTag);
    eng::Action* fade = eng::Sequence::create(
        {eng::FadeTo::create(kFadeTime, 0), eng::CallFunc::create(this, &BuildSlot::onFaded)});
    fade->setTag(kFadeActionTag);
    runAction(fade);
    if (bar_) {
        // The bar keeps the widget's pace: it stands still while the battle is paused.
        if (bar_->scheduler() != scheduler()) bar_->setScheduler(scheduler());
        bar_->runAction(eng::FadeTo::create(kFadeTime, 0));
    }
    motionState_ = kMotionFading;
}

void BuildSlot::onFaded() { active_ = false; }
