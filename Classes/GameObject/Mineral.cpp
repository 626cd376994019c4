/*
 * Runs an ore deposit through its life: it is placed, worked by collectors, drained and killed.
 * The gatherer list drives the bobbing, which stops when a collector joins and starts again when
 * the last one leaves. Ore leaves through requreAmount, which also carries out the death when
 * nothing is left. Frame animation runs separately from update, while the bobbing is an engine
 * action around homePoint_, so setMineralGroup has to come before it.
 */
#include "GameObject/Mineral.h"

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterType.h"
#include "GameObject/UnitRandom.h"
#include "Map/MapRecords.h"
#include "Weapon/WeaponType.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/Sprite.h"

using battle::kGameSource;

namespace {

constexpr float kMaxFloatDelay = 2.5f;
constexpr float kFloatStepTime = 1;

// 0 for a "zero" gathering weapon, 1 for any other orbit; -1 for anything that is no
// collector with a gathering weapon.
int gatherClassOf(const GameObj* unit) {
    if (!unit || unit->getKind() != GameObj::kKindFighter) return -1;
    // Valid only because of the kind test above.
    const auto* fighter = static_cast<const Fighter*>(unit);
    const FighterType* type = fighter->getType();
    const WeaponType* weapon = fighter->getWeapon();
    if (!type || !type->canGather() || !weapon || weapon->type != kWeaponTypeGather) return -1;
    return weapon->orbit == kWeaponOrbitZero ? 0 : 1;
}

} // namespace

Mineral::Mineral() {
    kind_ = kKindMineral;
    setMode(kModeTargetable, false);
}

Mineral::~Mineral() {}

Mineral* Mineral::create() { return eng::makeAutoreleased<Mineral>(); }

void Mineral::setMineralGroup(SMineralGroup* group, int amount, const eng::Vec2& position) {
    BATTLE_ASSERT(kGameSource, group, "");
    // Without a group the old anchor cell stays, but the amount and position are still taken.
    if (group) anchorCell_ = eng::Vec2(group->column, group->row);
    amount_ = amount;
    setPosition(position);
    homePoint_ = position;
    alive_ = 1;
}

// Classes are worked out from the collectors' present weapons and not stored, so a weapon change
// moves a unit to the other count. A listed unit that is no collector counts in neither.
int Mineral::getGathersNum(int cls) const {
    if (cls != 0 && cls != 1) return 0;
    int n = 0;
    for (GameObj* unit : gatherers_)
        if (gatherClassOf(unit) == cls) ++n;
    return n;
}

bool Mineral::canAcceptGatherer(int cls) const { return (cls == 0 || cls == 1) && getGathersNum(cls) == 0; }

bool Mineral::canAcceptGatherer(GameObj* unit) const {
    BATTLE_ASSERT(kGameSource, unit, "");
    int cls = gatherClassOf(unit);
    return cls >= 0 && canAcceptGatherer(cls);
}

bool Mineral::hasGatherer(GameObj* unit) const { return unit && gatherers_.contains(unit); }

// Does not check whether the unit's class is free; that question is for canAcceptGatherer, before
// the call. Adding a unit twice lists it once.
void Mineral::addGatherer(GameObj* unit) {
    BATTLE_ASSERT(kGameSource, unit, "");
    if (!unit) return;
    if (!gatherers_.contains(unit)) {
        gatherers_.push(unit);
        stopFloatAnim();
    }
    if (!(canAcceptGatherer(0) && canAcceptGatherer(1))) notifyObservers(UnitObserver::GatherSlotsFull, nullptr);
}

void Mineral::removeGatherer(GameObj* unit) {
    BATTLE_ASSERT(kGameSource, unit, "");
    if (!unit) return;
    eng::log("remove Gatherer: %p %p", static_cast<void*>(this), static_cast<void*>(unit));
    // A unit that was not listed must not restart the bobbing, so it ends here.
    if (!gatherers_.remove(unit)) return;
    if (gatherers_.empty()) startFloatAnim();
}

int Mineral::requreAmount(int wanted) {
    int given = wanted;
    // With 30 left and 50 wanted, 30 are given. When exactly the rest is wanted, the other branch
    // brings the amount to 0, so the test for exhaustion follows both.
    if (amount_ < wanted) {
        given = amount_;
        amount_ = 0;
    } else {
        amount_ -= wanted;
    }
    eng::log("Mineral Left: %d", amount_);
    if (amount_ == 0) {
        eng::Retained<Mineral> keep(this);   // an observer may drop the last other reference
        onKilled();
        notifyObservers(UnitObserver::MineralExhausted, nullptr);
        // Comes after the notification, or nobody would hear it. alive_ is cleared here only once
        // the observers and the game have been called.
        removeAllObservers();
        if (gGame) gGame->onObjKilled(this, nullptr);
        onExplode();
        alive_ = 0;
    }
    return given;
}

void Mineral::startAnimation() {
    // The sprite is made once; a later call only resets the timer and picks a new starting frame.
    if (!frameSprite_) {
        eng::Animation* animation = eng::AnimationCache::instance().get("mineral");
        if (animation) animation_ = animation;
        frameSprite_ = eng::Sprite::create();
        addChild(frameSprite_);
    }
    frameTimer_ = 0;
    if (!animation_ || animation_->frameCount() == 0) return;
    int count = static_cast<int>(animation_->frameCount());
    // A single frame would make the range 0 to -1, so it is handled apart.
    frameIndex_ = count > 1 ? unitrandom::between(0, count - 2) : 0;
    frameSprite_->setDisplayFrame(animation_->frames()[static_cast<size_t>(frameIndex_)]);
}

void Mineral::update(float dt) {
    if (!frameSprite_ || !animation_ || animation_->frameCount() == 0) return;
    int count = static_cast<int>(animation_->frameCount());
    frameTimer_ += dt;
    bool moved = false;
    // A long step moves several frames and keeps the remainder: 0.2 s from a timer of 0 gives two
    // frames and leaves about 0.04 s.
    while (frameTimer_ >= kFrameTime) {
        frameTimer_ -= kFrameTime;
        frameIndex_ = (frameIndex_ + 1) % count;
        moved = true;
    }
    if (moved) frameSprite_->setDisplayFrame(animation_->frames()[static_cast<size_t>(frameIndex_)]);
}

void Mineral::startFloatAnim() {
    // Keeps a second bobbing from being started over a running one.
    if (getActionByTag(kFloatActionTag)) return;
    scheduleOnce(&Mineral::startFloatAnimCall, unitrandom::upTo(kMaxFloatDelay));
}

void Mineral::startFloatAnimCall(float) {
    unschedule(&Mineral::startFloatAnimCall);
    // Removing this call would shift the lrand48 sequence for later callers.
    lrand48();   // drawn and not used, as the bobbing always has
    float down = static_cast<float>(unitrandom::between(2, 3));
    // Both targets are absolute, so a bobbing stopped halfway and started again does not drift.
    // With home at y 100 and down 3, it swings between 101 and 97.
    auto* up = eng::EaseSineIn::create(eng::MoveTo::create(kFloatStepTime, homePoint_ + eng::Vec2(0, 1)));
    auto* back = eng::EaseSineIn::create(eng::MoveTo::create(kFloatStepTime, homePoint_ - eng::Vec2(0, down)));
    eng::Action* bob = eng::RepeatForever::create(eng::Sequence::create({up, back}));
    bob->setTag(kFloatActionTag);
    runAction(bob);
}

void Mineral::stopFloatAnim() {
    // A bobbing still waiting for its delay would start under a collector at work.
    unschedule(&Mineral::startFloatAnimCall);
    if (getActionByTag(kFloatActionTag)) stopActionByTag(kFloatActionTag);
}

void Mineral::onExplode() {}

void Mineral::onKilled() {}

void Mineral::onQuitGame() { stopFloatAnim(); }
