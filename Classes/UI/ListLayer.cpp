/*
 * Moves a row of items sideways under the finger, lets it coast after a swipe and glides it until
 * one item rests in place, then reports that item to the owner's callback. The row is a container
 * whose x is 0 for the first item and one spacing less for each item after it. A touch pauses
 * update and the release resumes it; update slows the row and hands over to startGlide, whose
 * action ends in moveToCenterFinished, which pauses update again. gliding_ tells update whether an
 * action or velocity_ is moving the row.
 */
#include "UI/ListLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"

namespace {

ListLayer* gInstance = nullptr;

// A swipe shorter than this, or slower, leaves the velocity as it was.
constexpr float kMinFlingDistance = 24;
constexpr long kMaxFlingTime = 899;       // in units of kClockUnit ticks
constexpr long kClockUnit = 200;
constexpr float kFlingGain = 100 * 0.22f;
constexpr float kStopVelocity = 20;       // slower than this, the row glides into place
constexpr float kFriction = 0.92f;        // per frame
// Scale = (kScaleReach - distance from the centre, at most kScaleFar) x factor.
constexpr float kScaleReach = 780;
constexpr float kScaleFar = 680;
constexpr float kGlideSecondsPerUnit = 0.0036f;
constexpr float kGlideMinSeconds = 0.12f, kGlideMaxSeconds = 0.25f;
constexpr float kMoveSecondsPerUnit = 0.0004f;
constexpr float kMoveMinSeconds = 0.14f;
constexpr float kSlowExtraSeconds = 0.2f;

} // namespace

ListLayer* ListLayer::initLayer(const std::vector<eng::Node*>& items, eng::Vec2 first, float spacing, float left,
                                float top, float right, float bottom, eng::Node* target, MoveFinished callback) {
    auto* list = new ListLayer();
    if (!list->init(items, first, spacing, left, top, right, bottom, target, std::move(callback))) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    gInstance = list;
    return list;
}

ListLayer* ListLayer::getInstance() { return gInstance; }

ListLayer::~ListLayer() {
    if (gInstance == this) gInstance = nullptr;
}

bool ListLayer::init(const std::vector<eng::Node*>& items, eng::Vec2 first, float spacing, float left, float top,
                     float right, float bottom, eng::Node* target, MoveFinished callback) {
    // Serials start at 1 and index positions_, so the count is checked before anything is stored.
    if (items.size() > kMaxItems) {
        eng::log("ListLayer: %zu items given, at most %u fit", items.size(), kMaxItems);
        return false;
    }
    scheduleUpdate();
    // Update stays scheduled but paused while the row rests, and is resumed only for a move.
    setUpdatePaused(true);

    container_ = eng::Layer::create();
    addChild(container_);
    positions_.fill(0);
    unsigned k = 0;
    for (eng::Node* item : items) {
        // A null entry uses up no serial and leaves no gap: of {a, null, b}, b becomes serial 2,
        // one spacing after a.
        if (!item) continue;
        ++k;
        const float x = first.x + (k - 1) * spacing;
        item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        item->setPosition(x, first.y);
        container_->addChild(item, item->zOrder(), static_cast<int>(k));
        positions_[k] = x;
    }
    itemCount_ = snapLimit_ = k;

    target_ = target;
    callback_ = std::move(callback);
    glideBase_ = first.x - spacing;
    spacing_ = spacing;
    winWidth_ = eng::Director::instance().winSize().width;
    centreX_ = winWidth_ / 2;
    visibleLeft_ = 0;
    visibleRight_ = winWidth_;
    touchLeft_ = left;
    touchTop_ = top;
    touchRight_ = right;
    touchBottom_ = bottom;
    currentSerial_ = 1;
    velocity_ = 0;
    return true;
}

void ListLayer::registerTargetDelegate(int priority) {
    if (hasTargetDelegate_) return;
    hasTargetDelegate_ = true;
    setTouchPriority(priority);
    // Touches are not swallowed, so handlers after this one, such as those of the items, still
    // receive them.
    setSwallowsTouches(false);
    setTouchEnabled(true);
}

void ListLayer::removeTargetDelegate() {
    hasTargetDelegate_ = false;
    setTouchEnabled(false);
}

bool ListLayer::getHasTargetDelegate() const { return hasTargetDelegate_; }

eng::Node* ListLayer::getItemFromSerial(unsigned serial) const {
    if (serial == 0 || serial > itemCount_) return nullptr;
    return container_->getChildByTag(static_cast<int>(serial));
}

void ListLayer::setVisibleRange(float left, float right) {
    visibleLeft_ = left;
    visibleRight_ = right;
}

void ListLayer::setSnappingLimit(unsigned limit) {
    // The limit stays between 1 and the item count, and is 1 for an empty row, so the snapping
    // code always has a valid upper end.
    snapLimit_ = std::clamp(limit, 1u, std::max(itemCount_, 1u));
}

float ListLayer::worldX(const eng::Node* item) const {
    return item->parent() ? item->parent()->convertToWorldSpace(item->position()).x : item->position().x;
}

// An item at the centre gets 780 x scaleFactor_, and one 680 or more units away gets 100 x
// scaleFactor_. Without that cap, items beyond 780 would get a negative scale.
void ListLayer::setItemScale() {
    for (eng::Node* item : container_->children()) {
        const float x = worldX(item);
        if (scaleByDistance_)
            item->setScale((kScaleReach - std::min(std::fabs(x - centreX_), kScaleFar)) * scaleFactor_);
        // An item exactly on an end keeps what it had, so one sitting there does not flicker.
        if (x > visibleRight_ || x < visibleLeft_) item->setVisible(false);
        else if (x > visibleLeft_ && x < visibleRight_) item->setVisible(true);
    }
}

// Picks the resting place nearest to the row's present x and makes that item current. A row pulled
// right of its start, with x above 0, goes back to serial 1 at x 0.
eng::FiniteAction* ListLayer::getMoveLayerAction() {
    const float x = container_->position().x;
    unsigned serial = 1;
    float targetX = 0;
    if (x < 0 && spacing_ > 0) {
        // Nearest resting place, halves rounded down.
        const float steps = std::fabs(x) / spacing_;
        // With a spacing of 200, x -500 is 2.5 steps and gives n = 2, serial 3; x -510 is 2.55
        // steps and gives n = 3, serial 4.
        unsigned n = static_cast<unsigned>(std::max(0.0f, std::ceil(steps - 0.5f)));
        n = std::min(n, snapLimit_ > 0 ? snapLimit_ - 1 : 0u);
        if (n > 0) {
            serial = n + 1;
            // positions_[n] belongs to the item before the chosen one, and glideBase_ lies one
            // spacing before the first, so the result is -n x spacing: -400 for n = 2 and a
            // spacing of 200.
            targetX = glideBase_ - positions_[n];
        }
    }
    currentSerial_ = serial;
    const eng::Node* item = getItemFromSerial(serial);
    const float away = item ? std::fabs(worldX(item) - winWidth_ / 2) : 0;
    // An item 50 units from the centre takes 0.18 s; the clamp keeps short glides visible and long
    // ones brief.
    const float seconds = std::clamp(away * kGlideSecondsPerUnit, kGlideMinSeconds, kGlideMaxSeconds);
    return eng::Sequence::create({
        eng::EaseSineOut::create(eng::MoveTo::create(seconds, eng::Vec2(targetX, 0))),
        eng::CallFunc::create(this, &ListLayer::moveToCenterFinished),
    });
}

void ListLayer::startGlide() {
    container_->runAction(getMoveLayerAction());
    gliding_ = true;
}

void ListLayer::moveToItem(unsigned serial, bool slow) {
    if (serial == 0) return;
    // Serials past the snapping limit go to the last allowed item; serial 0 was ignored above.
    serial = std::min(serial, std::max(snapLimit_, 1u));
    gliding_ = true;
    currentSerial_ = serial;
    setUpdatePaused(false);
    const float to = spacing_ * serial - spacing_;
    // From x 0 to serial 3 with a spacing of 200 the row travels 400 units in 0.16 s, or 0.36 s
    // when slow.
    float seconds = std::max(std::fabs(to + container_->position().x) * kMoveSecondsPerUnit, kMoveMinSeconds);
    if (slow) seconds += kSlowExtraSeconds;
    // A move still running would pull against the new one and report its own end as well.
    container_->stopAllActions();
    container_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(seconds, eng::Vec2(-to, 0))),
        eng::CallFunc::create(this, &ListLayer::moveToCenterFinished),
    }));
}

void ListLayer::moveToCenterFinished() {
    velocity_ = 0;
    gliding_ = false;
    setUpdatePaused(true);
    if (target_ && callback_) {
        eng::Retained<ListLayer> keep(this);   // the owner may drop the carousel
        // The copy stays valid even if the call replaces callback_.
        const MoveFinished call = callback_;
        call(this, getItemFromSerial(currentSerial_));
    }
}

void ListLayer::onEnter() {
    setItemScale();
    Layer::onEnter();
    gInstance = this;
    // Leaving the stage unscheduled the update; a carousel shown again must run again.
    if (!isUpdateScheduled()) {
        scheduleUpdate();
        setUpdatePaused(!gliding_);
    }
}

void ListLayer::onExit() {
    unscheduleUpdate();
    Layer::onExit();   // drops the touch handler until the carousel is back on stage
    if (gInstance == this) gInstance = nullptr;
}

bool ListLayer::onTouchBegan(eng::Touch* touch) {
    const eng::Vec2 p = touch->location();
    if (p.x < touchLeft_ || p.x > touchRight_ || p.y < touchBottom_ || p.y > touchTop_) return false;
    touchStart_ = p;
    touchClock_ = eng::Clock::processTicks();
    // This also drops the closing CallFunc, so a glide caught by the finger is not reported.
    container_->stopAllActions();
    // Keeps the grabbed point under the finger: touched at 300 with the row at -200 the offset is
    // 500, so a finger at 250 puts the row at -250.
    touchOffset_ = p.x - container_->position().x;
    gliding_ = false;
    setUpdatePaused(true);
    return true;
}

void ListLayer::onTouchMoved(eng::Touch* touch) {
    container_->setPositionX(touch->location().x - touchOffset_);
    setItemScale();
}

void ListLayer::onTouchEnded(eng::Touch* touch) {
    const eng::Vec2 p = touch->location();
    long t = static_cast<long>((eng::Clock::processTicks() - touchClock_) / kClockUnit);
    // A very quick swipe can count as 0 units, which must not become a divisor.
    if (t < 1) t = 1;
    const float d = std::fabs(touchStart_.x - p.x);
    lastSwipe_ = d;
    if (d >= kMinFlingDistance && t <= kMaxFlingTime) {
        // 120 units of distance in 60 units of time give 44 per frame; friction brings that below
        // 20 after ten frames, and the glide takes over.
        velocity_ = d / static_cast<float>(t) * kFlingGain;
        if (p.x < touchStart_.x) velocity_ = -velocity_;
    }
    setUpdatePaused(false);
}

void ListLayer::onTouchCancelled(eng::Touch*) {
    startGlide();
    setUpdatePaused(false);   // so the items rescale while it glides
}

void ListLayer::update(float) {
    // The running action sets the position here, so only scale and visibility need to follow it.
    if (gliding_) {
        setItemScale();
        return;
    }
    const float x = container_->position().x;
    // Coasting also ends once the row is a window width right of its start, or one and a half
    // spacings beyond the last item's resting place; the glide then brings it back.
    if (std::fabs(velocity_) < kStopVelocity || x > winWidth_ ||
        x < -(static_cast<float>(itemCount_) * spacing_ + spacing_ / 2)) {
        startGlide();
        setItemScale();
        return;
    }
    container_->setPositionX(x + velocity_);
    velocity_ *= kFriction;
    setItemScale();
}
