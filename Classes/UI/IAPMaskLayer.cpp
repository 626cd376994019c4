/*
 * Builds the black, translucent mask and ties its stay on screen to the pending purchase. init
 * sets the look and the swallowing touch handler, onEnter starts observing PendingPurchase and
 * adds the text, and onExit ends the observing. The end of a purchase arrives in purchaseEnded,
 * which takes the mask out of its parent.
 */
#include "UI/IAPMaskLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"

namespace {

constexpr uint8_t kOpacity = 175;
constexpr float kFontSize = 44;
constexpr float kJumpHeight = 6;
constexpr unsigned kJumps = 2;
constexpr float kJumpSeconds = 0.6f;
constexpr float kPauseSeconds = 1;

IAPMaskLayer* gMask = nullptr;

} // namespace

IAPMaskLayer* IAPMaskLayer::initLayer() {
    auto* mask = new IAPMaskLayer();
    if (!mask->init()) {
        mask->release();
        return nullptr;
    }
    mask->autorelease();
    gMask = mask;
    return mask;
}

IAPMaskLayer* IAPMaskLayer::getInstance() { return gMask; }

void IAPMaskLayer::destroyInstance() {
    if (gMask && gMask->parent()) gMask->removeFromParent();
}

bool IAPMaskLayer::init() {
    setColor(eng::Color3B(0, 0, 0));
    setOpacity(kOpacity);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void IAPMaskLayer::onEnter() {
    eng::ColorLayer::onEnter();
    gMask = this;
    // The back key must not end the wait: the host's answer does.
    setBackKeyEnabled(true);
    PendingPurchase::instance().addObserver(this);
    // A mask that enters again still has its text, so it is not added and animated twice.
    if (getChildByTag(kWaitingTag)) return;
    const eng::Size win = eng::Director::instance().winSize();
    eng::Label* waiting = eng::Label::create("Waiting...", "Arial-BoldMT", kFontSize);
    waiting->setPosition(win.width / 2, win.height / 2);
    addChild(waiting, kWaitingZ, kWaitingTag);
    // One round takes 1.6 s: two hops of 6 units in 0.6 s, landing where they began because the
    // offset is 0, then 1 s of rest.
    waiting->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::JumpBy::create(kJumpSeconds, eng::Vec2(0, 0), kJumpHeight, kJumps),
        eng::DelayTime::create(kPauseSeconds),
    })));
}

void IAPMaskLayer::onExit() {
    PendingPurchase::instance().removeObserver(this);
    setBackKeyEnabled(false);
    // Only the remembered mask clears the pointer, so a newer one stays registered.
    if (gMask == this) gMask = nullptr;
    eng::ColorLayer::onExit();
}

bool IAPMaskLayer::onTouchBegan(eng::Touch*) { return true; }

void IAPMaskLayer::onBackKey() { eng::log("IAPMaskLayer: waiting for the purchase; the back key does nothing"); }

void IAPMaskLayer::purchaseEnded(int, bool) {
    // Removal may drop the last reference, so this one keeps the mask alive until the call
    // returns.
    eng::Retained<IAPMaskLayer> keep(this);
    removeFromParent();
}
