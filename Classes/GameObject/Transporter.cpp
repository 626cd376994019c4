/*
 * Flies one unit from its launch point to a chosen grid cell and hands it over there. shipUnit
 * loads the cargo and request, takeOff aims at a point on the runway line, and update then drives
 * two legs: launching towards that point, then flying to the cell centre, where land ends the
 * trip. Both legs steer towards target_, which is replaced between them. takeOff reads the
 * request, so shipUnit has to come first. The hp bar is placed in map space and has to be moved
 * and turned along with the craft.
 */
#include "GameObject/Transporter.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "Components/Move.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "Game/LandRequest.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterHpSlot.h"
#include "Map/BaseConfig.h"
#include "Map/GameMap.h"
#include "Model/TuningGlobals.h"
#include "engine/sprite/Sprite.h"

using battle::kGameSource;

namespace {

constexpr float kMaxSpeed = 100;
// From rest the airscrew passes 360 after 3.6 s and reaches its 720 limit after 7.2 s of spinning
// up.
constexpr float kSpinRate = 100;       // degrees per second, per second
constexpr float kRunwayReach = 5;      // the take-off ends this near the runway line
constexpr float kBrakeDistance = 40;
constexpr float kMinBrakeSpeed = 0.6f; // of the max speed
constexpr int kDeathZ = 145;
const eng::Vec2 kAirscrewPosition(38, 57);

// The centre of the request's grid cell in map space; the point itself without a grid.
eng::Vec2 cellCentre(const LandRequest* request, eng::Vec2 fallback) {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    GridMap* grid = map ? map->getGridMap() : nullptr;
    if (!request || !grid) return fallback;
    return grid->getGlobalGridCenter(static_cast<int>(request->cell.x), static_cast<int>(request->cell.y));
}

} // namespace

Transporter::Transporter() { kind_ = kKindTransporter; }

Transporter::~Transporter() {
    // The bar hangs under another parent, so dropping the reference alone would leave it on show.
    if (hpSlot_) hpSlot_->removeFromParent();
}

Transporter* Transporter::create() { return eng::makeAutoreleased<Transporter>(); }

bool Transporter::init(int side) {
    eng::Sprite* body = eng::Sprite::create("Fighters/transporter.png");
    addChild(body);
    airscrew_ = eng::Sprite::create("Fighters/airscrew.png");
    if (eng::Scheduler* battle = gGame ? gGame->getScheduler() : nullptr) airscrew_->setScheduler(battle);
    airscrew_->setPosition(kAirscrewPosition);
    body->addChild(airscrew_);
    bodySize_ = body->contentSize() * 0.9f;
    setSide(side);
    setHomeSide(side);
    maxHp_ = INT_MAX;
    hp_ = static_cast<uint32_t>(INT_MAX);
    speed_ = 0;
    maxSpeed_ = kMaxSpeed;
    spin_ = 0;
    spinRate_ = kSpinRate;
    launchState_ = kLaunchIdle;
    setMode(kModeMovable, true);
    setMode(kModeAttacker | kModeGatherer, false);
    alive_ = 1;
    return true;
}

void Transporter::shipUnit(Fighter* fighter, LandRequest* request) {
    BATTLE_ASSERT(kGameSource, !cargo_, "");
    cargo_ = fighter;
    request_ = request;
}

void Transporter::unshipUnit(Fighter*) {
    // The argument is not consulted: whatever is aboard is let go. With request_ cleared as well,
    // a later onKilled has nothing to cancel.
    cargo_.reset();
    request_ = nullptr;
}

// update acts on the launching and flying states alone, so a waiting craft stays put until
// takeOff.
void Transporter::setWaitState() { launchState_ = kLaunchWaiting; }

void Transporter::takeOff() {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    BaseConfig* config = map ? map->getBaseConfig(side_) : nullptr;
    eng::Vec2 p = position();
    eng::Vec2 c = cellCentre(request_, p);
    float targetY = p.y;
    if (config) {
        const eng::Rect& rect = config->launchRect;
        // With a rectangle at y 100 and 40 high, the own side aims at 140 and the other at 60.
        targetY = side_ == kSideOwn ? rect.origin.y + rect.size.height : rect.origin.y - rect.size.height;
    }
    // Where the line from here to the cell crosses the runway line; a cell level with the
    // transporter has no such point, and the cell's own x is the sensible aim.
    float targetX = c.x;
    // From (0, 0) to a cell at (100, 200) with the runway line at 50, x is 0 + 50 * 100 / 200 =
    // 25. Without a request c equals p, so the craft heads straight along y.
    if (std::fabs(c.y - p.y) > FLT_EPSILON) targetX = p.x + (targetY - p.y) * (c.x - p.x) / (c.y - p.y);
    target_ = eng::Vec2(targetX, targetY);
    launchState_ = kLaunching;
}

void Transporter::airscrewPhantom() {
    if (!airscrew_) return;
    if (spin_ <= kPhantomSpin) {
        if (airscrew_->opacity() != 255) airscrew_->setOpacity(255);
        return;
    }
    // Fades from 255 at 360 degrees per second to 180 at 720: at 540 it is 0.5 * 75 + 180 = 217.5,
    // stored as 217.
    float opacity = (1 - (spin_ - kPhantomSpin) / kPhantomSpin) * 75 + 180;
    airscrew_->setOpacity(static_cast<uint8_t>(opacity));
}

void Transporter::spinUp(float dt) {
    spin_ = std::min(spin_ + dt * spinRate_, kMaxSpin);
    airscrewPhantom();
    if (airscrew_) airscrew_->setRotation(airscrew_->rotation() + dt * spin_);
}

// The spin is not lowered past kPhantomSpin, and one already below it is kept, so the airscrew
// goes on turning until landing.
void Transporter::spinDown(float dt) {
    if (spin_ > kPhantomSpin) {
        spin_ = std::max(spin_ - dt * spinRate_, kPhantomSpin);
        airscrewPhantom();
    }
    if (airscrew_) airscrew_->setRotation(airscrew_->rotation() + dt * spin_);
}

void Transporter::accelerate(float dt) { speed_ = std::min(speed_ + dt * maxSpeed_ * gFighterSpeedVaryRate, maxSpeed_); }

void Transporter::brake(float dt) {
    speed_ = std::max(speed_ - dt * maxSpeed_ * gFighterSpeedVaryRate, kMinBrakeSpeed * maxSpeed_);
}

void Transporter::steer(float dt) {
    Move::Track(this, target_, dt * speed_, gFighterMoveOmega);
    eng::Vec2 p = position();
    if (Move::restrictWithinMap(p)) setPosition(p);
}

void Transporter::update(float dt) {
    // Ended in flight, it must not go on to land a guardian it has let go.
    if (hp_ == 0 || !alive_) return;
    if (launchState_ == kLaunching) {
        spinUp(dt);
        accelerate(dt);
        steer(dt);
        if (std::fabs(position().y - target_.y) <= kRunwayReach) {
            // The world's handler may drop its own reference; this one keeps the members below
            // valid until the block ends.
            eng::Retained<Transporter> keep(this);
            if (gGame) gGame->onPostLaunch(this);
            target_ = cellCentre(request_, target_);
            setMode(kModeTargetable, true);
            launchState_ = kLaunchFlying;
        }
        return;
    }
    if (launchState_ != kLaunchFlying) return;
    float d = position().distance(target_);
    if (d <= kBrakeDistance) {
        spinDown(dt);
        if (d <= gDistanceTolerance) {
            land();
            return;
        }
        // brake clamps upwards as well: called at speed 30 it would jump to 60. A craft slower
        // than the floor therefore keeps its speed.
        if (speed_ >= kMinBrakeSpeed * maxSpeed_) brake(dt);
    } else {
        spinUp(dt);
        accelerate(dt);
    }
    if (speed_ > 0) steer(dt);
}

// A landing is no death: the world is not told of a kill, only the observers hear that
// the transporter is gone.
void Transporter::land() {
    eng::Retained<Transporter> keep(this);
    setPosition(target_);
    // Position, cargo and request are still in place here, so the handler can read them through
    // the getters.
    if (gGame) gGame->onTransporterLanding(this);
    notifyObservers(UnitObserver::UnitKilled, nullptr);
    removeAllObservers();
    detachMiniFigure();
    detachHpSlot();
    hp_ = 0;
    alive_ = 0;
    removalCountdown_ = kRemovalUpdates;
    launchState_ = kLaunchIdle;
}

void Transporter::setPosition(eng::Vec2 p) {
    GameObj::setPosition(p);
    setHpSlotPosition();
}

void Transporter::setRotation(float degrees) {
    GameObj::setRotation(degrees);
    rotateHpSlot();
}

void Transporter::onEnter() {
    GameObj::onEnter();
    airscrewPhantom();
}

void Transporter::attachHpSlot() {
    if (hpSlot_) return;
    FighterHpSlot* slot = gGame ? gGame->createHpSlot(side_ == kSideOwn, 0) : nullptr;
    BATTLE_ASSERT(kGameSource, slot, "Null HpSlot!");
    if (!slot) return;
    hpSlot_ = slot;
    refreshHpSlot();
}

void Transporter::setHpSlotPosition() {
    if (!hpSlot_) return;
    // For a body 90 high the bar sits at local y -57. Going through the craft's own transform
    // makes the offset turn with it.
    eng::Vec2 local(0, -(bodySize_.height / 2) - 12);
    eng::Vec2 world = convertToWorldSpace(local);
    hpSlot_->setPosition(gGame ? gGame->convertToMapSpace(world) : world);
}

void Transporter::rotateHpSlot() {
    if (hpSlot_) hpSlot_->setRotation(rotation());
}

void Transporter::refreshHpSlot() {
    setHpSlotPosition();
    rotateHpSlot();
}

void Transporter::detachHpSlot() {
    if (!hpSlot_) return;
    if (gGame) gGame->removeHpSlot(hpSlot_.get());
    else hpSlot_->removeFromParent();
    hpSlot_.reset();
}

void Transporter::openShield(int) {}

void Transporter::onExplode() {
    alive_ = 0;
    if (gGame) gGame->playAnimation(side_ == kSideEnemy ? "enemyEx" : "friendEx", position(), nullptr, kDeathZ);
}

void Transporter::onKilled() {
    detachHpSlot();
    detachMiniFigure();
    cargo_.reset();
    LandRequest* request = request_;
    // Cleared before the world is called, so a nested onKilled would not cancel the request again.
    request_ = nullptr;
    // Only a request the world still holds: a purge may have deleted it already.
    if (request && gGame) {
        const std::vector<LandRequest*>& requests = gGame->getLandRequests();
        if (std::find(requests.begin(), requests.end(), request) != requests.end()) gGame->cancelLandRequest(request);
    }
}
