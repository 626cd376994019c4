#include "GameObject/FActions/FActionTeleport.h"

#include <cmath>
#include <cstdlib>

#include "Components/Move.h"
#include "Game/Game.h"
#include "Game/UnitIndex.h"
#include "GameObject/FActions/FActionMove.h"
#include "GameObject/Fighter.h"
#include "Map/GameMap.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/particles/ParticleSystem.h"

namespace {
constexpr const char* kPortalEffect = "effects/portal_effect.plist";
constexpr float kPortalReach = 6;       // how near the portal counts as in it
constexpr float kEdgeMargin = 6;        // a portal beyond a side edge is put this far inside
constexpr float kPortalTurn = 6;        // seconds per turn
constexpr float kFirstPortalStop = 0.9f;
constexpr float kSecondPortalStop = 0.6f;

// A portal on the element layer at the fighter's z order, turning for ever; it removes
// itself once stopped and empty.
eng::ParticleSystem* openPortal(eng::Vec2 at, int z) {
    eng::Node* layer = gGame ? gGame->getElementLayer() : nullptr;
    if (!layer) return nullptr;
    eng::ParticleSystem* portal = eng::ParticleSystem::create(kPortalEffect);
    if (!portal) return nullptr;
    // The battle scheduler: a paused battle freezes its portals too.
    if (eng::Scheduler* scheduler = gGame->getScheduler()) portal->setScheduler(scheduler);
    portal->setPositionType(eng::ParticlePositionType::Grouped);
    portal->setAutoRemoveOnFinish(true);
    portal->setPosition(at);
    layer->addChild(portal, z);
    portal->runAction(eng::RepeatForever::create(eng::RotateBy::create(kPortalTurn, 360)));
    return portal;
}

void stopPortalAfter(eng::ParticleSystem* portal, float delay) {
    if (!portal) return;
    portal->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create(portal, &eng::ParticleSystem::stopSystem)}));
}
} // namespace

void FActionTeleport::start(Fighter* fighter, eng::Vec2 destination) {
    destination_ = destination;
    if (!fighter) {
        state_ = kStateDone;
        return;
    }
    executor_ = fighter;
    startPoint_ = fighter->position();
    fighter->setMode(GameObj::kModeTargetable, false);
    fighter->setKeepApart(false);

    float reach = 46 + static_cast<float>(lrand48() % 3);
    float r = eng::degToRad(fighter->rotation());
    eng::Vec2 portal(startPoint_.x + reach * std::sin(r), startPoint_.y + reach * std::cos(r));
    float width = gGame && gGame->getMap() ? gGame->getMap()->size.width : 0;
    if (portal.x <= 0) portal.x = kEdgeMargin;
    else if (portal.x >= width) portal.x = width - kEdgeMargin;
    portalPoint_ = portal;

    FAction* sub = firstSubAction();
    if (!sub || sub->getTypeCode() != kFActionMove) {
        sub = gGame ? gGame->allocFAction(kFActionMove) : nullptr;
        if (sub) addSubAction(sub);
    }
    if (sub) static_cast<FActionMove*>(sub)->start(fighter, portalPoint_);

    portal_ = openPortal(portalPoint_, fighter->zOrder());
    phase_ = kPhaseMoving;
    state_ = kStateRunning;
}

int FActionTeleport::update(float dt) {
    if (state_ == kStateDone) return state_;
    if (phase_ != kPhaseMoving || !executor_) return state_;
    Fighter* fighter = executor_;
    if (FAction* move = firstSubAction()) move->update(dt);
    if (distSq(fighter->position(), portalPoint_) > kPortalReach * kPortalReach) return state_;

    phase_ = kPhaseJumped;
    fighter->setPosition(destination_);
    eng::Vec2 gem = destination_;
    if (BaseConfig* config = gGame && gGame->getMap() ? gGame->getMap()->getBaseConfig(fighter->getSide()) : nullptr)
        gem = config->gemPoint;
    if (gem != destination_) fighter->setRotation(Move::signedAngleFromUp(gem - destination_));
    fighter->setMode(GameObj::kModeTargetable, true);
    fighter->setKeepApart(true);
    state_ = kStateDone;

    stopPortalAfter(portal_.get(), kFirstPortalStop);
    portal_.reset();
    stopPortalAfter(openPortal(destination_, fighter->zOrder()), kSecondPortalStop);

    // The fighter replaces this action by its way home; the world deletes this one only
    // after the fighter's update, but nothing here needs it any more.
    fighter->onTeleported();
    return kStateDone;
}
