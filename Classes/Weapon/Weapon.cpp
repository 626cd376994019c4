/*
 * Runs one shot, ray or tool of a fighter from set-up to its end. initWithType chooses the body, a
 * launch call fixes the path, and update then moves the weapon by its type's orbit: a straight
 * flight, a chase, a ray or a gathering tool. Contacts lead to onHitTarget, onHitShield or
 * onEndFly, which deal the effect and call terminate. That call only marks the weapon as finished;
 * dropFinished takes it out of its list and leaveScene out of the scene. Shooter and target may
 * vanish between steps, so they are checked again before use.
 */
#include "Weapon/Weapon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Animation/AnimConfig.h"
#include "Animation/AnimManager.h"
#include "Animation/VDAnimation.h"
#include "Components/BeamEffect.h"
#include "Components/Move.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "Game/UnitIndex.h"
#include "GameObject/Fighter.h"
#include "GameObject/GameObj.h"
#include "GameObject/Mineral.h"
#include "GameObject/ShieldAttack.h"
#include "Map/GameMap.h"
#include "Model/TuningGlobals.h"
#include "Utils/AudioManager.h"
#include "Utils/SortUnits.h"
#include "Weapon/WeaponType.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particles/MotionStreak.h"
#include "engine/render/Texture.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/Weapon/Weapon";

constexpr float kPointHitRadius = 20;
constexpr float kSearchRange = 9600;
// Seconds: how long a ray without a running beam or two live ends stays, the pause after a search
// that found nothing, and the shorter wait after losing a target.
constexpr float kRayLifetime = 0.4f;
constexpr float kRelockInterval = 0.4f;
constexpr float kLostTargetWait = 0.2f;
constexpr int kExplosionZ = 145;
constexpr int kPassThroughZ = 46;
constexpr int kHealZ = 46;
constexpr int kChainLinkZ = 45;
constexpr double kChainFactor = 0.7;

long gLiveWeapons = 0;

// lrand48() x 2^-31: [0, 1).
float uniform() { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); }

float radians(float degrees) { return degrees * static_cast<float>(M_PI) / 180.0f; }

void playEffect(const char* path) {
    if (gAudioManager.getEffectsVolume() > 0) eng::AudioEngine::instance().playEffect(path);
}

// A unit that can no longer be shot at or worked: removed from the battle, or dead. Ore
// deposits have no hit points and are dead once they ran out.
bool isLost(const GameObj* unit) {
    if (!unit) return true;
    if (unit->getKind() == GameObj::kKindMineral) return !unit->isAlive();
    return unit->getHp() == 0;
}

Fighter* asFighter(GameObj* unit) {
    return unit && unit->getKind() == GameObj::kKindFighter ? static_cast<Fighter*>(unit) : nullptr;
}

eng::Size mapSize() {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    return map ? map->size : eng::Size();
}

int otherSide(int side) { return side == GameObj::kSideOwn ? GameObj::kSideEnemy : GameObj::kSideOwn; }

} // namespace

Weapon::Weapon() {
    hitList_.reserve(1);
    ++gLiveWeapons;
    eng::log("Alloc Weapon : %p", static_cast<void*>(this));
}

Weapon::~Weapon() {
    // The tail is a child of the weapon's parent and not of the weapon, so it has to be taken out
    // separately.
    if (tail_ && tail_->parent()) tail_->removeFromParent();
    --gLiveWeapons;
    eng::log("Weapon Released : %p", static_cast<void*>(this));
}

long Weapon::getWeaponsCount() { return gLiveWeapons; }

void Weapon::dropFinished(eng::RefArray<Weapon>& weapons) {
    for (size_t i = 0; i < weapons.size();) {
        // After a removal the next weapon moves into slot i, so i advances only when nothing was
        // removed.
        if (weapons[i]->isFinished()) weapons.removeAt(i);
        else ++i;
    }
}

bool Weapon::isAttack() const { return type_ && type_->type == kWeaponTypeAttack; }

bool Weapon::relocks() const {
    // Heal and gather types have no search of their own: with re-lock they behave as
    // without, so a lost target ends them instead of holding a dead one for ever.
    return type_ && type_->hasFlag(kWeaponFlagReLock) &&
           (type_->type == kWeaponTypeAttack || type_->type == kWeaponTypeBetray);
}

// --- Set-up and launch ---

bool Weapon::initWithType(WeaponType* type, int weaponLevel, int side, int homeSide) {
    BATTLE_ASSERT(kSource, type, "");
    if (!type) return false;
    type_ = type;
    side_ = static_cast<int16_t>(side);
    // Three cases: no animation name means a built-in texture, an empty name means no picture, and
    // a name must be known to the animation manager or the set-up fails.
    if (type->bodyAnimation) {
        const std::string& body = *type->bodyAnimation;
        eng::log("Weapon Body Texture: %s", body.c_str());
        if (body.empty()) {
            bodyKind_ = kBodyEmpty;
        } else {
            AnimConfig* entry = gAnimManager ? gAnimManager->getAnimation(body.c_str()) : nullptr;
            if (!entry) {
                // Nothing could draw the weapon; the factory reports the failure.
                eng::log("No Weapon Body Animation: %s", body.c_str());
                return false;
            }
            switch (entry->type) {
            case kAnimSingleSprite: setTexture(eng::TextureCache::instance().addImage(entry->file)); break;
            // These kinds get no texture here. The launch at a target starts the animated ones for
            // the chase and instant ray orbits, and the beam for an instant ray.
            case kAnimSprites:
            case kAnimSpriteFrames:
            case kAnimBeam: break;
            case kAnimSingleSpriteFrame:
                if (eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().get(entry->file)) setSpriteFrame(frame);
                else eng::log("No Weapon Body Frame: %s", entry->file.c_str());
                break;
            default: return false;
            }
            bodyKind_ = entry->type;
        }
    } else {
        setTexture(eng::TextureCache::instance().addImage(WeaponType::getBuiltinTexture(type->id, weaponLevel, homeSide != 0)));
        bodyKind_ = kBodyBuiltin;
    }
    setAnchorPoint(eng::Vec2(0.5f, 0.9f));
    return true;
}

// The launch for chasing, ray and tool orbits, with a target that may be null. The weapon should
// already have a parent, as attachTail adds no tail without one.
void Weapon::launch(const eng::Vec2& start, float angle, GameObj* target) {
    if (!type_) return;
    timer_ = 0;
    startPoint_ = start;
    target_ = target;
    if (target) targetSeenAt_ = target->position();
    setRotation(angle);
    setPosition(start);
    if (type_->speedMode != kWeaponSpeedInstant && type_->speedMode != kWeaponSpeedNone) homingSpeed_ = type_->initSpeed;

    const bool instant = type_->speedMode == kWeaponSpeedInstant;
    switch (type_->orbit) {
    case kWeaponOrbitZero:
        interrupted_ = false;
        if (type_->type == kWeaponTypeGather && instant)
            if (Fighter* fighter = asFighter(source_.get())) fighter->onGatherStartup();
        break;
    case kWeaponOrbitTrack:
        if (bodyKind_ == kAnimSprites || bodyKind_ == kAnimSpriteFrames) startBody();
        if (!target) {
            float a = radians(angle);
            // Angles are in degrees from straight up, clockwise: 0 gives (0, 1) and 90 gives (1,
            // 0). Without a target the weapon heads for the point at its full range in that
            // direction.
            endPoint_ = start + eng::Vec2(std::sin(a), std::cos(a)) * static_cast<float>(maxFlightDistance_);
            // A re-locking weapon flies 0.06 to 0.1 seconds before its first search; the random
            // part keeps weapons launched together from all searching in the same step.
            timer_ = 0.06f + 0.04f * uniform();
        }
        break;
    case kWeaponOrbitLinear:
        if (instant) {
            float distance = target ? start.distance(target->position()) : 0;
            if (bodyKind_ == kAnimSprites || bodyKind_ == kAnimSpriteFrames) {
                startBody();
                // With the anchor at the bottom the picture grows from the start point only. Its
                // height is scaled to the distance: 300 units with a picture 100 high gives a
                // scale of 3.
                setAnchorPoint(eng::Vec2(0.5f, 0));
                float height = contentSize().height;
                if (height > 0) setScaleY(distance / height);
            } else if (bodyKind_ == kAnimBeam) {
                AnimConfig* entry = gAnimManager ? gAnimManager->getAnimation(type_->bodyAnimation->c_str()) : nullptr;
                BeamEffect* beam = BeamEffect::create();
                if (entry && entry->beam && beam->init(entry->beam.get(), distance, colorSet_ ? &beamColor_ : nullptr)) {
                    addChild(beam);
                    beam_ = beam;
                }
            }
            // An instant ray strikes once at launch, and a shield on the target takes the damage
            // in its place. Rays with an animated body strike again through rayTick once a second.
            if (isAttack() && target && target->getHp() > 0) {
                ShieldAttack* shield = gGame ? gGame->getShieldOnUnit(target) : nullptr;
                if (shield) shield->damage(power_);
                else target->hpLostBy(static_cast<unsigned>(std::max(power_, 0)));
            } else if (type_->type == kWeaponTypeHeal && target && target->getHp() > 0) {
                // A heal ray repairs as an attacking ray hurts; otherwise it would do nothing.
                repair(target);
            }
            rayLifetime_ = kRayLifetime;
        }
        break;
    default: break;
    }
    attachTail();
    playLaunchSound();
    state_ = kStateLaunched;
}

// The launch for a flight between two fixed points; no target is stored, and hits are found on the
// way by stepStraight.
void Weapon::launch(const eng::Vec2& start, float angle, const eng::Vec2& end) {
    if (!type_) return;
    timer_ = 0;
    startPoint_ = start;
    endPoint_ = end;
    setRotation(angle);
    setPosition(start);
    if (type_->speedMode != kWeaponSpeedInstant && type_->speedMode != kWeaponSpeedNone) homingSpeed_ = type_->initSpeed;
    if (type_->orbit == kWeaponOrbitP2P && type_->speedMode != kWeaponSpeedInstant) {
        progress_ = 0;
        straightAcceleration_ = 0;
        float distance = start.distance(end);
        if (distance > 0) {
            // The flight is counted as a share from 0 to 1, so the speed is divided by the length:
            // 300 units a second over 600 units gives 0.5 a second, a flight of two seconds.
            straightSpeed_ = type_->initSpeed / distance;
        } else {
            // A flight of no length is over where it starts.
            eng::log("Weapon Flight Without Length");
            straightSpeed_ = 0;
            progress_ = 1;
        }
    }
    attachTail();
    playLaunchSound();
    state_ = kStateLaunched;
}

void Weapon::startBody() {
    if (!gGame || !type_->bodyAnimation) return;
    if (VDAnimation* body = gGame->playAnimation(type_->bodyAnimation->c_str(), this, zOrder())) bodyAnimationId_ = body->id;
}

// Reads position, parent and scheduler, so it runs after setPosition in both launches. Being a
// sibling one layer below, the tail does not turn or scale with the weapon; update moves it along.
void Weapon::attachTail() {
    if (!type_->tailAnimation || !gAnimManager || !parent()) return;
    AnimConfig* entry = gAnimManager->getAnimation(type_->tailAnimation->c_str());
    if (!entry || entry->type != kAnimStreak || !entry->streak) return;
    const StreakModel& model = *entry->streak;
    eng::MotionStreak* streak =
        eng::MotionStreak::create(model.fade, model.minSegment, model.stroke, model.color, model.texture);
    streak->setPosition(position());
    if (scheduler()) streak->setScheduler(scheduler());
    parent()->addChild(streak, zOrder() - 1);
    tail_ = streak;
}

void Weapon::playLaunchSound() {
    switch (type_->getClass()) {
    case kWeaponClassMissile: playEffect("Sounds/sound_missile_start.mp3"); break;
    case kWeaponClassBeam:
        playEffect(side_ == 0 ? "Sounds/sound_bullet_laser.mp3" : "Sounds/sound_bullet_light.mp3");
        break;
    case kWeaponClassBullet:
        if (chains_ > 0) playEffect("Sounds/sound_magnetic_shoot.mp3");
        else playEffect(side_ == 0 ? "Sounds/sound_bullet_2.mp3" : "Sounds/sound_bullet_1.mp3");
        break;
    default: break;
    }
}

// Has an effect only before the launch, where the beam is given the colour.
void Weapon::setColor(eng::Color3B color) {
    colorSet_ = true;
    beamColor_ = color;
}

// The start point changes too, because stepStraight works out the position from it and would
// otherwise jump back.
void Weapon::setStartPoint(const eng::Vec2& point) {
    startPoint_ = point;
    setPosition(point);
}

// --- The step ---

void Weapon::update(float dt) {
    // A finished weapon may still be in its list when the next step comes, so the step has to do
    // nothing then.
    if (state_ == kStateFinished || !type_) return;
    if (tail_) tail_->setPosition(position());
    // The shooter may be gone (killed, swept, destroyed) without anyone telling us.
    if (source_.wasSet() && isLost(source_.get())) onAttackerLost();
    if (state_ == kStateFinished) return;
    switch (type_->orbit) {
    case kWeaponOrbitP2P: stepStraight(dt); break;
    case kWeaponOrbitTrack: stepTrack(dt); break;
    case kWeaponOrbitLinear:
    case kWeaponOrbitZero:
        // Only rays and tools use this test. A chasing weapon checks its target by the stricter
        // isValidTarget, and a straight flight does not use its target.
        if (target_.wasSet() && isLost(target_.get())) onTargetLost();
        if (state_ == kStateFinished) return;
        if (type_->orbit == kWeaponOrbitLinear) stepRay(dt);
        else stepTool(dt);
        break;
    default:
        // Nothing tells such a weapon how to move or when to end.
        eng::log("Weapon Without Orbit: %s", type_->name.c_str());
        terminate();
        break;
    }
}

void Weapon::stepStraight(float dt) {
    // Set by a piercing hit: the shot hangs for about a tenth of a second in the unit it passes
    // and tests no hits meanwhile.
    if (pause_ > 0) {
        pause_ -= dt;
        return;
    }
    if (type_->speedMode == kWeaponSpeedInstant) {
        // It would neither move nor hit: it ends at once instead of staying for ever.
        terminate();
        return;
    }
    straightSpeed_ += dt * straightAcceleration_;
    // The limit of 1 makes a long step end exactly on the end point and not beyond it.
    progress_ = std::min(progress_ + dt * straightSpeed_, 1.0f);
    setPosition(startPoint_ + (endPoint_ - startPoint_) * progress_);
    if (!isAttack()) {
        if (progress_ >= 1) terminate();
        return;
    }
    // Shields are tested before units, so a shot that enters a shield's circle does not reach the
    // units inside it in that step.
    if (ShieldAttack* shield = hitShield(position())) {
        onHitShield(shield);
        return;
    }
    hitUnits(position());
    GameObj* hit = hitList_.empty() ? nullptr : hitList_.front().get();
    // A hit goes before the end of the flight, so a shot that strikes something at its end point
    // does not explode there a second time.
    if (hit) onHitTarget(hit);
    else if (progress_ >= 1) onEndFly();
}

// Says whether a chasing weapon may keep its target. A fighter that changes sides in flight fails
// here for attack and betray weapons, and so does a unit that stops being targetable.
bool Weapon::isValidTarget(const GameObj* unit) const {
    if (!unit || unit->getHp() == 0 || !unit->isTargetable()) return false;
    switch (type_->type) {
    case kWeaponTypeAttack:
    case kWeaponTypeBetray: return unit->getSide() != side_;
    case kWeaponTypeHeal: return unit->getSide() == side_;
    default: return true;
    }
}

void Weapon::stepTrack(float dt) {
    // Limits the whole path and not the distance from the start, so a weapon that circles its
    // target still comes to an end.
    if (flownDistance_ >= static_cast<float>(maxFlightDistance_)) {
        onEndFly();
        return;
    }
    if (isAttack())
        if (ShieldAttack* shield = hitShield(position())) {
            onHitShield(shield);
            return;
        }
    // The contact distance is drawn anew in each step, from 10 up to 20. The squares are compared,
    // which spares a square root.
    const float r = 10 + 10 * uniform();
    const float rSq = r * r;
    if (target_.wasSet()) {
        GameObj* target = target_.get();
        // onTargetLost either finds another target or sets the point to fly to; the weapon itself
        // moves again in the next step.
        if (!isValidTarget(target)) {
            onTargetLost();
            return;
        }
        targetSeenAt_ = target->position();
        if (distSq(position(), targetSeenAt_) > rSq) doTrack(dt, targetSeenAt_);
        else onHitTarget(target);
        return;
    }
    // No target, but able to look for one: it flies toward endPoint_ until timer_ runs out, then
    // searches. A search that fails starts the timer again at 0.4 seconds, so the search does not
    // run in every step.
    if (relocks()) {
        timer_ -= dt;
        if (timer_ > 0) {
            doTrack(dt, endPoint_);
            if (distSq(position(), endPoint_) <= rSq) {
                eng::Size size = mapSize();
                // Waits near the middle of the far edge: lrand48() % 80 is 0 to 79, so each
                // coordinate is moved by -40 to 39 and the weapon keeps turning toward new points.
                float x = size.width * 0.5f + static_cast<float>(-40 + lrand48() % 80);
                float y = (side_ == 0 ? size.height : 0) + static_cast<float>(-40 + lrand48() % 80);
                endPoint_ = eng::Vec2(x, y);
            }
        } else {
            GameObj* found = searchNewTarget();
            target_ = found;
            if (found) targetSeenAt_ = found->position();
            else timer_ = kRelockInterval;
        }
        return;
    }
    doTrack(dt, endPoint_);
    // Without a target or a search, reaching the last known point is the end of the flight.
    if (distSq(position(), endPoint_) <= rSq) onEndFly();
}

void Weapon::doTrack(float dt, const eng::Vec2& point) {
    // Gains 20 units of speed a second up to the type's limit: from 100, half a second gives 110.
    // Other modes keep the launch speed.
    if (type_->speedMode == kWeaponSpeedFadeIn) homingSpeed_ = std::min(homingSpeed_ + 20 * dt, type_->maxSpeed);
    flownDistance_ += dt * homingSpeed_;
    Move::Track(this, point, dt * homingSpeed_, gFighterMoveOmega * 4);
}

void Weapon::stepRay(float dt) {
    GameObj* target = target_.get();
    GameObj* source = source_.get();
    // An animated ray lasts as long as both ends exist. When one is missing, control falls through
    // to the lifetime countdown at the bottom.
    if ((bodyKind_ == kAnimSprites || bodyKind_ == kAnimSpriteFrames) && target && source) {
        eng::Vec2 from = source->position(), to = target->position();
        // Stretching and turning are redone only when an end has moved since the last step.
        if (from != lastSourcePosition_ || to != lastTargetPosition_) {
            setPosition(from);
            float height = contentSize().height;
            if (height > 0) setScaleY(from.distance(to) / height);
            setRotation(Move::signedAngleFromUp(to - from));
            lastSourcePosition_ = from;
            lastTargetPosition_ = to;
        }
        timer_ += dt;
        // A tick may end the ray (a collector filling up ends its tools): no tick after that.
        while (timer_ >= 1 && state_ != kStateFinished) {
            timer_ -= 1;
            rayTick();
        }
        return;
    }
    if (bodyKind_ == kAnimBeam) {
        if (beam_) beam_->update(dt);
        if (!beam_ || !beam_->isRunning()) terminate();
        return;
    }
    rayLifetime_ -= dt;
    if (rayLifetime_ <= 0) terminate();
}

void Weapon::rayTick() {
    GameObj* target = target_.get();
    if (!target) return;
    if (isAttack()) {
        if (target->getHp() > 0) target->hpLostBy(static_cast<unsigned>(std::max(power_, 0)));
    } else if (type_->type == kWeaponTypeHeal) {
        if (target->getHp() > 0) repair(target);
    } else if (type_->type == kWeaponTypeGather) {
        gatherFromTarget();
    }
}

void Weapon::gatherFromTarget() {
    Fighter* fighter = asFighter(source_.get());
    GameObj* target = target_.get();
    if (!fighter || !target || target->getKind() != GameObj::kKindMineral) return;
    int amount = static_cast<Mineral*>(target)->requreAmount(power_);
    // The fighter is credited with what the deposit returned, not with power_, which is only the
    // amount asked for.
    fighter->onMineralGathered(amount);
}

void Weapon::stepTool(float dt) {
    // An interrupted tool returns before the timer is advanced, so the pause brings no ore
    // afterwards.
    if (type_->type != kWeaponTypeGather || interrupted_) return;
    timer_ += dt;
    while (timer_ >= 1 && state_ != kStateFinished) {
        timer_ -= 1;
        gatherFromTarget();
    }
}

// --- Hit tests ---

ShieldAttack* Weapon::hitShield(const eng::Vec2& point) const {
    if (!gGame) return nullptr;
    for (ShieldAttack* shield : gGame->getShields()) {
        // Own shields let the shot through, as do those without armour or without an owner. The
        // circle lies around the owner's present position, so the shield moves with it.
        if (shield->getSide() == side_ || shield->getArmor() <= 0 || !shield->getOwner()) continue;
        float radius = static_cast<float>(shield->getRadius());
        if (distSq(shield->getOwner()->position(), point) <= radius * radius) return shield;
    }
    return nullptr;
}

void Weapon::hitUnits(const eng::Vec2& point) {
    hitList_.clear();
    if (!gGame) return;
    const bool piercing = type_->hasFlag(kWeaponFlagPierce);
    const GameObj* source = source_.get();
    const float limit = kPointHitRadius * kPointHitRadius;
    // A callback that returns true ends the search, so an ordinary shot collects one unit at most,
    // while a piercing one goes on through the units in reach.
    gGame->getUnitIndex().forEachNear(gGame->getAllUnits(), point, kPointHitRadius, [&](GameObj* u) {
        if (u->getHp() == 0 || u == source || u->getSide() == side_) return false;
        if (distSq(u->position(), point) > limit) return false;
        if (piercing) {
            // A slowed shot stays within reach of a unit for several steps; remembering the units
            // it met keeps it from striking the same one again.
            for (const UnitRef<>& passed : piercedList_)
                if (passed == u) return false;
            piercedList_.emplace_back(u);
        }
        hitList_.emplace_back(u);
        return !piercing;
    });
}

// Adds one unit at most: a living, damaged unit of the weapon's side other than its shooter,
// within a random 10 to 20 units of the weapon's own position.
void Weapon::getPointHitAlly(const eng::Vec2&, std::vector<GameObj*>& out) {
    if (!gGame) return;
    const float r = 10 + 10 * uniform();
    const GameObj* source = source_.get();
    const eng::Vec2 at = position();
    GameObj* found = gGame->getUnitIndex().forEachNear(gGame->getAllUnits(), at, r, [&](GameObj* u) {
        return u->getSide() == side_ && u != source && u->getHp() > 0 && u->isDamaged() &&
               distSq(u->position(), at) <= r * r;
    });
    if (found) out.push_back(found);
}

// --- Hits and ends ---

void Weapon::onHitTarget(GameObj* unit) {
    if (!unit || !gGame) return;
    // The unit may die of the hit and leave the battle; keep it until we are done.
    eng::Retained<GameObj> keep(unit);
    const eng::Vec2 at = position();
    const bool homing = type_->orbit == kWeaponOrbitTrack;
    // Splash weapons deal no separate hit: the unit struck gets its share from the area effect
    // like the others in the radius, and the switch below is left out.
    if (type_->hasFlag(kWeaponFlagSplash)) {
        if (isAttack()) {
            explode(at, true);
            gGame->splashHit(at, static_cast<float>(splashRadius_), side_, false, power_);
        } else if (type_->type == kWeaponTypeHeal) {
            gGame->splashHeal(at, static_cast<float>(splashRadius_), side_, false, power_);
        }
        if (homing) unregisterFromSource();
        terminate();
        return;
    }
    switch (type_->type) {
    case kWeaponTypeAttack: {
        // Pushes the unit along the flight direction, turned by a random -30 to 29 degrees.
        float a = radians(rotation() + static_cast<float>(-30 + lrand48() % 60));
        unit->swayTo(eng::Vec2(std::sin(a), std::cos(a)));
        int damage = power_;
        if (type_->hasFlag(kWeaponFlagPierce)) {
            // The damage falls with the units already passed. With power 90 and room for three
            // units the hits are 90, 60 and 30; the third brings pierceLeft_ to 0 and ends the
            // weapon.
            int passed = pierceTotal_ - pierceLeft_;
            if (passed == 1) damage = power_ * 2 / 3;
            else if (passed > 1) damage = power_ / 3;
            damage = std::max(damage, 1);
            --pierceLeft_;
        }
        // hpLostBy takes an unsigned number, so a negative damage has to become 0 first or it
        // would turn into a huge loss.
        unit->hpLostBy(static_cast<unsigned>(std::max(damage, 0)));
        if (type_->hasFlag(kWeaponFlagPierce) && pierceLeft_ > 0) {
            penetration(at);
            straightSpeed_ *= 0.8f;
            pause_ = 0.10f + 0.02f * uniform();
            setScale(scale() * 0.95f);
        } else {
            explode(at, true);
            terminate();
        }
        if (type_->isChain()) doWeaponChain(unit);
        break;
    }
    case kWeaponTypeHeal:
        repair(unit);
        terminate();
        break;
    case kWeaponTypeBetray: {
        eng::log("betray prob: %d", power_);
        // Power is a chance in percent: with 30, the remainders 0 to 29 of 100 succeed. At 0 or
        // below the unit never turns, at 100 it always does, provided it is a fighter.
        bool turned = power_ == 100 || (power_ > 0 && lrand48() % 100 < power_);
        if (turned)
            if (Fighter* fighter = asFighter(unit)) fighter->betrayTo(side_);
        terminate();
        break;
    }
    default: break;
    }
    if (homing) unregisterFromSource();
}

void Weapon::repair(GameObj* unit) {
    unit->getRepair(static_cast<unsigned>(std::max(power_, 0)));
    if (!gGame) return;
    // The glow is played on the unit itself, at its origin, and registered with the unit.
    if (VDAnimation* glow = gGame->playAnimation("heal", eng::Vec2(0, 0), unit, kHealZ)) {
        if (glow->node) glow->node->setScale(1.6f);
        unit->registerAnimation(glow);
    }
}

void Weapon::onHitShield(ShieldAttack* shield) {
    const eng::Vec2 at = position();
    explode(at, true);
    if (type_->isChain()) {
        doWeaponChain(at);
    } else {
        // The shield may break and be deleted: nothing reads it after this.
        shield->damage(power_);
        if (type_->orbit == kWeaponOrbitTrack) unregisterFromSource();
        if (type_->hasFlag(kWeaponFlagSplash) && isAttack() && gGame)
            gGame->splashHit(at, static_cast<float>(splashRadius_), side_, false, power_);
    }
    terminate();
}

// The end of a flight that struck nothing. Attack weapons still explode and splash here, and a
// chain weapon starts its chain from the point and not from a unit.
void Weapon::onEndFly() {
    const eng::Vec2 at = position();
    if (isAttack()) {
        explode(at, true);
        if (type_->hasFlag(kWeaponFlagSplash) && gGame)
            gGame->splashHit(at, static_cast<float>(splashRadius_), side_, false, power_);
    }
    if (type_->orbit == kWeaponOrbitTrack) unregisterFromSource();
    if (type_->isChain()) doWeaponChain(at);
    terminate();
}

void Weapon::unregisterFromSource() {
    if (Fighter* fighter = asFighter(source_.get())) fighter->onWeaponTerminate(this);
}

// --- Chains ---

namespace {

// Candidates of a chain: units of the other side with hit points that can be shot, within
// half the map's width of the centre.
bool isChainCandidate(const GameObj* u, int side, const eng::Vec2& centre, float reachSq) {
    return u->getSide() != side && u->getHp() > 0 && u->isTargetable() && distSq(u->position(), centre) <= reachSq;
}

// Of the cores and of the giant's hit points only the first of each stays.
void keepOneCoreAndOneGiantPoint(eng::RefArray<GameObj>& candidates) {
    bool core = false, giantPoint = false;
    for (size_t i = 0; i < candidates.size();) {
        int kind = candidates[i]->getKind();
        bool* seen = kind == GameObj::kKindCore ? &core : kind == GameObj::kKindGiantPoint ? &giantPoint : nullptr;
        if (seen && *seen) {
            // The index stays where it is after a removal, since the next candidate has moved into
            // this place.
            candidates.removeAt(i);
            continue;
        }
        if (seen) *seen = true;
        ++i;
    }
}

} // namespace

void Weapon::doWeaponChain(GameObj* unit) {
    if (!unit || !gGame) return;
    const eng::Vec2 centre = unit->position();
    const float reach = mapSize().width * 0.5f;
    eng::RefArray<GameObj> candidates;
    gGame->getUnitIndex().forEachNear(gGame->getAllUnits(), centre, reach, [&](GameObj* u) {
        // The unit that was struck has already taken the full hit, so it is left out of its own
        // chain.
        if (u != unit && isChainCandidate(u, side_, centre, reach * reach)) candidates.push(u);
        return false;
    });
    runChain(candidates, centre, true);
}

void Weapon::doWeaponChain(const eng::Vec2& point) {
    if (!gGame) return;
    const float reach = mapSize().width * 0.5f;
    eng::RefArray<GameObj> candidates;
    // Only the first entries of the list, as many as the weapon has links plus one.
    const UnitList& all = gGame->getAllUnits();
    for (size_t i = 0; i < all.size() && static_cast<long>(i) <= chains_; ++i)
        if (isChainCandidate(all[i], side_, point, reach * reach)) candidates.push(all[i]);
    runChain(candidates, point, false);
}

void Weapon::runChain(eng::RefArray<GameObj>& candidates, const eng::Vec2& centre, bool unitChain) {
    // Runs before sortUnits, so the core and the giant point that remain are the first in list
    // order, whatever their distance from the centre.
    keepOneCoreAndOneGiantPoint(candidates);
    if (candidates.empty()) return;
    // The first link is made whatever the count says. Raising 0 to 1 also makes explode choose the
    // chain sound for weapons outside the missile class.
    if (chains_ == 0) chains_ = 1;
    sortUnits(candidates, centre);
    auto link = [&](GameObj* to, const eng::Vec2& from, int damage, bool withSound) {
        const eng::Vec2 at = to->position();
        if (VDAnimation* arc = gGame->playAnimation("magnetic", at, nullptr, kChainLinkZ))
            if (eng::Node* node = arc->node.get()) {
                // The arc stands at the struck unit with its foot as anchor, is stretched to the
                // distance and is turned back toward the previous link.
                node->setAnchorPoint(eng::Vec2(0.5f, 0));
                float height = node->contentSize().height;
                if (height > 0) node->setScaleY(at.distance(from) / height);
                node->setRotation(Move::signedAngleFromUp(from - at));
            }
        // A shield on the unit takes the link's damage in its place.
        if (ShieldAttack* shield = gGame->getShieldOnUnit(to)) shield->damage(damage);
        else to->hpLostBy(static_cast<unsigned>(std::max(damage, 0)));
        explode(at, withSound);
    };
    // Links lose 30 percent each, cut to whole numbers on the way: power 99 gives 69, then 48,
    // then 33.
    int damage = static_cast<int>(power_ * kChainFactor);
    link(candidates[0], centre, damage, true);
    for (size_t k = 1; k < candidates.size(); ++k) {
        // Only a chain from a unit needs this limit: with chains_ at 3, the links 0, 1 and 2 are
        // made. A chain from a point was limited when its candidates were gathered.
        if (unitChain && static_cast<long>(k) >= chains_) break;
        damage = static_cast<int>(damage * kChainFactor);
        // The previous unit is the start of this arc, so the chain runs from unit to unit. Only
        // the first link has sound.
        link(candidates[k], candidates[k - 1]->position(), damage, false);
    }
}

// --- Effects ---

void Weapon::explode(const eng::Vec2& point, bool withSound) {
    if (gGame) {
        if (type_->hasFlag(kWeaponFlagSplash)) {
            float turn = static_cast<float>(lrand48() % 360);
            const char* name = side_ == 1 ? "missileEx01" : "missileEx02";
            if (VDAnimation* blast = gGame->playAnimation(name, point, nullptr, kExplosionZ))
                if (auto* sprite = dynamic_cast<eng::Sprite*>(blast->node.get())) {
                    sprite->setRotation(turn);
                    sprite->setBlendFunc(eng::BlendFunc::additive());
                    eng::Size size = sprite->contentSize();
                    float larger = std::max(size.width, size.height);
                    // Fits the larger side of the picture to the width of the blast: a radius of
                    // 50 and a picture of 200 give 100 / 200 - 0.01 = 0.49.
                    if (larger > 0) sprite->setScale(2 * static_cast<float>(splashRadius_) / larger - 0.01f);
                }
        } else if (VDAnimation* blast = gGame->playAnimation(type_->getExplodeAnimation(), point, nullptr, kExplosionZ)) {
            if (blast->node && !type_->isChain()) blast->node->setScale(2);
        }
    }
    if (!withSound) return;
    if (type_->getClass() == kWeaponClassMissile) playEffect("Sounds/sound_missile_explode.mp3");
    else if (chains_ > 0) playEffect("Sounds/sound_magnetic_explode.mp3");
}

void Weapon::penetration(const eng::Vec2& point) {
    if (!gGame) return;
    if (VDAnimation* spark = gGame->playAnimation("bullet", point, nullptr, kPassThroughZ))
        if (spark->node) {
            spark->node->setScale(2.2f);
            spark->node->setOpacity(180);
        }
}

// --- Lost units and the end ---

GameObj* Weapon::searchNewTarget() {
    if (!gGame) return nullptr;
    if (type_->type == kWeaponTypeAttack)
        return gGame->searchNearestTarget(otherSide(side_), position(), static_cast<int>(kSearchRange), false);
    if (type_->type == kWeaponTypeBetray) return gGame->searchSwayTarget(position(), side_);
    return nullptr;
}

void Weapon::onTargetLost() {
    eng::log("Weapon::onTargetLost");
    if (!type_ || state_ == kStateFinished) return;
    if (relocks()) {
        GameObj* found = searchNewTarget();
        target_ = found;
        if (found) {
            targetSeenAt_ = found->position();
        } else {
            eng::Size size = mapSize();
            // With nothing found the weapon heads off the map toward the far side: for side 0 on a
            // map 1000 by 2000 that is (500, 3600). stepTrack searches again after 0.2 seconds.
            endPoint_ = side_ == 0 ? eng::Vec2(size.width * 0.5f, size.height * 1.8f) : eng::Vec2(size.width * 0.5f, -120);
            timer_ = kLostTargetWait;
        }
        return;
    }
    if (type_->mode == kWeaponModeContinous) {
        terminate();
    } else if (type_->orbit == kWeaponOrbitTrack) {
        GameObj* target = target_.get();
        // A chasing weapon without re-lock flies on to where the target is, or was last seen if it
        // is gone, and ends there by onEndFly.
        endPoint_ = target ? target->position() : targetSeenAt_;
    }
    // Clearing the reference matters: a set reference to a lost unit would bring stepTrack here
    // again in each step, and the weapon would not move on.
    target_.reset();
}

// A weapon with the keep-lock flag outlives its shooter. The reference is cleared so that update
// does not report the same loss in the next step.
void Weapon::onAttackerLost() {
    if (type_ && !type_->hasFlag(kWeaponFlagKeepLock)) terminate();
    source_.reset();
}

void Weapon::terminate() {
    // One step can ask for the end more than once, for example when the shooter is lost during a
    // tick; only the first call has an effect.
    if (state_ == kStateFinished) return;
    state_ = kStateFinished;
    // An id below 0 means that no body animation is running. The tail is not touched here and
    // stays until leaveScene or the destructor.
    if (bodyAnimationId_ >= 0) {
        if (gGame) gGame->stopAnimation(bodyAnimationId_);
        bodyAnimationId_ = -1;
    }
}

void Weapon::setAllVisible(bool visible) {
    setVisible(visible);
    if (tail_) tail_->setVisible(visible);
}

// The tail goes first and its reference is dropped, so the destructor finds nothing left to
// remove.
void Weapon::leaveScene() {
    if (tail_) {
        tail_->removeFromParent();
        tail_.reset();
    }
    removeFromParent();
}
