/*
 * Sends a collector to a deposit and keeps a gathering tool running on it. A follow sub-action
 * does the moving, and each update then checks range and facing, launching the tool once and
 * afterwards only pausing or resuming it. Without a deposit the update searches on a short timer,
 * and a search that reports an empty map ends the action. The deposit calls back through onEvent,
 * so setting mineral_ goes together with registering as its observer. gathering_ means the launch
 * was made, and paused_ that the collector has since drifted out of range.
 */
#include "GameObject/FActions/FActionGather.h"

#include <cmath>
#include <cstdlib>

#include "Game/Game.h"
#include "Game/UnitIndex.h"
#include "GameObject/FActions/FActionFollow.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/Mineral.h"
#include "Map/GameMap.h"
#include "Weapon/Weapon.h"
#include "Weapon/WeaponFactory.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"

namespace {
constexpr float kLinearToolReach = 120;

// Yields a default point when there is no game, map or configuration for the side, so the search
// can still be called.
eng::Vec2 gemPointOf(int side) {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    BaseConfig* config = map ? map->getBaseConfig(side) : nullptr;
    return config ? config->gemPoint : eng::Vec2();
}

// A fighter without a level counts as having no arms. The answer decides both whether a gathering
// place is taken and whether the arm animation is stopped.
bool hasArms(const Fighter* f) { return f->getLevel() && !f->getLevel()->gatherArms.empty(); }
} // namespace

FActionGather::FActionGather() : FAction(kFActionGather) {}

FActionGather::~FActionGather() {
    unregisterAllTools();
    mineral_.reset();
}

// The type code is checked before the cast, so callers get null for a missing or different
// sub-action and must test for it.
FActionFollow* FActionGather::follow() const {
    FAction* sub = firstSubAction();
    return sub && sub->getTypeCode() == kFActionFollow ? static_cast<FActionFollow*>(sub) : nullptr;
}

// Without a given deposit it searches at once, with three outcomes: one is found and work begins,
// status 1 sends the fighter home and ends the action, and anything else leaves it running so that
// update searches again.
void FActionGather::start(Fighter* fighter, Mineral* mineral) {
    executor_ = fighter;
    if (!fighter) {
        state_ = kStateDone;
        return;
    }
    weapon_ = fighter->getWeapon();
    range_ = fighter->getLevel() ? fighter->getLevel()->range : 0;
    if (!mineral) {
        int status = 0;
        mineral = fighter->searchMineral(&status, gemPointOf(fighter->getSide()));
        if (!mineral) {
            if (status == 1) {
                // Nothing left on the map: the load goes home, an empty collector stays.
                state_ = kStateDone;
                if (fighter->getCarriedOre() > 0) fighter->transportMineral();
                else fighter->backToStation();
                return;
            }
            resetDetectionTimer();
            gathering_ = paused_ = false;
            state_ = kStateRunning;
            return;
        }
    }
    mineral_ = mineral;
    // A follow left from an earlier start is used again, so a second one is never stacked behind
    // it where follow() would not find it.
    FActionFollow* sub = follow();
    if (!sub && gGame) {
        sub = static_cast<FActionFollow*>(gGame->allocFAction(kFActionFollow));
        addSubAction(sub);
    }
    if (sub) sub->start(fighter, mineral);
    mineral->addObserver(this);
    gathering_ = paused_ = false;
    state_ = kStateRunning;
}

// Does not unregister from the previous deposit. A caller that swaps a live one has to remove the
// observer first, as update does.
void FActionGather::restart(Mineral* mineral) {
    mineral_ = mineral;
    FActionFollow* sub = follow();
    if (sub) {
        sub->restart(mineral);
    } else if (gGame && executor_) {
        sub = static_cast<FActionFollow*>(gGame->allocFAction(kFActionFollow));
        sub->start(executor_, mineral);
        addSubAction(sub);
    }
    if (mineral) mineral->addObserver(this);
    gathering_ = false;
    state_ = kStateRunning;
}

void FActionGather::resetDetectionTimer() {
    // Gives about 0.08 to 0.12 seconds, so collectors do not all search on the same step. With u =
    // 0.25 the bracket is -0.5 and the timer 0.09. lrand48 draws from one process-wide sequence,
    // so extra calls shift what other users of it get.
    float u = static_cast<float>(lrand48()) / 2147483648.0f;
    searchTimer_ = 0.1f + 0.02f * (2 * u - 1);
}

void FActionGather::doGather() {
    Fighter* fighter = executor_;
    Mineral* mineral = mineral_.get();
    WeaponFactory* factory = gGame ? gGame->getWeaponFactory() : nullptr;
    if (!fighter || !mineral || !weapon_ || !factory || !fighter->getLevel()) return;
    float speed = static_cast<float>(fighter->getLevel()->gatherSpeed);
    Weapon* tool = nullptr;
    // Zero orbit passes no angle or reach, while linear orbit aims along the fighter's rotation.
    // Other orbits launch nothing.
    if (weapon_->orbit == kWeaponOrbitZero) {
        tool = factory->launchWeapon(weapon_, fighter, mineral, fighter->position(), nullptr, speed, 0, 0);
    } else if (weapon_->orbit == kWeaponOrbitLinear) {
        float angle = fighter->rotation();
        tool = factory->launchWeapon(weapon_, fighter, mineral, fighter->position(), &angle, speed, 0,
                                     static_cast<int>(kLinearToolReach));
    }
    if (tool) registerTool(tool);
}

// gathering_ stays true and the tools stay listed, which is how update knows to resume them rather
// than launch another.
void FActionGather::pauseGather() {
    for (Weapon* tool : tools_) tool->onInterrupted();
    paused_ = true;
    if (executor_) executor_->stopGatherAnim();
}

void FActionGather::resumeGather() {
    for (Weapon* tool : tools_) tool->onResume();
    paused_ = false;
    if (executor_) executor_->startGatherAnim();
}

void FActionGather::registerTool(Weapon* weapon) {
    if (!weapon) return;
    // The index stands still after a removal because another tool has moved into that slot.
    for (size_t i = 0; i < tools_.size();) {
        if (tools_[i]->isFinished()) tools_.removeAt(i);
        else ++i;
    }
    if (tools_.empty()) tools_.reserve(1);
    tools_.push(weapon);
}

void FActionGather::unregisterTool(Weapon* weapon) {
    if (weapon) tools_.remove(weapon);
}

void FActionGather::unregisterAllTools() {
    // The list is copied and emptied first, so a tool that unregisters itself while terminating
    // cannot disturb this walk.
    eng::RefArray<Weapon> tools = tools_;
    tools_.clear();
    for (Weapon* tool : tools) tool->terminate();
}

void FActionGather::forgetMineral(Mineral* mineral) {
    // Inside the mineral's notification walk: the flag makes the walk drop this observer.
    setDetached(true);
    mineral_.reset();
    resetDetectionTimer();
    // The follow compares this pointer with its own target, so the parameter is passed, mineral_
    // being empty by now. The collector then heads for the last known position.
    if (FActionFollow* sub = follow()) sub->onTargetLost(mineral);
    if (executor_ && hasArms(executor_)) executor_->stopGatherAnim();
    gathering_ = false;
}

void FActionGather::onEvent(EventObserver event, GameObj* source, const void*) {
    eng::log("FActionGather::onEvent");
    Mineral* mineral = mineral_.get();
    if (!mineral || source != mineral) return;
    if (event == GatherSlotsFull) {
        // A collector at work keeps its deposit, listed or not (one without arms never is).
        if (gathering_) return;
        // update takes the gathering place before it sets gathering_, so a notice raised inside
        // that call is caught here and not by the flag.
        if (executor_ && mineral->hasGatherer(executor_)) return;
        forgetMineral(mineral);
    } else if (event == MineralExhausted) {
        gathering_ = false;
        // Cleared here because forgetMineral leaves paused_ alone; a leftover value would make the
        // next deposit start with a needless resume.
        paused_ = false;
        unregisterAllTools();
        if (executor_) mineral->removeGatherer(executor_);
        forgetMineral(mineral);
    }
}

void FActionGather::terminate() {
    unregisterAllTools();
    // The deposit must be released while the reference still resolves, otherwise it would keep
    // this action as observer and the fighter as gatherer.
    if (Mineral* mineral = mineral_.get()) {
        mineral->removeObserver(this);
        if (executor_) mineral->removeGatherer(executor_);
    }
    mineral_.reset();
    if (executor_ && hasArms(executor_)) executor_->stopGatherAnim();
    gathering_ = paused_ = false;
    FAction::terminate();
}

void FActionGather::onExecutorExit() { terminate(); }

int FActionGather::update(float dt) {
    if (state_ == kStateDone || !executor_) return state_;
    Fighter* fighter = executor_;
    fighter->updateArms(dt);
    FActionFollow* sub = follow();
    // Moving comes first, so the range test below sees this step's position. A hold set below
    // takes effect on the next update.
    if (sub) sub->update(dt);

    Mineral* mineral = mineral_.get();
    if (!mineral && mineral_.wasSet()) {
        // Removed from the battle without telling: drop it as if it ran out.
        unregisterAllTools();
        mineral_.reset();
        gathering_ = paused_ = false;
        if (hasArms(fighter)) fighter->stopGatherAnim();
        resetDetectionTimer();
    }

    if (!mineral) {
        searchTimer_ -= dt;
        if (searchTimer_ > 0) return state_;
        int status = 0;
        Mineral* found = fighter->searchMineral(&status, gemPointOf(fighter->getSide()));
        if (found) {
            restart(found);
            resetDetectionTimer();
        } else if (status == 1) {
            state_ = kStateDone;
            // The way home replaces this action; the world deletes it after the update.
            if (fighter->getCarriedOre() > 0) fighter->transportMineral();
            else fighter->backToStation();
            return kStateDone;
        } else {
            resetDetectionTimer();
        }
        return state_;
    }

    float d = std::sqrt(distSq(fighter->position(), mineral->position()));
    if (d <= static_cast<float>(range_)) {
        if (sub) sub->setHold(true);
        // Turning may take several updates; until it reports true neither the launch nor a resume
        // happens.
        if (face(fighter, mineral->position(), dt)) {
            if (!gathering_) {
                // Only a collector with arms takes a gathering place.
                if (hasArms(fighter)) mineral->addGatherer(fighter);
                doGather();
                gathering_ = true;
            } else if (paused_) {
                resumeGather();
            }
        }
    } else {
        if (sub && sub->isHold()) sub->setHold(false);
        // Only a collector still on its way looks for a better deposit. One that has begun keeps
        // its choice even when pushed out of range.
        if (!gathering_) {
            searchTimer_ -= dt;
            if (searchTimer_ <= 0) {
                int status = 0;
                Mineral* found = fighter->searchMineral(&status, gemPointOf(fighter->getSide()));
                if (found && found != mineral) {
                    // The old deposit is left before restart overwrites mineral_, or its later
                    // events would still reach this action.
                    mineral->removeObserver(this);
                    if (mineral->hasGatherer(fighter)) mineral->removeGatherer(fighter);
                    restart(found);
                }
                resetDetectionTimer();
            }
        } else if (!paused_) {
            pauseGather();
        }
    }
    return state_;
}
