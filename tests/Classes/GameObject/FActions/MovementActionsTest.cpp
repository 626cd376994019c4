// The action contract and the movement actions: moving with acceleration, braking and the
// turn rate, following, leaving the runway, teleporting, and the rule that an action
// replaced or finished inside its own update is deleted only after the fighter's update.
#include <gtest/gtest.h>

#include <cmath>

#include "../FighterFixture.h"
#include "Components/Move.h"
#include "GameObject/FActions/FActionFollow.h"
#include "GameObject/FActions/FActionLaunch.h"
#include "GameObject/FActions/FActionMove.h"
#include "GameObject/FActions/FActionTeleport.h"
#include "GameObject/FActions/FActionTransport.h"
#include "engine/particles/ParticleSystem.h"

using namespace fightertest;

namespace {

// Tests movement at two levels. Some tests call an action's update by hand with one frame's time,
// so that a single step can be measured with nothing else moving the fighter; others run whole
// frames, so that the fighter picks, replaces and recycles its actions itself. In both, an action
// is first started on its fighter and then handed over with runAction, after which the fighter is
// responsible for it; one that is never handed over is recycled by the test. ProbeAction counts
// its updates, endings and deletions, which lets the last tests tell the moment an action ends
// from the moment it is deleted.
float distance(eng::Vec2 a, eng::Vec2 b) { return std::sqrt(distSq(a, b)); }

// An action that records what happens to it and does what the test asks in its update.
class ProbeAction : public FAction {
public:
    // The counter lives in the test and not in the action, so it can still be read after the
    // action is gone.
    explicit ProbeAction(int* deaths) : FAction(kFActionReturn), deaths_(deaths) {}
    ~ProbeAction() override { ++*deaths_; }
    void start(Fighter* fighter) {
        executor_ = fighter;
        state_ = kStateRunning;
    }
    int update(float) override {
        ++updates;
        if (onUpdate) onUpdate(this);
        // Still readable and writable here, whatever the step did to the fighter's action.
        ++updates;
        // Read after the callback, so a state set there is reported to the fighter in the same
        // update.
        return state_;
    }
    void terminate() override {
        ++terminations;
        // The base class does the real ending, after which the action has no executor.
        FAction::terminate();
    }
    int updates = 0;
    int terminations = 0;
    std::function<void(ProbeAction*)> onUpdate;

private:
    int* deaths_;
};

} // namespace

class MovementActionsTest : public FighterTest {};

TEST_F(MovementActionsTest, FactoryMakesEachCodeAndRefusesOthers) {
    for (int code = kFActionMove; code <= kFActionTeleport; ++code) {
        FAction* a = world->allocFAction(code);
        ASSERT_NE(nullptr, a) << code;
        EXPECT_EQ(code, a->getTypeCode());
        EXPECT_EQ(FAction::kStateMade, a->getState());
        world->recycleFAction(a);
    }
    eng::LogCapture log;
    EXPECT_EQ(nullptr, world->allocFAction(0));
    EXPECT_EQ(nullptr, world->allocFAction(11));
    FAction* stub = world->allocFAction(kFActionPatrol);
    // A patrol action can be made, but its update does nothing and it stays in the state it was
    // made in.
    EXPECT_EQ(FAction::kStateMade, stub->update(1));
    world->recycleFAction(stub);
}

TEST_F(MovementActionsTest, AMoveStartedWithinTheToleranceEndsAtOnceWithoutAnExecutor) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 500));
    auto* move = make<FActionMove>(kFActionMove);
    // The target is about 3.6 away (3 across, 2 along). The start puts the fighter exactly on it
    // and lets go of the fighter, so no update is needed.
    move->start(f, eng::Vec2(303, 502));
    EXPECT_EQ(FAction::kStateDone, move->getState());
    EXPECT_EQ(nullptr, move->getExecutor());
    EXPECT_EQ(eng::Vec2(303, 502), f->position());
    // It was never given to the fighter with runAction, so nobody else would recycle it.
    world->recycleFAction(move);
}

TEST_F(MovementActionsTest, AMoveAcceleratesBrakesNearTheEndAndTurnsByAFractionEachStep) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 300), 1, 0);   // max speed 100
    float max = f->getMaxSpeed();
    auto* move = make<FActionMove>(kFActionMove);
    eng::Vec2 target(400, 1000);
    float heading = Move::signedAngleFromUp(target - f->position());
    move->start(f, target);
    f->runAction(move);

    float dt = kFrame;
    // From rest, one step adds this much speed. The position then advances with the new speed, not
    // the old one, which is why the distance checked below is dt * gain and not zero.
    float gain = dt * max * gFighterSpeedVaryRate;
    move->update(dt);
    EXPECT_FLOAT_EQ(gain, f->getSpeed());
    // The target lies about 8 degrees off straight (100 across, 700 along), and one step turns by
    // the share gFighterMoveOmega of that.
    EXPECT_NEAR(heading * gFighterMoveOmega, f->rotation(), 1e-3) << "a fixed share of the angle left";
    EXPECT_NEAR(dt * gain, distance(eng::Vec2(300, 300), f->position()), 1e-4);

    // Up to top speed, never above it, while far away.
    float last = 0;
    int steps = 0;
    // The 5 extra units end this loop just before the braking zone, so a braking step cannot break
    // the check that speed does not fall. The step count runs on into the next loop, whose limit
    // of 4000 covers both.
    while (distance(f->position(), target) > gDecelerateDistance + 5 && steps++ < 2000) {
        last = f->getSpeed();
        move->update(dt);
        EXPECT_LE(f->getSpeed(), max);
        EXPECT_GE(f->getSpeed(), last);
    }
    EXPECT_FLOAT_EQ(max, f->getSpeed());

    // Braking inside the distance, down to six tenths of top speed and no lower.
    while (move->getState() != FAction::kStateDone && steps++ < 4000) {
        last = f->getSpeed();
        move->update(dt);
        if (move->getState() != FAction::kStateDone) {
            // With a top speed of 100 the floor is 60; the small allowance is for rounding.
            EXPECT_GE(f->getSpeed(), 0.6f * max - 1e-4f);
        }
    }
    EXPECT_EQ(FAction::kStateDone, move->getState());
    EXPECT_EQ(target, f->position());
    EXPECT_LT(f->getSpeed(), max);
    EXPECT_GE(f->getSpeed(), 0.6f * max - 1e-4f);
}

TEST_F(MovementActionsTest, ASlowMoverInsideTheBrakingDistanceKeepsItsSpeed) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 300), 1, 0);
    // Half of top speed is below the braking floor of six tenths. With 18 units to go the move
    // must neither brake further, nor lift the speed to the floor, nor accelerate.
    f->setSpeed(0.5f * f->getMaxSpeed());
    auto* move = make<FActionMove>(kFActionMove);
    move->start(f, eng::Vec2(300, 318));
    f->runAction(move);
    int steps = 0;
    while (move->getState() != FAction::kStateDone && steps++ < 100) {
        move->update(kFrame);
        EXPECT_FLOAT_EQ(0.5f * f->getMaxSpeed(), f->getSpeed());
    }
    EXPECT_EQ(FAction::kStateDone, move->getState());
}

TEST_F(MovementActionsTest, AFollowerGoesToWhereItsTargetDiedAndStays) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 300), 1, 0);
    ProbeUnit* target = unit(1, eng::Vec2(300, 700));
    auto* follow = make<FActionFollow>(kFActionFollow);
    follow->start(f, target);
    f->runAction(follow);
    for (int i = 0; i < 40; ++i) follow->update(kFrame);
    // Moved and killed between two updates, so the follower has to learn the place of death, (360,
    // 650), and not keep the place it saw in its last step.
    target->setPosition(eng::Vec2(360, 650));
    target->hpLostBy(1000);
    follow->update(kFrame);
    EXPECT_EQ(nullptr, follow->getTarget());
    EXPECT_EQ(eng::Vec2(360, 650), follow->getLastPosition());
    for (int i = 0; i < 600; ++i) follow->update(kFrame);
    // It stops at its keep distance, not on the spot itself; 1 is allowed for the last step.
    EXPECT_LE(distance(f->position(), eng::Vec2(360, 650)), follow->getKeepDistance() + 1.0f);
    EXPECT_FLOAT_EQ(0, f->getSpeed());
    eng::Vec2 rest = f->position();
    for (int i = 0; i < 30; ++i) follow->update(kFrame);
    EXPECT_EQ(rest, f->position());
    EXPECT_EQ(FAction::kStateRunning, follow->getState()) << "a follow never ends by itself";
}

TEST_F(MovementActionsTest, AHeldFollowerAtRestOnlyEdgesAwayFromItsTarget) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 300), 1, 0);
    ProbeUnit* target = unit(1, eng::Vec2(305, 306));
    auto* follow = make<FActionFollow>(kFActionFollow);
    follow->start(f, target);
    f->runAction(follow);
    follow->setHold(true);
    follow->update(kFrame);
    float step = 10 * kFrame;
    // The target is 5 and 6 away on the two axes, yet both coordinates shift by the same step:
    // only the side the target is on counts, not how far it is. The position is changed directly,
    // so speed stays 0.
    EXPECT_EQ(eng::Vec2(300 - step, 300 - step), f->position());
    EXPECT_FLOAT_EQ(0, f->getSpeed());
}

TEST_F(MovementActionsTest, ALaunchWaitsAtClosedDoorsThenLeavesTheRunwayWithItsAbilities) {
    // Left out of the world at first, so the waiting state can be checked before any frame updates
    // it.
    Fighter* f = unregistered(packaged("pf21"), 0, eng::Vec2(320, 100));
    auto* launch = make<FActionLaunch>(kFActionLaunch);
    launch->start(f, eng::Vec2(320, 100 + gDecelerateDistance * gDecelerateDistance + kOwnRunway.size.height));
    f->runAction(launch);
    float line = launch->getRunwayLine();
    EXPECT_FLOAT_EQ(kOwnRunway.origin.y + kOwnRunway.size.height, line);
    EXPECT_EQ(GameObj::kLaunchWaiting, f->getLaunchState()) << "the probe station's doors are shut";
    EXPECT_FALSE(f->isTargetable());
    EXPECT_FALSE(f->hasMode(GameObj::kModeAttacker));
    EXPECT_TRUE(f->isMovable());

    // As the station does once its doors are open.
    world->registerGameObj(f);
    frames(20);
    EXPECT_EQ(eng::Vec2(320, 100), f->position()) << "nothing moves while it waits";
    EXPECT_EQ(launch, f->getCurrentAction());
    f->startLaunch();
    int n = 0;
    while (f->getCurrentAction() == launch && n++ < 200) frames(1);
    // The launch ends near the line rather than on it, so the allowance is 6 plus what top speed
    // covers in one frame.
    EXPECT_NEAR(line, f->position().y, 6 + f->getMaxSpeed() * kFrame);
    EXPECT_TRUE(f->isTargetable());
    EXPECT_TRUE(f->hasMode(GameObj::kModeAttacker));
    frames(1);
    ASSERT_NE(nullptr, f->getCurrentAction());
    EXPECT_EQ(kFActionAttack, f->getCurrentAction()->getTypeCode()) << "then it fights";

    eng::LogCapture log;
    f->startLaunch();
    f->startLaunch();
    EXPECT_TRUE(log.containsSubstring("function:")) << "a second launch is reported";
}

TEST_F(MovementActionsTest, ATeleportAtTheLeftEdgeOpensItsPortalInsideTheMap) {
    // The next test shows the portal opening 46 to 49 from the collector. From x = 3 and facing
    // the edge that would be outside the map, so it is held at x = 6 while y stays 900.
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(3, 900), 1, 270);
    auto* teleport = make<FActionTeleport>(kFActionTeleport);
    teleport->start(c, eng::Vec2(330, 170));
    c->runAction(teleport);
    EXPECT_FLOAT_EQ(6, teleport->getPortalPoint().x);
    EXPECT_FLOAT_EQ(900, teleport->getPortalPoint().y);
    EXPECT_FALSE(c->isTargetable());
    EXPECT_FALSE(c->isKeepApart());
}

TEST_F(MovementActionsTest, ATeleportJumpsToItsDestinationFacingTheGemAndHandsOverToTheWayHome) {
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(300, 1500), 1, 0);
    c->onMineralGathered(5);
    auto* teleport = make<FActionTeleport>(kFActionTeleport);
    eng::Vec2 destination(330, 170);
    teleport->start(c, destination);
    c->runAction(teleport);
    // Copied now, because the teleport is deleted once the collector has moved on.
    eng::Vec2 portal = teleport->getPortalPoint();
    EXPECT_GE(distance(portal, eng::Vec2(300, 1500)), 46);
    EXPECT_LT(distance(portal, eng::Vec2(300, 1500)), 49);
    // Portals are particle systems directly under the element layer: one opens at the start and a
    // second one at the destination.
    auto portals = [&] {
        int n = 0;
        for (eng::Node* child : layer->getElementLayer()->children())
            if (dynamic_cast<eng::ParticleSystem*>(child)) ++n;
        return n;
    };
    EXPECT_EQ(1, portals());

    int n = 0;
    while (c->getCurrentAction() == teleport && n++ < 300) frames(1);
    ASSERT_NE(nullptr, c->getCurrentAction());
    EXPECT_EQ(kFActionTransport, c->getCurrentAction()->getTypeCode());
    EXPECT_EQ(0u, world->pendingRecycles()) << "the teleport went at the recycle point";
    EXPECT_EQ(2, portals());
    float facing = Move::signedAngleFromUp(kOwnGem - destination);
    // Still exact, because the way home has taken over but has not moved the collector yet.
    EXPECT_EQ(destination, c->position());
    EXPECT_NEAR(facing, c->rotation(), 1e-3);
    EXPECT_TRUE(c->isTargetable());

    // The way home ends at the gem point with the load delivered.
    n = 0;
    while (c->getCarriedOre() > 0 && n++ < 600) frames(1);
    EXPECT_EQ(0, c->getCarriedOre());
    EXPECT_EQ(kOwnGem, c->position());
}

// --- The recycle rule ---

TEST_F(MovementActionsTest, AnActionReplacedInsideItsOwnUpdateIsDeletedOnlyAfterTheFightersUpdate) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 300));
    int deaths = 0;
    auto* first = new ProbeAction(&deaths);
    first->start(f);
    f->runAction(first);
    // Stays -1 if the callback never runs, so the check for 0 below also proves that the
    // replacement took place.
    int deathsDuringUpdate = -1;
    first->onUpdate = [&](ProbeAction* self) {
        auto* next = new ProbeAction(&deaths);
        next->start(f);
        f->runAction(next);   // replaces `self` while it runs
        // runAction ends the old action at once and takes its fighter away, but leaves the object
        // alive, since its update is still on the stack.
        EXPECT_EQ(1, self->terminations);
        EXPECT_EQ(nullptr, self->getExecutor());
        deathsDuringUpdate = deaths;
    };
    frames(1);
    EXPECT_EQ(0, deathsDuringUpdate);
    EXPECT_EQ(1, deaths) << "deleted at the recycle point after the unit's update";
    // The new action was allocated while the old one was still alive, so the two addresses cannot
    // be the same.
    EXPECT_NE(first, f->getCurrentAction());
}

TEST_F(MovementActionsTest, AnActionFinishedInsideItsOwnUpdateIsRecycledOnceAndReplacedNextUpdate) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 300));
    int deaths = 0;
    auto* only = new ProbeAction(&deaths);
    only->start(f);
    f->runAction(only);
    only->onUpdate = [](ProbeAction* self) { self->setState(FAction::kStateDone); };
    frames(1);
    EXPECT_EQ(1, deaths);
    // Finishing leaves the fighter with no action for the rest of this frame; it chooses the next
    // one in its following update.
    EXPECT_EQ(nullptr, f->getCurrentAction());
    frames(1);
    ASSERT_NE(nullptr, f->getCurrentAction());
    EXPECT_EQ(kFActionAttack, f->getCurrentAction()->getTypeCode());
}

TEST_F(MovementActionsTest, ACollectorFillingUpInsideItsActionsUpdateStartsHomeSafely) {
    // As a gathering tool does when it delivers the last ore during the collector's step.
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(300, 900));
    int deaths = 0;
    auto* working = new ProbeAction(&deaths);
    working->start(c);
    c->runAction(working);
    // 1000 is more than any load it has room for, so the collector is full on the first call and
    // replaces this action from inside the action's own update.
    working->onUpdate = [c](ProbeAction*) { c->onMineralGathered(1000); };
    frames(1);
    EXPECT_EQ(1, deaths) << "the filled-up action went at the recycle point";
    ASSERT_NE(nullptr, c->getCurrentAction());
    EXPECT_EQ(kFActionTransport, c->getCurrentAction()->getTypeCode());
}

TEST_F(MovementActionsTest, AFighterOutlivingItsWorldDeletesItsOwnAction) {
    int deaths = 0;
    // This reference keeps the fighter alive when the world is deleted.
    eng::Retained<Fighter> keep;
    {
        Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 300));
        keep = f;
        auto* action = new ProbeAction(&deaths);
        action->start(f);
        f->runAction(action);
    }
    delete world;   // the scene may hold battle objects longer than the world
    world = nullptr;
    // Cleared along with the world, so that code running while the fighter is destroyed finds no
    // game instead of a deleted one.
    gGame = nullptr;
    EXPECT_LE(deaths, 1) << "the world's purge may end the action, once";
    // The scene, the autorelease pool and the test's own reference may each still hold the
    // fighter. Only when all three have let go is it destroyed, and with it an action the world
    // did not end; either way the count must finish at exactly 1.
    keep->removeFromParent(true);
    eng::AutoreleasePool::instance().drain();
    keep.reset();
    EXPECT_EQ(1, deaths);
    world = new Game();   // the fixture's teardown deletes one
    gGame = world;
}
