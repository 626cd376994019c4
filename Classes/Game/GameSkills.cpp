// Captain skills in battle: launching a skill of a slot (at once, or at a point the
// player taps), the shared skill energy, the active skills and the target markers.
#include "Components/CaptainSkill.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/Captain.h"
#include "GameObject/SkillType.h"
#include "Layers/CaptainPanel.h"
#include "Layers/GameLayer.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"

namespace {
// This skill is refused when no unit could change sides.
constexpr int kRebelSkill = 9;
constexpr int kTeleportSkill = 7;
constexpr int kTargetNone = 0;
constexpr int kTargetPoint = 2;
constexpr int kSkillMarkerZ = 44;
// The largest signed 32-bit value; at 1.6 seconds a round the marker's pulse does not end in
// practice.
constexpr unsigned kForever = 0x7fffffff;
} // namespace

// The result tells the caller what happened: 0 nothing, 1 launched, 2 waiting for a point, 3 a
// waiting skill called off by choosing it again, 4 refused because there is no one to turn.
int Game::onLaunchSkill(int slot) {
    if (state_ != kGsPlay || !captain_) return 0;
    Skill* skill = captain_->getSkill(slot);
    if (!skill || !skill->getSkillType()) return 0;
    CaptainPanel* panel = layer_ ? layer_->getCaptainPanel() : nullptr;
    if (pendingSkill_ == skill) {
        if (panel) panel->cancelSkill();
        pendingSkill_ = nullptr;
        return 3;
    }
    // Only one skill can wait for a point, so choosing another drops the first.
    if (pendingSkill_) {
        if (panel) panel->cancelSkill();
        pendingSkill_ = nullptr;
    }
    SkillType* type = skill->getSkillType();
    switch (type->getTarget()) {
        case kTargetNone:
            if (type->getCode() == kRebelSkill && !isAnyPotentialBetrayer(0)) return 4;
            launchSkill(skill);
            return 1;
        case kTargetPoint:
            // Drops a guardian selection, so the next tap on the map has one meaning. onSelectSlot
            // does the reverse with cancelCurrSkill.
            cancelSelecteSlot();
            pendingSkill_ = skill;
            return 2;
        default:
            return 0;
    }
}

// Launches without a point. It spends all the energy the captain has, not a price per skill.
void Game::launchSkill(Skill* skill) {
    if (!skill || !skill->getSkillType()) return;
    if (captain_) useSkillEnergy(captain_->getSkillEnergy());
    SkillType* type = skill->getSkillType();
    // A continuous skill that is still active is started over instead of being added a second
    // time.
    if (type->isContinuous())
        if (CaptainSkill* running = querySkill(skill)) {
            running->restart();
            return;
        }
    auto* launched = new CaptainSkill();
    // Not registered yet at this point, so a failed skill has to be deleted here.
    if (!launched->init(type, skill->getLevel())) {
        delete launched;
        return;
    }
    // Registered before the launch, so querySkill already finds it while launch runs.
    registerSkill(launched);
    launched->launch();
}

// Unlike the version without a point, this one does not look for a running skill and makes a new
// one each time.
void Game::launchSkill(Skill* skill, eng::Vec2 point) {
    if (!skill || !skill->getSkillType()) return;
    if (captain_) useSkillEnergy(captain_->getSkillEnergy());
    auto* launched = new CaptainSkill();
    if (!launched->init(skill->getSkillType(), skill->getLevel())) {
        delete launched;
        return;
    }
    registerSkill(launched);
    launched->launch(point);
}

void Game::launchSkill(eng::Vec2 point) {
    if (!pendingSkill_) return;
    eng::log("Launch Skill At : %f %f", point.x, point.y);
    Skill* skill = pendingSkill_;
    // Cleared before the launch, so a call that comes back in here meanwhile finds nothing
    // pending. The local copy is kept for the panel's slot number.
    pendingSkill_ = nullptr;
    launchSkill(skill, point);
    if (CaptainPanel* panel = layer_ ? layer_->getCaptainPanel() : nullptr)
        panel->onSkillLaunched(captain_ ? captain_->getSkillNum(skill) : -1);
}

void Game::cancelCurrSkill() {
    if (!pendingSkill_) return;
    if (CaptainPanel* panel = layer_ ? layer_->getCaptainPanel() : nullptr) panel->cancelSkill();
    pendingSkill_ = nullptr;
}

// With no captain, an amount below 1 or no energy left, nothing is taken and no event is sent.
// Otherwise the event follows the subtraction, so listeners read the new value.
void Game::useSkillEnergy(int n) {
    eng::log("Use Skill Energy: %d", n);
    if (!captain_ || n < 1 || captain_->getSkillEnergy() < 1) return;
    captain_->subSkillEnergy(n);
    gEventDispatcher.dispatchEvent(kEventSkillEnergyChanged, nullptr);
}

void Game::rechargeSkillEnergy(int n) {
    int energy = captain_ ? captain_->getSkillEnergy() : 0;
    eng::log("Recharge Skill Energy: %d (%d)", n, energy);
    // At full energy it stops here, so the full event is sent when the maximum is reached and not
    // again on further recharges.
    if (!captain_ || n < 1 || energy == Captain::kMaxSkillEnergy) return;
    captain_->addSkillEnergy(n);
    gEventDispatcher.dispatchEvent(kEventSkillEnergyChanged, nullptr);
    if (captain_->getSkillEnergy() == Captain::kMaxSkillEnergy)
        gEventDispatcher.dispatchEvent(kEventSkillEnergyFull, nullptr);
}

void Game::registerSkill(CaptainSkill* skill) {
    if (!skill) return;
    if (activeSkills_.capacity() == 0) activeSkills_.reserve(3);
    activeSkills_.push_back(skill);
}

// Compares type pointers, so two Skill objects that share a type count as the same skill.
CaptainSkill* Game::querySkill(Skill* skill) const {
    SkillType* type = skill ? skill->getSkillType() : nullptr;
    if (!type) return nullptr;
    for (CaptainSkill* active : activeSkills_)
        if (active->getType() == type) return active;
    return nullptr;
}

CaptainSkill* Game::querySkill(int id) const {
    for (CaptainSkill* active : activeSkills_)
        if (active->getType() && active->getType()->getCode() == id) return active;
    return nullptr;
}

// The argument is not used: teleporting depends only on skill code 7 being among the active
// skills.
bool Game::canTeleport(int) const { return querySkill(kTeleportSkill) != nullptr; }

// The marker shrinks from double to normal size in 0.4 seconds while making half a turn, then
// pulses between 0.8 and 1. Nothing here removes it, so the caller has to do that through the
// returned node.
eng::Node* Game::createSkillPoint(eng::Vec2 point) {
    eng::Sprite* marker = eng::Sprite::create("img/icons/icon_target_point.png");
    marker->setPosition(point);
    if (scheduler_) marker->setScheduler(scheduler_.get());
    if (eng::Node* layer = getElementLayer()) layer->addChild(marker);
    marker->setScale(2);
    marker->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::ScaleTo::create(0.4f, 1.0f), eng::RotateBy::create(0.4f, 180)}),
         eng::Repeat::create(
             eng::Sequence::create({eng::ScaleTo::create(0.8f, 0.8f), eng::ScaleTo::create(0.8f, 1.0f)}), kForever)}));
    return marker;
}

eng::Node* Game::createMeteorolitePoint(eng::Vec2 point) {
    eng::Sprite* crater = eng::Sprite::create("img/Bullet/eteoriteCrater.png");
    crater->setPosition(point);
    crater->setOpacity(0);
    crater->setScale(2);
    if (scheduler_) crater->setScheduler(scheduler_.get());
    // One and One add the crater's colours to those beneath, so it glows and its dark parts
    // vanish.
    crater->setBlendFunc(eng::BlendFunc(eng::BlendFactor::One, eng::BlendFactor::One));
    if (eng::Node* layer = getElementLayer()) layer->addChild(crater, kSkillMarkerZ);
    // The first round fades in from 0; later ones swing between opacity 100 and 255.
    crater->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeTo::create(0.4f, 255), eng::FadeTo::create(0.4f, 100)})));
    return crater;
}
