// The battle layer's build-queue widgets (one per running build, above the build bar)
// and skill timers (a column at the top left). The battle world steps both lists with
// battle time; the widgets' own actions run on the battle scheduler.
#include "Layers/GameLayer.h"

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "UI/BuildSlot.h"
#include "UI/SkillTimer.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"

namespace {
constexpr const char* kSource = "jni/../../Classes/Layers/GameLayer";
constexpr float kBuildRowX = 164;
constexpr float kBuildRowY = 124;
constexpr float kTimerColumnX = 4;
constexpr float kTimerTop = 60;      // below the window's top edge
constexpr float kTimerGap = 16;
constexpr size_t kTimerCapacity = 3;
constexpr float kTimerReflowTime = 0.2f;

// Null when there is no battle; the callers then leave the widget on the scheduler it already has.
eng::Scheduler* battleScheduler() { return gGame ? gGame->getScheduler() : nullptr; }
} // namespace

// Places count from 1 and run to the right without a gap: with widgets 50 wide, the first stands
// at x 164 and the third at 264.
eng::Vec2 GameLayer::buildSlotPosition(int n, float widgetWidth) {
    return eng::Vec2(kBuildRowX + (n - 1) * widgetWidth, kBuildRowY);
}

// Places count from 1 and go down the screen; y is the timer's top edge. In a window 800 high with
// timers 40 high, the first is at 740 and the second at 740 - 56 = 684.
eng::Vec2 GameLayer::skillTimerPosition(int n, float timerHeight) {
    const float top = eng::Director::instance().winSize().height - kTimerTop;
    return eng::Vec2(kTimerColumnX, top - (n - 1) * (timerHeight + kTimerGap));
}

// --- Build-queue widgets ---

void GameLayer::addBuildSlot(FighterBuildTimer* timer) {
    BATTLE_ASSERT(kSource, timer, "");
    if (!timer) return;
    BuildSlot* slot = BuildSlot::create(timer);
    if (!slot) return;
    if (eng::Scheduler* battle = battleScheduler()) slot->setScheduler(battle);
    // The widget starts at the window's right edge and slips into its place from there. That place
    // is size + 1, so it must be worked out before the push below.
    slot->setPosition(eng::Director::instance().winSize().width, kBuildRowY);
    addChild(slot, kBuildSlotZ);
    slot->slipIn(buildSlotPosition(static_cast<int>(buildSlots_.size()) + 1, slot->contentSize().width));
    buildSlots_.push(slot);
}

void GameLayer::onBuildTimerExpired(FighterBuildTimer* timer) {
    // Expiry only starts the fade. The widget stays in the list until updateBuildSlots finds it
    // inactive, and a timer without a widget is ignored.
    for (BuildSlot* slot : buildSlots_)
        if (slot->getTimer() == timer) {
            slot->startFade();
            return;
        }
}

void GameLayer::updateBuildSlots(float dt) {
    bool removed = false;
    // The index moves on only past a widget that stays, because removal shifts the next one into
    // the same place.
    for (size_t i = 0; i < buildSlots_.size();) {
        BuildSlot* slot = buildSlots_[i];
        slot->update(dt);
        if (slot->isActive()) {
            ++i;
            continue;
        }
        // The build stops counting only now that its widget has faded out.
        eng::Retained<BuildSlot> keep(slot);
        // The list gives up its reference here, and keep holds the widget until it has also left
        // the layer.
        buildSlots_.removeAt(i);
        if (gGame) gGame->onBuildCompleted();
        slot->removeFromParent();
        removed = true;
    }
    if (!removed) return;
    // The remaining widgets close the gap by slipping to their new places; without a removal
    // nothing moves.
    for (size_t i = 0; i < buildSlots_.size(); ++i)
        buildSlots_[i]->slipIn(buildSlotPosition(static_cast<int>(i) + 1, buildSlots_[i]->contentSize().width));
}

int GameLayer::getActiveSlots() const {
    int n = 0;
    for (const BuildSlot* slot : buildSlots_)
        if (slot->isActive()) ++n;
    return n;
}

int GameLayer::getActiveSlots(const FighterSlot* fighterSlot) const {
    int n = 0;
    for (const BuildSlot* slot : buildSlots_)
        if (slot->isActive() && slot->getSlot() == fighterSlot) ++n;
    return n;
}

// Empties the list only: the widgets remain children of the layer. removeAllBuildSlots takes them
// off the layer as well. Neither reports a completed build.
void GameLayer::clearBuildSlots() { buildSlots_.clear(); }

void GameLayer::removeAllBuildSlots() {
    for (BuildSlot* slot : buildSlots_) slot->removeFromParent();
    buildSlots_.clear();
}

// --- Skill timers ---

SkillTimer* GameLayer::startSkillTimer(float seconds, SkillType* type) {
    if (skillTimers_.empty()) skillTimers_.reserve(kTimerCapacity);
    SkillTimer* timer = SkillTimer::create(type);
    if (!timer) return nullptr;
    // The top left corner is the anchor because skillTimerPosition gives the top edge.
    timer->setAnchorPoint(eng::Vec2(0, 1));
    if (eng::Scheduler* battle = battleScheduler()) timer->setScheduler(battle);
    timer->start(seconds);
    // The timer is not in the list yet, so its own place is size + 1.
    timer->setPosition(skillTimerPosition(static_cast<int>(skillTimers_.size()) + 1, timer->contentSize().height));
    addChild(timer, kSkillTimerZ);
    skillTimers_.push(timer);
    timer->setOpacity(100);
    timer->runAction(eng::FadeTo::create(0.4f, 255));
    // The layer and the list hold the timer, and updateSkillTimer lets go of both after it stops.
    // A caller that keeps the pointer longer must hold its own reference.
    return timer;
}

void GameLayer::updateSkillTimer(float dt) {
    bool removed = false;
    for (size_t i = 0; i < skillTimers_.size();) {
        SkillTimer* timer = skillTimers_[i];
        // A timer that stopped shows its last second for one frame and goes at the next.
        const bool wasRunning = timer->isRunning();
        timer->update(dt);
        if (wasRunning) {
            ++i;
            continue;
        }
        eng::Retained<SkillTimer> keep(timer);
        timer->removeFromParent();
        skillTimers_.removeAt(i);
        removed = true;
    }
    if (!removed) return;
    for (size_t i = 0; i < skillTimers_.size(); ++i) {
        SkillTimer* timer = skillTimers_[i];
        // A second timer can go within the 0.2 seconds of a reflow; the old move is stopped so
        // that two moves do not pull the timer to different places.
        timer->stopActionByTag(kTimerMoveActionTag);
        eng::Action* move = eng::MoveTo::create(
            kTimerReflowTime, skillTimerPosition(static_cast<int>(i) + 1, timer->contentSize().height));
        move->setTag(kTimerMoveActionTag);
        timer->runAction(move);
    }
}
