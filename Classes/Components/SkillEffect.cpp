/*
 * Animates a skill's node from launch to arrival and then reports to the owning skill. The sprite
 * added at initialisation is found again by its tag, so init must run before start. Starting
 * queues a timed flight whose last step calls onArrival, which builds the beam emitter's shield or
 * hides the meteor before telling the owner. Other skill ids get no sprite, no flight and no
 * arrival.
 */
#include "Components/SkillEffect.h"

#include <cmath>

#include "Components/CaptainSkill.h"
#include "Game/Game.h"
#include "GameObject/SkillType.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kRingZ = 200;
constexpr int kFireballZ = 999;
} // namespace

SkillEffect* SkillEffect::create() { return eng::makeAutoreleased<SkillEffect>(); }

int SkillEffect::skillId() const { return type_ ? type_->getCode() : 0; }

// Passes the node through so calls can be nested inside addChild. A null node is returned as it
// is, and without a battle the node keeps the scheduler it has.
eng::Node* SkillEffect::onBattleScheduler(eng::Node* node) const {
    if (node && gGame && gGame->getScheduler()) node->setScheduler(gGame->getScheduler());
    return node;
}

bool SkillEffect::init(SkillType* type, SkillLevel* level) {
    type_ = type;
    level_ = level;
    onBattleScheduler(this);
    int id = skillId();
    if (id == CaptainSkill::kBeamEmitter)
        addChild(onBattleScheduler(eng::Sprite::create("img/Bullet/beamEmitter.png")), 0, kBeamEmitterTag);
    else if (id == CaptainSkill::kMeteor)
        addChild(onBattleScheduler(eng::Sprite::create("img/Bullet/meteorolite.png")), 0, kMeteorTag);
    return true;
}

void SkillEffect::start(CaptainSkill* owner, eng::Vec2 from, eng::Vec2 to) {
    owner_ = owner;
    from_ = from;
    to_ = to;
    int id = skillId();
    if (id == CaptainSkill::kBeamEmitter) {
        eng::Node* emitter = getChildByTag(kBeamEmitterTag);
        if (!emitter) return;
        // Flight time grows with distance: 800 units at 400 per second take 2 seconds. The ease
        // reshapes the speed along the way but not this total.
        float seconds = from.distance(to) / kBeamSpeed;
        runAction(eng::Sequence::create({eng::EaseIn::create(eng::MoveTo::create(seconds, to), 2),
                                         eng::CallFunc::create(this, &SkillEffect::onArrival)}));
        eng::Action* turn = eng::RepeatForever::create(eng::RotateBy::create(6, 360));
        // Tagged so that onArrival can find this endless turn and replace it.
        turn->setTag(kTurnActionTag);
        emitter->runAction(turn);
    } else if (id == CaptainSkill::kMeteor) {
        // The signed angle from straight up to the way back to where it came from.
        eng::Vec2 back = from - to;
        float angle = std::atan2(0 * back.y - 1 * back.x, 0 * back.x + 1 * back.y) * 180 / kPi;
        setRotation(angle);
        setScale(4);
        // Waits 2 seconds, then flies and shrinks from scale 4 to 1 together in 0.6, so arrival
        // comes after 2.6 seconds whatever the distance.
        runAction(eng::Sequence::create(
            {eng::DelayTime::create(2),
             eng::Spawn::create({eng::EaseExponentialIn::create(eng::MoveTo::create(0.6f, to)),
                                 eng::EaseExponentialIn::create(eng::ScaleTo::create(0.6f, 1))}),
             eng::CallFunc::create(this, &SkillEffect::onArrival)}));
        eng::Node* meteor = getChildByTag(kMeteorTag);
        // The flight is already queued on this node, so a missing sprite costs only the spin and
        // fire; arrival is still reported.
        if (!meteor) return;
        meteor->runAction(eng::RepeatForever::create(eng::RotateBy::create(7, 360)));
        if (eng::ParticleSystem* fire = eng::ParticleSystem::create("effects/skill_pa_fireball.plist")) {
            eng::Size size = meteor->contentSize();
            fire->setPosition(eng::Vec2(size.width / 2, size.height / 2));
            fire->setScale(2);
            // Relative particles move along with the meteor instead of staying behind where they
            // were emitted.
            fire->setPositionType(eng::ParticlePositionType::Relative);
            meteor->addChild(onBattleScheduler(fire), kFireballZ);
        }
    }
}

void SkillEffect::onArrival() {
    int id = skillId();
    if (id == CaptainSkill::kBeamEmitter) {
        if (eng::Node* emitter = getChildByTag(kBeamEmitterTag)) {
            // The old turn has to go first, or both would run and their speeds add up: 60 degrees
            // per second in flight, 90 from here on.
            emitter->stopActionByTag(kTurnActionTag);
            eng::Action* turn = eng::RepeatForever::create(eng::RotateBy::create(4, 360));
            turn->setTag(kTurnActionTag);
            emitter->runAction(turn);
        }
        int range = level_ ? level_->range : 0;
        eng::log("Maze Range: %d", range);
        eng::Sprite* ring = eng::Sprite::create("img/Bullet/shield_light.png");
        onBattleScheduler(ring);
        ring->setScale(0);
        addChild(ring, kRingZ, kRingTag);
        float width = ring->contentSize().width;
        // The range is a radius, so the ring must become twice as wide: range 300 with a 200 wide
        // image gives scale 3. An image without width gives 0 instead of a division by zero.
        float scale = width > 0 ? 2.0f * range / width : 0;
        ring->runAction(eng::EaseExponentialIn::create(eng::ScaleTo::create(0.4f, scale)));
        eng::Sprite* wave = eng::Sprite::create("img/Bullet/shield_light.png");
        onBattleScheduler(wave);
        wave->setScale(0);
        addChild(wave, kRingZ);
        // Every round starts by resetting the wave, since the previous one left it transparent and
        // enlarged; it then grows to 90% of the ring while fading out.
        wave->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::CallFuncN::create(this, &SkillEffect::set255Opacity),
             eng::Spawn::create({eng::FadeTo::create(1, 0), eng::ScaleTo::create(1, 0.9f * scale)})})));
        // Comes last, so the shield is already in place when the skill reacts.
        if (owner_) owner_->onReachDestination();
    } else if (id == CaptainSkill::kMeteor) {
        // Only hidden: the node stays in the scene, and removing it is left to others.
        setVisible(false);
        if (owner_) owner_->onReachDestination();
    }
}

// Resets the scale as well as the opacity, so each wave grows from nothing.
void SkillEffect::set255Opacity(eng::Node* node) {
    if (!node) return;
    node->setOpacity(255);
    node->setScale(0);
}
