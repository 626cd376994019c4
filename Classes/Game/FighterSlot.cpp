/*
 * Keeps the reasons that block one slot as bits and tells observers when it becomes buildable or
 * blocked. The handlers set and clear bits as money changes, builds start and end or the queue
 * fills, and update ends the cooldown. Time, money and build counts come from gGame, with zero and
 * the default cap while it is null. A bit changes before its event goes out, so an observer that
 * queries the slot reads the new state.
 */
#include "Game/FighterSlot.h"

#include <algorithm>

#include "Game/BattleAssert.h"
#include "Game/FighterSlotObserver.h"
#include "Game/Game.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "Utils/AudioManager.h"
#include "engine/audio/AudioEngine.h"

namespace {
using battle::kFighterSlotSource;

constexpr int kCapAttacker = 4;
constexpr int kCapGuardian = 2;
constexpr int kCapOther = 3;   // collectors and repairers
// The bits a free build cannot get past. Cooldown is not among them because update has cleared it
// before testing this mask.
constexpr int kBlockingFlags = kSlotFlagTypeMax | kSlotFlagForbidden;

float battleTime() { return gGame ? gGame->getGameTime() : 0; }
int battleMoney() { return gGame ? gGame->getMoney() : 0; }
int activeOf(const FighterSlot* slot) { return gGame ? gGame->getBuilder().activeBuilds(slot) : 0; }
int activeAll() { return gGame ? gGame->getBuilder().activeBuilds() : 0; }
int queueCap() { return gGame ? gGame->getBuilder().getCap() : FighterBuilder::kDefaultCap; }
} // namespace

FighterSlot::~FighterSlot() { removeAllObservers(); }

void FighterSlot::setType(FighterType* type, unsigned char level, Game*) {
    BATTLE_ASSERT(kFighterSlotSource, type, "");
    if (!type) return;
    type_ = type;
    level_ = level;
    flags_ = 0;
    switch (type->type) {
        case kFighterBloodA:
        case kFighterBloodS: typeCap_ = kCapAttacker; break;
        case kFighterGuardian: typeCap_ = kCapGuardian; break;
        case kFighterGatherer:
        case kFighterRepairer: typeCap_ = kCapOther; break;
        default: break;   // keeps the previous cap
    }
    lastBuildStart_ = kNeverBuilt;
}

FighterLevel* FighterSlot::getFLevel() const { return type_ ? type_->getLevel(level_) : nullptr; }

int FighterSlot::buildCost() const {
    FighterLevel* level = getFLevel();
    return level ? level->buildCost : 0;
}

void FighterSlot::refreshFlag() {
    flags_ = 0;
    if (battleMoney() < buildCost()) flags_ |= kSlotFlagNoMoney;
}

float FighterSlot::getCdProgress() const {
    if (!hasFlag(kSlotFlagCooldown)) return 1;
    // A start at 12.00 read at 12.05 gives 0.05 / 0.1 = 0.5.
    return std::min(1.0f, (battleTime() - lastBuildStart_) / kCooldown);
}

bool FighterSlot::readyForNextBuild() const {
    // An exact comparison: missing money together with another bit still blocks, free builds or
    // not.
    return flags_ == 0 || (flags_ == kSlotFlagNoMoney && freeBuilds_ > 0);
}

void FighterSlot::addObserver(FighterSlotObserver* observer) {
    if (!observer) return;
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    if (observers_.capacity() == 0) observers_.reserve(1);
    observers_.push_back(observer);
}

void FighterSlot::removeObserver(FighterSlotObserver* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it == observers_.end()) return;
    *it = observers_.back();
    observers_.pop_back();
}

void FighterSlot::removeAllObservers() {
    observers_.clear();
    observers_.shrink_to_fit();
}

void FighterSlot::notifyObservers(int event, const void* data) {
    // By index: an observer may leave while it hears the event.
    for (size_t i = 0; i < observers_.size(); ++i) observers_[i]->onSlotEvent(this, event, data);
}

void FighterSlot::update(float) {
    if (!hasFlag(kSlotFlagCooldown)) return;
    if (battleTime() - lastBuildStart_ < kCooldown) return;
    flags_ &= ~kSlotFlagCooldown;
    // With a free build left, missing money does not hold back the ready event, which matches
    // readyForNextBuild.
    if (flags_ == 0 || ((flags_ & kBlockingFlags) == 0 && freeBuilds_ > 0)) notifyObservers(kSlotEventReady, nullptr);
}

void FighterSlot::onNewBuildStart(FighterBuildTimer*) {
    if (gAudioManager.getEffectsVolume() > 0) eng::AudioEngine::instance().playEffect("Sounds/sound_build_fighter.mp3");
    lastBuildStart_ = battleTime();
    // With a cap of 2 the second active build sets the bit; testing the bit first keeps the event
    // from repeating.
    if (activeOf(this) >= typeCap_ && !hasFlag(kSlotFlagTypeMax)) {
        flags_ |= kSlotFlagTypeMax;
        notifyObservers(kSlotEventTypeMax, nullptr);
    }
    flags_ |= kSlotFlagCooldown;
    // Observers still see the old free-build count during this event; it drops just before the
    // free-build event.
    notifyObservers(kSlotEventBlocked, nullptr);
    if (freeBuilds_ > 0) {
        --freeBuilds_;
        notifyObservers(kSlotEventFreeBuild, nullptr);
    }
}

void FighterSlot::onMineralUpdated(int money) {
    bool shortOfMoney = money < buildCost();
    if (hasFlag(kSlotFlagNoMoney)) {
        if (shortOfMoney) return;
        flags_ &= ~kSlotFlagNoMoney;
        // If another bit is still set, the ready event is left to the handler that clears the last
        // one.
        if (flags_ == 0) notifyObservers(kSlotEventReady, nullptr);
        return;
    }
    if (!shortOfMoney) return;
    flags_ |= kSlotFlagNoMoney;
    if (freeBuilds_ <= 0) notifyObservers(kSlotEventBlocked, nullptr);
}

void FighterSlot::onBuildCompleted() {
    int before = flags_;
    // Both counts are asked afresh: a queue with a cap of 8 loses this bit once 7 or fewer builds
    // are active.
    if (hasFlag(kSlotFlagForbidden) && activeAll() < queueCap()) flags_ &= ~kSlotFlagForbidden;
    if (hasFlag(kSlotFlagTypeMax) && activeOf(this) < typeCap_) flags_ &= ~kSlotFlagTypeMax;
    // Sent when this call cleared the last bit; a slot that was already free stays silent.
    if (flags_ != before && flags_ == 0) notifyObservers(kSlotEventReady, nullptr);
}

void FighterSlot::onBuildForbidden() {
    if (hasFlag(kSlotFlagForbidden)) return;
    flags_ |= kSlotFlagForbidden;
    notifyObservers(kSlotEventBlocked, nullptr);
}
