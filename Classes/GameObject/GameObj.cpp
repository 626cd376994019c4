/*
 * Holds what battle units have in common: hit points and death, observers, the minimap figure and
 * the animations a unit listens to. Damage, repair and self-termination change the hit points,
 * call the virtual hooks that subclasses override, and tell observers of a death or a full repair.
 * A unit with zero hit points is dead, and that value makes later damage or repair a no-op. The
 * shared anchor, the unit index and the global game tie the unit to the rest of the battle.
 */
#include "GameObject/GameObj.h"

#include <algorithm>

#include "Animation/AnimPlayer.h"
#include "Animation/VDAnimation.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "Game/UnitIndex.h"
#include "Map/MiniMap.h"
#include "engine/base/Log.h"

namespace {
long gLiveObjs = 0;
}

// The anchor is a separate shared object, so whoever holds it can outlive the unit and find a null
// obj instead of a dangling pointer.
GameObj::GameObj() : anchor_(std::make_shared<UnitAnchor>()) {
    anchor_->obj = this;
    mode_ &= static_cast<uint8_t>(~kModeLowBits);
    ++gLiveObjs;
    eng::log("Alloc GameObj : %p", static_cast<void*>(this));
}

GameObj::~GameObj() {
    anchor_->obj = nullptr;
    // The index must drop the unit now, or it would keep a pointer to a destroyed object.
    if (index_) index_->erase(this);
    --gLiveObjs;
    eng::log("GameObj Release : %p %d", static_cast<void*>(this), removalCountdown_);
}

long GameObj::getObjsCount() { return gLiveObjs; }

// Cuts the references held through the anchor while the unit itself still exists; the destructor
// does the same at the end.
void GameObj::invalidateRefs() { anchor_->obj = nullptr; }

void GameObj::setPosition(eng::Vec2 p) {
    // The node moves first, so the new position is already in place when the index is told.
    eng::Node::setPosition(p);
    if (index_) index_->onMoved(this);
}

UnitList& GameObj::getAllies() const { return gGame->getSideList(side_); }

// Any side other than kSideOwn has the own list as its enemies. Like getAllies, this needs a
// running game, as gGame is not checked.
UnitList& GameObj::getEnemies() const { return gGame->getSideList(side_ == kSideOwn ? kSideEnemy : kSideOwn); }

// --- Virtual operations with nothing to do in the base ---

void GameObj::update(float) {}
void GameObj::attachHpSlot() {}
void GameObj::detachHpSlot() {}
void GameObj::markAttackRange() {}
void GameObj::openShield() {}
void GameObj::openShield(int) {}
void GameObj::closeShield() {}
void GameObj::onShieldAttacked(GameObj*) {}
void GameObj::onShieldBreaked(GameObj*) {}
void GameObj::onHpUpdated() {}
void GameObj::onHpLost(int) {}
void GameObj::onExplode() {}
void GameObj::onAttacked(Weapon*) {}
void GameObj::onKilled() {}
bool GameObj::vdHitTest(const eng::Vec2&) { return false; }
bool GameObj::vdHitTest(const eng::Vec2&, float) { return false; }
void GameObj::swayTo(const eng::Vec2&) {}
void GameObj::onQuitGame() {}
int GameObj::calcFightPower() { return 0; }

// --- The rules ---

void GameObj::hpLostBy(unsigned amount) {
    // A dead unit takes no more damage, so the death steps below run once, even if an observer or
    // hook deals damage again during them.
    if (hp_ == 0) return;
    // Capped at what is left, because the unsigned subtraction would wrap: 50 damage on 30 hit
    // points loses 30, and onHpLost hears 30.
    unsigned loss = std::min(amount, hp_);
    hp_ -= loss;
    onHpLost(static_cast<int>(loss));
    onHpUpdated();
    if (hp_ > 0) return;
    // The order matters: observers hear of the death before the unit tidies up, and the
    // world counts the kill before the explosion plays.
    notifyObservers(UnitObserver::UnitKilled, nullptr);
    removeAllObservers();
    onKilled();
    detachMiniFigure();
    if (gGame) gGame->onObjKilled(this, nullptr);
    onExplode();
    // The unit is not destroyed here; the death only starts its removal countdown.
    removalCountdown_ = kRemovalUpdates;
}

// Runs the same death steps as hpLostBy, but without onHpLost and without reporting a kill to the
// game.
void GameObj::selfTerminate() {
    if (hp_ == 0) return;
    // Set before any hook runs, so that a nested call already sees a dead unit and returns.
    hp_ = 0;
    onHpUpdated();
    notifyObservers(UnitObserver::UnitKilled, nullptr);
    removeAllObservers();
    onKilled();
    detachMiniFigure();
    onExplode();
    removalCountdown_ = kRemovalUpdates;
}

void GameObj::getRepair(unsigned amount) {
    if (hp_ == 0) return;   // dead units are never repaired back to life
    long long full = getFullHp();
    if (static_cast<long long>(hp_) >= full) return;
    // The sum is made in 64 bits, since a 32-bit one could wrap before the cap applies. With 80 of
    // 100 hit points, a repair of 50 gives 130 and is cut to 100.
    long long repaired = std::min(static_cast<long long>(hp_) + amount, full);
    hp_ = static_cast<uint32_t>(repaired);
    onHpUpdated();
    // Sent only on the step that reaches full strength, as a unit already full has returned above.
    if (static_cast<long long>(hp_) == full) notifyObservers(UnitObserver::FullyRepaired, nullptr);
}

// --- Observers ---

void GameObj::addObserver(UnitObserver* observer) {
    eng::log("Add Observer: %p %p", static_cast<void*>(this), static_cast<void*>(observer));
    BATTLE_ASSERT(battle::kGameSource, static_cast<void*>(observer) != static_cast<void*>(this), "");
    if (!observer) return;
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
    // Done for an observer already in the list too: one marked detached stays there until a
    // notification drops it, and adding it again before then revives it.
    observer->setDetached(false);
}

void GameObj::removeObserver(UnitObserver* observer) {
    eng::log("To remove observer: %p %p", static_cast<void*>(this), static_cast<void*>(observer));
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it == observers_.end()) return;
    *it = observers_.back();
    // The last entry fills the gap, so removal does not keep the order in which observers were
    // added.
    observers_.pop_back();
}

void GameObj::removeAllObservers() { observers_.clear(); }

bool GameObj::hasObserver(const UnitObserver* observer) const {
    return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

void GameObj::notifyObservers(UnitObserver::EventObserver event, const void* data) {
    // An observer may detach itself (or another) while it is told; the walk goes by index
    // over the current length, and the entry moved into a freed place is visited next.
    size_t i = 0;
    while (i < observers_.size()) {
        UnitObserver* observer = observers_[i];
        // Detached observers are dropped here without being told. The index stays put, because the
        // slot now holds a different entry.
        if (observer->isDetached()) {
            observers_[i] = observers_.back();
            observers_.pop_back();
            continue;
        }
        eng::log("notifyObserver %p", static_cast<void*>(observer));
        observer->onEvent(event, this, data);
        // The call may have emptied or reordered the list (removeAllObservers, a removal).
        if (i < observers_.size() && observers_[i] == observer && observer->isDetached()) {
            observers_[i] = observers_.back();
            observers_.pop_back();
            continue;
        }
        // Advances only if the same observer still sits in this slot. With A, B, C, when A removes
        // itself during its call, C moves into slot 0 and is told next, then B.
        if (i < observers_.size() && observers_[i] == observer) ++i;
    }
}

// --- Minimap figure ---

void GameObj::attachMiniFigure() {
    BATTLE_ASSERT(battle::kGameSource, !miniFigure_, "MiniFigure Already Attached!");
    if (miniFigure_) return;
    MiniMap* minimap = gGame ? gGame->getMiniMap() : nullptr;
    // Without a game or minimap the figure stays null, and a later call can try again.
    if (minimap) miniFigure_ = minimap->getMiniFigure(this);
}

void GameObj::detachMiniFigure() {
    if (!miniFigure_) return;
    MiniMap* minimap = gGame ? gGame->getMiniMap() : nullptr;
    // The minimap takes its figure back for recycling; with no minimap left, the figure is just
    // taken out of its parent.
    if (minimap) minimap->recycleFigure(miniFigure_.get());
    else miniFigure_->removeFromParent();
    miniFigure_.reset();
}

// --- Animations ---

void GameObj::registerAnimation(VDAnimation* animation) {
    AnimPlayer* player = gGame ? gGame->getAnimPlayer() : nullptr;
    if (!animation || !player) return;
    int id = animation->id;
    // An id already listed is skipped, so one animation does not get this unit as an observer
    // twice.
    if (std::find(animations_.begin(), animations_.end(), id) != animations_.end()) return;
    animations_.push_back(id);
    player->addAnimationObserver(animation, this,
                                 eng::Callback<VDAnimation*>([this](VDAnimation* a) { onAnimationFinished(a); }, this));
}

void GameObj::onAnimationFinished(void* animation) {
    eng::log("Animation Finished!");
    if (!animation) return;
    // The untyped pointer is cast straight back, so callers must pass a VDAnimation.
    int id = static_cast<VDAnimation*>(animation)->id;
    auto it = std::find(animations_.begin(), animations_.end(), id);
    if (it != animations_.end()) animations_.erase(it);
}

void GameObj::unregisterAnimations() {
    AnimPlayer* player = gGame ? gGame->getAnimPlayer() : nullptr;
    if (!player) return;
    // Ids are kept instead of pointers, so an animation the player no longer has is simply not
    // found and is passed over.
    for (int id : animations_)
        if (VDAnimation* animation = player->findAnimation(id)) player->removeAnimationObserver(animation, this);
}
