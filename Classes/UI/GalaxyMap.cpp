/*
 * Places all points, bars and black holes on one strip and moves only the strip, by three means: a
 * timed scroll, a drag and a fling. Each touch the map accepts pauses the fling, and the first
 * move also stops the scroll, so they do not fight over x. The layer and the point buttons share
 * tapValid_: pressing a point sets it, a long sideways move clears it, and the release handlers
 * open something only if it still holds. enabled_ gates both paths. The galaxy's number serves as
 * its button's tag, which leads from a tapped button back to its data.
 */
#include "UI/GalaxyMap.h"

#include <algorithm>
#include <cmath>

#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "Model/MissionStagesStatus.h"
#include "UI/BlackHoleTip.h"
#include "UI/ButtonSound.h"
#include "UI/LangText.h"
#include "UI/MissionList.h"
#include "UI/Statusbar.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

// Not an owning pointer. initLayer sets it, and both onExit and the destructor clear it only if it
// still names that same map, so an old map going away cannot wipe out a newer one.
GalaxyMap* gInstance = nullptr;

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kPressed(155, 155, 155);
const eng::Color3B kLockedTint(210, 210, 210);
constexpr float kTopMargin = 140;          // touches this close to the top are the status bar's
constexpr long kClockUnit = 200;
// Counted in units of 200 clock ticks, so a drag of 80000 ticks or more is too slow to become a
// fling.
constexpr long kMaxFlingTime = 399;
constexpr float kFlingGain = 100 * 0.3f;
constexpr float kFriction = 0.85f;
constexpr float kStopSpeed = 0.5f;
constexpr float kScrollSecondsPerUnit = 0.0014f;
// The strip may not be dragged further left than to show its right end at this x.
constexpr float kRightEndShownAt = 400;
constexpr float kCentreX = 320;
constexpr float kPromptAbove = 70;
constexpr float kPromptFlipAbove = -265;
const eng::Vec2 kPromptBoxBelow(0, -405);
constexpr float kPromptArrowDown = 115;

eng::ControlButton* makePoint(const char* picture, float size) {
    eng::ControlButton* button = eng::ControlButton::create(eng::Scale9Sprite::create(picture));
    button->setPreferredSize(eng::Size(size, size));
    button->setZoomOnTouchDown(false);
    // Lets the pressed and locked tints set on the button reach the icon and label added to it as
    // children.
    button->setCascadeColor(true);
    return button;
}

void addIcon(eng::Node* button, const char* picture, eng::Vec2 nudge) {
    eng::Sprite* icon = eng::Sprite::create(picture);
    const eng::Size s = button->contentSize();
    icon->setPosition(eng::Vec2(s.width / 2, s.height / 2) + nudge);
    button->addChild(icon, 9);
}

} // namespace

GalaxyMap* GalaxyMap::initLayer() {
    auto* map = new GalaxyMap();
    if (!map->init()) {
        map->release();
        return nullptr;
    }
    map->autorelease();
    gInstance = map;
    return map;
}

GalaxyMap* GalaxyMap::getInstance() { return gInstance; }

GalaxyMap::~GalaxyMap() {
    if (gInstance == this) gInstance = nullptr;
}

// With the right end at 1500 the strip may go to -1100. With the right end at 300 the result would
// be 100, so it is capped at 0 and the strip cannot be dragged. The cap also keeps the lower bound
// from passing the upper one, which std::clamp requires.
float GalaxyMap::minStripX() const { return std::min(kRightEndShownAt - rightEnd_, 0.0f); }

float GalaxyMap::clampX(float x) const { return std::clamp(x, minStripX(), maxStripX()); }

eng::ControlButton* GalaxyMap::pointOf(int galaxyNumber) const {
    if (!strip_) return nullptr;
    for (eng::Node* child : strip_->children())
        if (child->tag() == galaxyNumber)
            if (auto* button = dynamic_cast<eng::ControlButton*>(child)) return button;
    return nullptr;
}

bool GalaxyMap::init() {
    // Has to come first: the layout values and the page container used below are set there.
    if (!CropLayer::init()) return false;
    lowerBound_ = layoutShift;
    strip_ = eng::Layer::create();
    getPageContainer()->addChild(strip_);
    enabled_ = tapValid_ = true;
    // Without galaxies the map is still valid, with an empty strip and current_ left at 1.
    if (!gGalaxyManager || gGalaxyManager->getGalaxyCount() == 0) return true;

    current_ = 1;
    gData.getCurrentGalaxy(current_);
    eng::log("Max Unlocked Galaxy: %d", current_);
    const int finite = gGalaxyManager->getFiniteGalaxyCount();
    // Held to the finite galaxies, so a value of 12 with 10 of them becomes 10. This must be
    // settled before any point is added, because addGalaxyPoint picks lock, current or completed
    // by comparing with current_.
    if (current_ > finite) current_ = finite;
    rightEnd_ = 0;

    for (const auto& galaxy : gGalaxyManager->getGalaxies())
        if (!galaxy->isEndless()) addGalaxyPoint(*galaxy);
    if (current_ > 1) {
        for (const auto& galaxy : gGalaxyManager->getGalaxies()) {
            if (!galaxy->isEndless()) continue;
            // An endless galaxy shows once current_ is at least its number less 98: at 2 the last
            // one shown is 100, at 5 it is 103. Stopping at the first one beyond relies on the
            // list being in rising order of number.
            if (galaxy->number > current_ + 98) break;
            addBlackHole(*galaxy);
        }
    }

    strip_->setPositionX(kStripStartX);
    const GalaxyData* here = current_ > 1 ? gGalaxyManager->findGalaxyData(current_) : nullptr;
    if (here) {
        // rightEnd_ is complete by now, so minStripX can be used. A galaxy at x 900 calls for
        // -580, reached in 0.812 s. One at 1500 that is also the right end calls for -1180 and is
        // held at -1100.
        const float x = std::max(minStripX(), kCentreX - here->position.x);
        scrollStripTo(x, std::fabs(kCentreX - here->position.x) * kScrollSecondsPerUnit);
    } else {
        scrollStripTo(0, 0.4f);
    }
    return true;
}

void GalaxyMap::addGalaxyPoint(const GalaxyData& galaxy) {
    eng::ControlButton* button = makePoint("img/galaxy_point.png", 130);
    button->addTarget(this, &GalaxyMap::touchGalaxyPointDown, eng::ControlEvent::TouchDown);
    button->addTarget(this, &GalaxyMap::touchGalaxyPointEnd, eng::ControlEvent::UpInside);
    button->addTarget(this, &GalaxyMap::touchGalaxyPointCancle,
                      eng::ControlEvent::DragExit | eng::ControlEvent::UpOutside | eng::ControlEvent::Cancel);
    button->setPosition(galaxy.position);
    strip_->addChild(button, kPointZ, galaxy.number);

    const eng::Size s = button->contentSize();
    eng::Label* name = eng::Label::create(langText(galaxy.name.c_str()), gLanguage.getString("font_name"), 28);
    name->setColor(eng::Color3B(0, 255, 255));
    name->setPosition(s.width / 2, s.height + 15);
    button->addChild(name, 9);
    UtilEx::createStroke(name, 2.4f, eng::Color3B(20, 20, 20));

    // Only finite galaxies widen the strip; black holes do not count towards the drag limit.
    rightEnd_ = std::max(rightEnd_, galaxy.position.x);
    if (galaxy.number > current_) {
        addIcon(button, "img/icons/icon_galaxy_lock.png", eng::Vec2(0, 1));
        button->setColor(kLockedTint);
        // A locked point takes no taps, so the release handler needs no check of its own for the
        // lock.
        button->setEnabled(false);
    } else if (galaxy.number == current_) {
        addIcon(button, "img/icons/icon_current_galaxy.png", eng::Vec2());
    } else {
        addIcon(button, "img/icons/icon_completed_galaxy.png", eng::Vec2(1, 0));
    }
    if (galaxy.link >= 1)
        if (const GalaxyData* to = gGalaxyManager->findGalaxyData(galaxy.link)) addLink(galaxy, *to);
}

void GalaxyMap::addLink(const GalaxyData& from, const GalaxyData& to) {
    const float dx = to.position.x - from.position.x, dy = to.position.y - from.position.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two galaxies at the same place would make the division below 0 by 0. A dx of zero alone is
    // fine: the quotient is infinite and atan gives 90 or -90 degrees.
    if (!(length > 0)) return;   // no direction to point in
    const float a = eng::radToDeg(std::atan(dy / dx));
    eng::Scale9Sprite* bar = eng::Scale9Sprite::create("img/blue.png");
    bar->setAnchorPoint(eng::Vec2(0.5f, 0));
    bar->setPreferredSize(eng::Size(5, length));
    bar->setPosition(from.position);
    // The bar stands upright on its lower end and turns clockwise from there. For (100, 100) the
    // angle is 45 and the rotation 45, up to the right. For (-100, 100) atan gives -45, and 270 +
    // 45 = 315 points up to the left, which atan alone cannot tell apart from down to the right.
    bar->setRotation(dx >= 0 ? 90 - a : 270 - a);
    strip_->addChild(bar, 1);
}

void GalaxyMap::addBlackHole(const GalaxyData& galaxy) {
    eng::ControlButton* button = makePoint("img/black_hole.png", 171);
    button->addTarget(this, &GalaxyMap::touchHolePointDown, eng::ControlEvent::TouchDown);
    button->addTarget(this, &GalaxyMap::touchHolePointEnd, eng::ControlEvent::UpInside);
    button->addTarget(this, &GalaxyMap::touchHolePointCancle,
                      eng::ControlEvent::DragExit | eng::ControlEvent::UpOutside | eng::ControlEvent::Cancel);
    button->setPosition(galaxy.position);
    strip_->addChild(button, kPointZ, galaxy.number);
    const int seen = gCommonSave.getInt(kSettingEndlessId);
    // One saved number covers every hole up to it: with 100 saved, hole 100 has no badge and hole
    // 101 gets one. Zero or less means that none has been recorded yet.
    if (seen <= 0 || seen < galaxy.number) {
        eng::Sprite* badge = eng::Sprite::create("img/icons/icon_new.png");
        const eng::Size s = button->contentSize();
        badge->setPosition(s.width / 2, s.height / 2);
        button->addChild(badge, 0, kNewBadgeTag);
    }
    eng::Label* name = eng::Label::create(langText(galaxy.name.c_str()), gLanguage.getString("font_name"), 28);
    name->setColor(eng::Color3B(0, 0, 0));
    name->setPosition(galaxy.position.x, galaxy.position.y + button->contentSize().height - 70);
    // The name goes on the strip and not on the button, so it stays upright when the button leans.
    strip_->addChild(name, kHoleNameZ);
    UtilEx::createStroke(name, 2.4f, eng::Color3B(0, 255, 255));

    if (eng::Scale9Sprite* hole = button->backgroundForState(eng::ControlState::Normal)) {
        // Only the background picture shrinks and spins, one turn in 7 s; the button itself does
        // not turn with it.
        hole->setScale(0.8f);
        hole->runAction(eng::RepeatForever::create(eng::RotateBy::create(7, 360)));
    }
    // Leaning back: the engine's nodes have no skew, the y rotation leans it the same way.
    button->setRotationY(40);
}

void GalaxyMap::scrollStripTo(float x, float seconds) {
    // An earlier scroll must end first, or two moves would set the position in the same frames.
    strip_->stopAllActions();
    strip_->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(seconds, eng::Vec2(x, strip_->position().y))));
}

void GalaxyMap::onEnter() {
    scheduleUpdate();
    // The update runs only during a fling; onTouchEnded resumes it and update pauses itself again
    // when the speed has died down.
    setUpdatePaused(true);
    setTouchPriority(0);
    // Touches taken by this layer must also reach the point buttons, since a drag may begin on
    // one.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    CropLayer::onEnter();
}

void GalaxyMap::onExit() {
    if (gInstance == this) gInstance = nullptr;
    // The stage list does not outlive the map it was opened from.
    if (MissionList* list = MissionList::getInstance()) list->removeFromParent();
    unscheduleUpdate();
    setTouchEnabled(false);
    CropLayer::onExit();
}

bool GalaxyMap::onTouchBegan(eng::Touch* touch) {
    const eng::Vec2 p = touch->location();
    touchStart_ = p;
    if (BlackHoleTip* prompt = BlackHoleTip::getInstance()) {
        // While the map is disabled an open prompt stays; otherwise any new touch closes it, even
        // one outside the drag area.
        if (!enabled_) return false;
        prompt->removeFromParent();
    }
    if (!enabled_) return false;
    const float top = eng::Director::instance().winSize().height - kTopMargin;
    const eng::Node* holder = parent();
    const float stripY = holder ? holder->convertToWorldSpace(strip_->position()).y : strip_->position().y;
    // In a window 960 high this takes touches with y between 150 and 820.
    if (!(p.y > lowerBound_ && p.y < top && stripY > 0)) return false;
    touchTicks_ = eng::Clock::processTicks();
    // Keeping the distance between finger and strip lets the strip follow without a jump: a touch
    // at 500 with the strip at -200 stores 700, and moving to 450 gives -250.
    dragOffset_ = p - strip_->position();
    setUpdatePaused(true);
    return true;
}

void GalaxyMap::onTouchMoved(eng::Touch* touch) {
    strip_->stopAllActions();
    strip_->setPositionX(clampX(touch->location().x - dragOffset_.x));
}

void GalaxyMap::onTouchEnded(eng::Touch* touch) {
    touchEnd_ = touch->location();
    const float d = std::fabs(touchStart_.x - touchEnd_.x);
    // Up to 15 units sideways still counts as a tap. Since onTouchBegan paused the update, a tap
    // during a fling also leaves the strip standing.
    if (d <= kTapDistance) return;
    tapValid_ = false;
    long t = static_cast<long>((eng::Clock::processTicks() - touchTicks_) / kClockUnit);
    // A very quick flick can give 0 units, which would divide by zero below.
    if (t < 1) t = 1;
    if (t > kMaxFlingTime) return;
    // The speed is in units per frame. A drag of 100 over 20000 ticks gives t = 100 and a speed of
    // 30; losing 15% each frame, it carries the strip a little under 200 before it stops.
    flingSpeed_ = d / static_cast<float>(t) * kFlingGain;
    if (touchEnd_.x < touchStart_.x) flingSpeed_ = -flingSpeed_;
    setUpdatePaused(false);
}

void GalaxyMap::onTouchCancelled(eng::Touch* touch) {
    touchEnd_ = touch->location();
    // A cancelled drag spoils the tap just as a finished one does, but starts no fling.
    if (std::fabs(touchStart_.x - touchEnd_.x) > kTapDistance) tapValid_ = false;
}

void GalaxyMap::update(float) {
    if (std::fabs(flingSpeed_) > kStopSpeed) {
        // At either end the strip stays pinned while the speed goes on falling, so the fling still
        // comes to its stop.
        strip_->setPositionX(clampX(strip_->position().x + flingSpeed_));
        flingSpeed_ *= kFriction;
    } else {
        setUpdatePaused(true);
    }
}

void GalaxyMap::touchGalaxyPointDown(eng::Control* sender, eng::ControlEvent) {
    if (!enabled_) return;
    // Each press starts as a tap again, whatever the last drag left behind.
    tapValid_ = true;
    sender->setColor(kPressed);
}

void GalaxyMap::touchHolePointDown(eng::Control* sender, eng::ControlEvent event) { touchGalaxyPointDown(sender, event); }

// Does not look at enabled_, so a point pressed before the map was disabled still loses its
// pressed tint.
void GalaxyMap::touchGalaxyPointCancle(eng::Control* sender, eng::ControlEvent) { sender->setColor(kWhite); }

void GalaxyMap::touchHolePointCancle(eng::Control* sender, eng::ControlEvent) { sender->setColor(kWhite); }

void GalaxyMap::touchGalaxyPointEnd(eng::Control* sender, eng::ControlEvent) {
    // Showing the list may take this panel off the stage; the extra reference keeps the button
    // alive for the colour reset at the end.
    eng::Retained<eng::Control> keep(sender);
    const GalaxyData* galaxy = gGalaxyManager ? gGalaxyManager->findGalaxyData(sender->tag()) : nullptr;
    if (enabled_ && tapValid_ && galaxy && !galaxy->isEndless()) {
        eng::log("Selected Galaxy: %s", langText(galaxy->name.c_str()).c_str());
        auto* status = new MissionStagesStatus();
        status->load(galaxy);
        MissionList* list = MissionList::initLayer(status);
        Statusbar* statusbar = Statusbar::getInstance();
        if (list && statusbar) {
            playButtonSound();
            statusbar->showUI(list);
            eng::log("MissionList Parent: %p", static_cast<void*>(list->parent()));
            // Set only after the list is really shown. From then on points and drags are ignored
            // until setEnabled(true) is called.
            enabled_ = false;
        }
    }
    sender->setColor(kWhite);
}

void GalaxyMap::touchHolePointEnd(eng::Control* sender, eng::ControlEvent) {
    eng::Retained<eng::Control> keep(sender);
    GalaxyData* galaxy = gGalaxyManager ? gGalaxyManager->findGalaxyData(sender->tag()) : nullptr;
    if (enabled_ && tapValid_) {
        if (!galaxy || !galaxy->isEndless()) {
            ENG_ASSERT(false, "Not an endless galaxy!");
        } else {
            eng::log("Selected Endless: %s", langText(galaxy->name.c_str()).c_str());
            eng::log("touchedGalaxy->getNum(): %d", galaxy->number);
            // Two prompts must not be open together, so an earlier one goes before the new one is
            // made.
            if (BlackHoleTip* open = BlackHoleTip::getInstance()) open->removeFromParent();
            if (BlackHoleTip* prompt = BlackHoleTip::initLayer(galaxy)) {
                playButtonSound();
                prompt->setPosition(sender->position() + eng::Vec2(0, kPromptAbove));
                strip_->addChild(prompt, kPromptZ);
                // The number is saved only when a badge was there. Opening an older hole without
                // one therefore cannot lower the saved value and bring badges back.
                if (sender->getChildByTag(kNewBadgeTag)) {
                    sender->removeChildByTag(kNewBadgeTag);
                    gCommonSave.setInt(kSettingEndlessId, galaxy->number);
                }
                // The prompt's y is the hole's plus 70, so this holds for holes above -335: one at
                // -300 gives -230 and passes, one at -400 gives -330 and does not.
                if (prompt->position().y > kPromptFlipAbove) {
                    prompt->setBoxPosition(kPromptBoxBelow);
                    if (eng::Sprite* arrow = prompt->arrow()) {
                        arrow->setPositionY(arrow->position().y - kPromptArrowDown);
                        arrow->setFlipY(false);
                    }
                }
                // How far the strip must move to bring the hole to x 320. A hole at 900 gives -580
                // and the strip goes there in 0.812 s, unless minStripX stops it earlier. A hole
                // at 200 gives 120; the strip then returns to 0 and the box is shifted by 20
                // instead.
                const float b = kCentreX - sender->position().x;
                if (b > 0) {
                    prompt->setBoxPosition(eng::Vec2(b - 100, 0));
                    scrollStripTo(0, std::fabs(b) * kScrollSecondsPerUnit);
                } else {
                    scrollStripTo(std::max(b, minStripX()), std::fabs(b) * kScrollSecondsPerUnit);
                }
            }
        }
    }
    sender->setColor(kWhite);
}
