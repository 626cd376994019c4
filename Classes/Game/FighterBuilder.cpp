/*
 * Takes a build from request to finished fighter. tryScheduleBuild checks slot and cap, charges
 * the world and starts a timer; update ticks the running timers and hands an expired one to the
 * display and then to the world. Timers are reused through pool_. The cap is compared with what
 * the display counts, not with running_, so a finished build can still take up room.
 */
#include "Game/FighterBuilder.h"

#include "Game/BuildQueueDisplay.h"
#include "Game/FighterBuildTimer.h"
#include "Game/FighterSlot.h"
#include "Game/Game.h"
#include "GameObject/FighterLevel.h"
#include "Layers/GameLayer.h"

FighterBuilder::~FighterBuilder() { terminate(); }

int FighterBuilder::activeBuilds() const {
    if (display_) return display_->getActiveSlots();
    GameLayer* layer = world_ ? world_->getGameLayer() : nullptr;
    return layer ? layer->getActiveSlots() : 0;
}

int FighterBuilder::activeBuilds(const FighterSlot* slot) const {
    if (display_) return display_->getActiveSlots(slot);
    GameLayer* layer = world_ ? world_->getGameLayer() : nullptr;
    return layer ? layer->getActiveSlots(slot) : 0;
}

void FighterBuilder::showBuild(FighterBuildTimer* timer) {
    if (display_) display_->addBuildSlot(timer);
    else if (GameLayer* layer = world_ ? world_->getGameLayer() : nullptr) layer->addBuildSlot(timer);
}

void FighterBuilder::showExpired(FighterBuildTimer* timer) {
    if (display_) display_->onBuildTimerExpired(timer);
    else if (GameLayer* layer = world_ ? world_->getGameLayer() : nullptr) layer->onBuildTimerExpired(timer);
}

// A cap of 0 means no limit.
bool FighterBuilder::canBuildMore() const { return cap_ == 0 || activeBuilds() < cap_; }

bool FighterBuilder::readyForNextBuild(FighterSlot* slot) const {
    if (!slot) return false;
    if (cap_ != 0 && activeBuilds() >= cap_) return false;
    return slot->readyForNextBuild();
}

int FighterBuilder::tryScheduleBuild(FighterSlot* slot) {
    // Refused before money or timers are touched, so a return of 1 leaves everything as it was.
    if (!readyForNextBuild(slot)) return 1;
    FighterLevel* level = slot->getFLevel();
    slot->setLastBuildStart(world_ ? world_->getGameTime() : 0);
    // A free build costs nothing; the count goes down when the slot hears of the start.
    if (slot->getFreeBuilds() <= 0 && world_)
        world_->consumeMoneyBy(level && level->buildCost > 0 ? static_cast<unsigned>(level->buildCost) : 0u);
    FighterBuildTimer* timer = nullptr;
    if (!pool_.empty()) {
        timer = pool_.back();
        pool_.pop_back();
    } else {
        timer = new FighterBuildTimer();
    }
    timer->setSlot(slot);
    running_.push_back(timer);
    // Shown before the slot hears of it, because onNewBuildStart compares the display's count with
    // the type cap.
    showBuild(timer);
    slot->onNewBuildStart(timer);
    if (cap_ != 0 && activeBuilds() >= cap_ && world_) world_->onSlotMaxBuild();
    return 0;
}

void FighterBuilder::update(float dt) {
    for (size_t i = 0; i < running_.size();) {
        FighterBuildTimer* timer = running_[i];
        timer->tick(dt);
        if (timer->getRemaining() > 0) {
            ++i;
            continue;
        }
        // The timer joins the pool after both calls, so a build started from inside them cannot
        // pick it up and overwrite its slot.
        showExpired(timer);
        if (world_) world_->onFighterReadyToBuild(timer->getSlot(), timer);
        pool_.push_back(timer);
        running_[i] = running_.back();   // the moved entry is visited next
        running_.pop_back();
    }
}

void FighterBuilder::cancleAllBuilds() {
    for (FighterBuildTimer* timer : running_) delete timer;
    running_.clear();
}

void FighterBuilder::purgeTimerPool() {
    for (FighterBuildTimer* timer : pool_) delete timer;
    pool_.clear();
}

// May run again, as in the destructor after an explicit call: both lists are then empty.
void FighterBuilder::terminate() {
    cancleAllBuilds();
    purgeTimerPool();
}
