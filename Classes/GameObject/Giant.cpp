/*
 * Assembles a giant from its type's records and runs it until the world may remove it. init must
 * come first: it builds the part tree, the guns and the hit points. While the giant lives, update
 * runs the guns, levels the points' hp and advances when no gun is aiming. Damage arrives through
 * onPointHpChange, which takes the lowest hp among the points and the core and, at zero, starts
 * the death. From then on update only fades the parts, while explodeFunc reschedules itself until
 * its count runs out.
 */
#include "GameObject/Giant.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Animation/VDAnimation.h"
#include "Components/Move.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/FighterHpSlot.h"
#include "GameObject/GiantPoint.h"
#include "GameObject/GiantType.h"
#include "GameObject/UnitRandom.h"
#include "Model/FighterManager.h"
#include "Weapon/Weapon.h"
#include "Weapon/WeaponFactory.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"

using battle::kGameSource;

namespace {

constexpr float kConeHalfAngle = 60;     // degrees either side of the gun's rest heading
constexpr float kLevelBand = 8;          // a unit must be this far below the gun
constexpr float kTargetSwitch = 20;      // a new target must be this much nearer or farther
constexpr float kTurnBackRate = 30;      // degrees per second
constexpr float kDegToRad = 3.14159265358979f / 180;

// The size of the difference of two headings, in 0..180 degrees.
float headingDiff(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    // Headings 350 and 10 differ by 340 one way round, which folds to 20.
    if (d > 180) d = 360 - d;
    eng::log("diff: %f", static_cast<double>(d));
    return d;
}

} // namespace

// --- Giant::Gun ---

Giant::Gun::Gun(const GiantGun* record, Giant* giant, eng::Node* part, WeaponType* weapon)
    : part_(part), record_(record), weapon_(weapon), giant_(giant) {}

Giant::Gun::~Gun() {}

eng::Vec2 Giant::Gun::getMuzzlePosition() const {
    if (!part_ || !record_) return {};
    // The muzzle is stored in the part's own space, so it swings along as the part turns.
    eng::Vec2 world = part_->convertToWorldSpace(record_->muzzle);
    return gGame ? gGame->convertToMapSpace(world) : world;
}

eng::Vec2 Giant::Gun::getMapPosition() const {
    if (!part_) return {};
    eng::Vec2 world = part_->convertToWorldSpace(eng::Vec2(0, 0));
    return gGame ? gGame->convertToMapSpace(world) : world;
}

float Giant::Gun::getWorldAngle() const {
    if (!part_) return 0;
    return part_->rotation() + (part_->parent() ? part_->parent()->rotation() : 0);
}

float Giant::Gun::getRestAngle() const {
    GiantType* type = giant_ ? giant_->getType() : nullptr;
    // Part numbers in the records start at 1; a number outside the parts gives a rest angle of 0.
    if (!type || !record_ || record_->part < 1 || record_->part > static_cast<int>(type->parts.size())) return 0;
    return type->parts[static_cast<size_t>(record_->part - 1)].rotation;
}

// Gives 0.1 s plus a random share of up to 0.3 s, which spreads the searches of several guns over
// different updates.
void Giant::Gun::resetSearchTimer() { searchTimer_ = 0.1f + unitrandom::upTo(0.3f); }

// Below the gun by more than 8, beyond the muzzle, and inside the cone around the rest
// heading as the giant is turned now.
bool Giant::Gun::isAbleAttack(const eng::Vec2& point) {
    eng::Vec2 gun = getMapPosition();
    // With the gun at y 500 only points under 492 pass. The negated comparison also rejects a
    // coordinate that is not a number.
    if (!(point.y < gun.y - kLevelBand)) return false;
    float muzzle = record_ ? record_->muzzle.y : 0;
    // Compares squares to avoid a root: a muzzle 30 from the origin needs a squared distance above
    // 916, a little over 30.
    if (!(distSq(point, gun) > muzzle * muzzle + 16)) return false;
    float rest = getRestAngle() + (giant_ ? giant_->rotation() : 0);
    return headingDiff(Move::signedAngleFromUp(point - gun), rest) <= kConeHalfAngle;
}

GameObj* Giant::Gun::searchTarget() {
    if (!gGame || !part_) return nullptr;
    eng::Vec2 gun = getMapPosition();
    // The search has no distance limit, so a gun can hold a target beyond its range; update checks
    // the range before it fires.
    return gGame->getUnitIndex().nearest(gGame->getOwnUnits(), gun, UnitIndex::kNoLimit, [this](GameObj* unit) {
        return unit->getHp() > 0 && isAbleAttack(unit->position());
    });
}

void Giant::Gun::doAttack() {
    WeaponFactory* factory = gGame ? gGame->getWeaponFactory() : nullptr;
    if (!weapon_ || !record_ || !factory) return;
    eng::Vec2 muzzle = getMuzzlePosition();
    // A burst shares out the record's attack: 100 over 3 shots gives 33 each, the remainder being
    // lost. The max keeps a burst of 0 from dividing by zero.
    int power = record_->attack / std::max(record_->burst, 1);
    float angle = getWorldAngle();
    Weapon* weapon = nullptr;
    // These weapons need a living target. If it died during a burst, the shot is skipped and not
    // counted in shots_, though the burst still moves on. The other branch fires along the gun's
    // heading and needs no target.
    if (weapon_->orbit != kWeaponOrbitP2P) {
        GameObj* target = target_.get();
        if (!target || target->getHp() == 0) return;
        ++shots_;
        weapon = factory->launchWeapon(weapon_, GameObj::kSideEnemy, target, muzzle, power, record_->splashRadius,
                                       &angle, record_->range * 3);
    } else {
        float reach = static_cast<float>(record_->range);
        // A piercing shot flies a fifth farther: range 400 becomes 480.
        if (weapon_->hasFlag(kWeaponFlagPierce)) reach *= 1.2f;
        ++shots_;
        // Heading 0 points up, so sine gives x and cosine gives y. At 180 degrees and reach 400
        // the end lies 400 straight below the muzzle.
        eng::Vec2 end = muzzle + eng::Vec2(std::sin(angle * kDegToRad), std::cos(angle * kDegToRad)) * reach;
        weapon = factory->launchWeapon(weapon_, GameObj::kSideEnemy, end, muzzle, &angle, static_cast<float>(power),
                                       record_->splashRadius, record_->pierceCount);
    }
    if (!weapon) return;
    // Only weapons that outlast the shot are kept, so that loseTarget can tell them when their
    // target is gone.
    if (weapon_->hasFlag(kWeaponFlagAttachSource) || weapon_->mode == kWeaponModeContinous ||
        weapon_->orbit == kWeaponOrbitTrack)
        registerWeapon(weapon);
}

void Giant::Gun::loseTarget() {
    GameObj* target = target_.get();
    if (target) {
        dropFinishedWeapons();
        // Walks a copy, so the loop stays valid if a weapon leaves weapons_ while it is being
        // told.
        eng::RefArray<Weapon> aimed(weapons_);
        for (Weapon* weapon : aimed)
            if (weapon->getTarget() == target) weapon->onTargetLost();
    }
    target_.reset();
    resetSearchTimer();
    bursting_ = false;
    // The gun stays where it points for 1 to 1.4 s before turnBack starts to move it.
    restTimer_ = 1 + unitrandom::upTo(0.4f);
    returning_ = false;
    // Without a target the gun aims at nothing, so it no longer holds the giant back.
    aiming_ = false;
}

// Works in two stages: restTimer_ runs out and sets returning_, then later updates turn the part
// until rotateTo reports arrival. Both angles are the part's own, without its parent's rotation.
// At 30 degrees per second, a gun 60 degrees off needs 2 s.
void Giant::Gun::turnBack(float dt) {
    if (returning_) {
        float heading = 0;
        float rest = getRestAngle();
        if (Move::rotateTo(part_->rotation(), rest, dt * kTurnBackRate, &heading)) {
            part_->setRotation(rest);
            returning_ = false;
        } else {
            part_->setRotation(heading);
        }
        return;
    }
    if (restTimer_ > 0) {
        restTimer_ -= dt;
        if (restTimer_ <= 0) returning_ = true;
    }
}

// Each update takes one of three paths: continue a burst, deal with a held target, or search for
// one.
void Giant::Gun::update(float dt) {
    eng::log("value: %f", static_cast<double>(dt));
    if (!part_ || !record_) return;
    const int burst = std::max(record_->burst, 1);

    if (bursting_) {
        GameObj* target = target_.get();
        // wasSet tells a target that has gone from one that was never set. Only the reference is
        // dropped here; the burst runs on to its last shot.
        if (target_.wasSet() && (!target || target->getHp() == 0)) {
            target_.reset();
            aiming_ = false;
        }
        burstTimer_ += dt;
        // Timers count seconds while the record holds milliseconds: an interval of 150 is due at
        // 0.15 s.
        if (burstTimer_ * 1000 >= static_cast<float>(record_->shotInterval)) {
            doAttack();
            // Exactly `burst` shots: the one that started the burst and burst - 1 more.
            ++burstIndex_;
            // With a burst of 3 the index starts at 1 beside the first shot, then reaches 2 and 3,
            // where the burst ends.
            if (burstIndex_ >= burst) {
                bursting_ = false;
                // Reloading starts after the last shot, because intervalTimer_ stands still during
                // a burst.
                intervalTimer_ = 0;
            } else {
                burstTimer_ = 0;
            }
        }
        turnBack(dt);
        return;
    }

    // Reloading goes on with or without a target and stops counting once full. A new gun starts at
    // 0 and so waits one full reload before its first shot.
    if (intervalTimer_ * 1000 < static_cast<float>(record_->reload)) intervalTimer_ += dt;

    if (target_.wasSet()) {
        GameObj* target = target_.get();
        if (!target || target->getHp() == 0 || !isAbleAttack(target->position())) {
            loseTarget();
            turnBack(dt);
            return;
        }
        eng::Vec2 gun = getMapPosition();
        float distance = std::sqrt(distSq(gun, target->position()));
        searchTimer_ -= dt;
        if (searchTimer_ <= 0) {
            // The timer is not restarted here: while it holds a target the gun searches
            // again every update.
            GameObj* found = searchTarget();
            // The margin stops the gun from flipping between units at similar distances: with the
            // target at 300, one at 285 is ignored and one at 275 is taken.
            if (found && std::fabs(std::sqrt(distSq(gun, found->position())) - distance) > kTargetSwitch) {
                target_ = found;
                bursting_ = false;
                burstIndex_ = 1;
                burstTimer_ = 0;
                return;
            }
        }
        bool inRange = distance <= static_cast<float>(record_->range);
        bool facing = false;
        if (inRange) {
            if (record_->turnSpeed > 0) {
                float heading = 0;
                facing = Move::pointTo(getWorldAngle(), gun, target->position(), dt * record_->turnSpeed, &heading);
                // pointTo works with the angle from getWorldAngle, which includes the parent's
                // rotation, so that is taken off again before the part stores it.
                part_->setRotation(heading - (part_->parent() ? part_->parent()->rotation() : 0));
            }
            // Set as soon as the target is in range, even while the gun is still turning;
            // Giant::update then holds the advance.
            aiming_ = true;
        } else {
            aiming_ = false;
        }
        if (intervalTimer_ * 1000 >= static_cast<float>(record_->reload) && inRange && facing) {
            returning_ = false;
            // A single shot starts the reload at once; a burst leaves that to its last shot.
            if (burst == 1) {
                intervalTimer_ = 0;
            } else {
                bursting_ = true;
                burstIndex_ = 1;
                burstTimer_ = 0;
            }
            doAttack();
        }
        // With a target in range turnBack must not run, or it would pull against the aiming above.
        if (inRange) return;
        turnBack(dt);
        return;
    }

    searchTimer_ -= dt;
    if (searchTimer_ <= 0) {
        if (GameObj* found = searchTarget()) {
            target_ = found;
            bursting_ = false;
            burstTimer_ = 0;
            burstIndex_ = 1;
        }
        resetSearchTimer();
    }
    turnBack(dt);
}

void Giant::Gun::dropFinishedWeapons() { Weapon::dropFinished(weapons_); }

void Giant::Gun::registerWeapon(Weapon* weapon) {
    if (!weapon) return;
    // Clearing out finished weapons on each registration keeps the list from growing over a long
    // fight.
    dropFinishedWeapons();
    if (!weapons_.contains(weapon)) weapons_.push(weapon);
}

void Giant::Gun::unregisterWeapon(Weapon* weapon) {
    if (weapon) weapons_.remove(weapon);
}

void Giant::Gun::unregisterAllWeapon() { weapons_.clear(); }

void Giant::Gun::onEvent(EventObserver event, GameObj* source, const void*) {
    if (event != UnitKilled) return;
    GameObj* target = target_.get();
    eng::log("%p onEvent(UnitKilled), killed target: %p , attacking target: %p", static_cast<void*>(this),
             static_cast<void*>(source), static_cast<void*>(target));
    // Both pointers can be null, so source is tested first; otherwise a gun without a target would
    // match a null source.
    if (source && source == target) loseTarget();
}

// --- Giant ---

Giant::Giant() {}

Giant::~Giant() {
    // The points are reference counted and may outlive the giant, so their link back to it is cut
    // first.
    for (GiantPoint* point : points_) point->forgetGiant();
    if (corePoint_) corePoint_->forgetGiant();
    guns_.clear();
    if (hpSlot_) hpSlot_->removeFromParent();
}

Giant* Giant::create() { return eng::makeAutoreleased<Giant>(); }

int Giant::init(GiantType* type) {
    BATTLE_ASSERT(kGameSource, type, "");
    if (!type) return 0;
    type_ = type;

    for (const GiantPart& record : type->parts) {
        eng::Node* part = nullptr;
        // Texture numbers start at 1. A part with texture 0 becomes a plain node that draws
        // nothing but can still carry other parts.
        if (record.texture > 0 && record.texture <= static_cast<int>(type->textures.size())) {
            eng::Sprite* sprite = eng::Sprite::create(type->textures[static_cast<size_t>(record.texture - 1)]);
            if (record.mirror == 1 || record.mirror == 2) sprite->setFlipY(true);
            else if (record.mirror == 3 || record.mirror == 4) sprite->setFlipX(true);
            else if (record.mirror > 4) BATTLE_ASSERT(kGameSource, false, "Invalid MirrorType!");
            sprite->setAnchorPoint(record.anchor);
            if (record.scaleX != 1) sprite->setScaleX(record.scaleX);
            if (record.scaleY != 1) sprite->setScaleY(record.scaleY);
            part = sprite;
        } else {
            BATTLE_ASSERT(kGameSource, record.texture == 0, "");
            part = eng::Node::create();
        }
        part->setRotation(record.rotation);
        part->setZOrder(record.zOrder);
        part->setPosition(record.position);
        parts_.push_back(part);
        part->retain();   // until it has its parent
    }
    // Parents are attached in a second pass because a record may name a part that comes later in
    // the list.
    for (size_t i = 0; i < parts_.size(); ++i) {
        eng::Node* part = parts_[i];
        eng::Node* parent = parentForPart(static_cast<int>(i) + 1);
        parent->addChild(part, part->zOrder());
    }
    for (eng::Node* part : parts_) part->release();

    for (const GiantGun& record : type->guns) {
        eng::Node* part = getPartNode(record.part);
        BATTLE_ASSERT(kGameSource, part, "");
        WeaponType* weapon = gFighterManager.findWeaponType(record.weapon.c_str());
        if (!weapon) BATTLE_ASSERT(kGameSource, false, "No Weapon For Gun!");
        // The gun keeps a pointer into type->guns, so that list must not change or go away while
        // the giant exists.
        guns_.push_back(std::make_unique<Gun>(&record, this, part, weapon));
    }

    for (size_t i = 0; i < type->points.size(); ++i) {
        GiantPoint* point = GiantPoint::create();
        point->setSide(GameObj::kSideEnemy);
        point->setHomeSide(GameObj::kSideEnemy);
        // The link back to the giant lets damage to a point reach the shared hp.
        point->setGiant(this);
        points_.push(point);
    }
    GiantPoint* core = GiantPoint::create();
    core->setSide(GameObj::kSideEnemy);
    core->setHomeSide(GameObj::kSideEnemy);
    core->setGiant(this);
    corePoint_ = core;

    if (gGame) hpSlot_ = gGame->createHpSlot(false, 1);
    placeHpSlot();
    if (hpSlot_) hpSlot_->setRotation(rotation());

    hp_ = type->hp;
    active_ = true;
    return 1;
}

// The loader refuses files whose parents point outside the parts or form a loop; a type
// made another way falls back to the giant itself rather than lose a part.
eng::Node* Giant::parentForPart(int number) {
    const GiantPart& record = type_->parts[static_cast<size_t>(number - 1)];
    eng::Node* part = parts_[static_cast<size_t>(number - 1)];
    // A part that names itself is treated like one with no valid parent and goes under the giant.
    eng::Node* parent = record.parent == number ? nullptr : getPartNode(record.parent);
    if (!parent) {
        BATTLE_ASSERT(kGameSource, record.parent == 0, "");
        return this;
    }
    // Climbs from the chosen parent to see whether the part is already above it. If parts 1 and 2
    // name each other, 1 goes under 2, then 2 meets itself above 1 and goes under the giant.
    for (eng::Node* up = parent; up; up = up->parent()) {
        if (up == part) {
            BATTLE_ASSERT(kGameSource, false, "");
            return this;
        }
    }
    return parent;
}

eng::Node* Giant::getPartNode(int index) const {
    if (index < 1 || index > static_cast<int>(parts_.size())) return nullptr;
    return parts_[static_cast<size_t>(index - 1)];
}

void Giant::update(float dt) {
    if (hp_ < 1) {
        if (fadeOpacity_ > 0) {
            fadeOpacity_ = std::max(fadeOpacity_ - kFadeRate * dt, 0.0f);
            setAllOpacity(static_cast<unsigned char>(fadeOpacity_));
        }
        // Both the fade and the explosions must be over. Fifteen blasts at most 0.8 s apart take
        // about 11.4 s, so the 16 s fade normally ends last.
        if (fadeOpacity_ <= 0 && explosionsLeft_ <= 0) active_ = false;
        return;
    }

    int aiming = 0;
    for (auto& gun : guns_) {
        gun->update(dt);
        if (gun->isAiming()) ++aiming;
    }

    if (!points_.empty()) {
        unsigned lowest = UINT_MAX;
        // Damage to one point counts for all in the list: 80, 50 and 90 all become 50. The core is
        // not levelled here.
        for (GiantPoint* point : points_) lowest = std::min(lowest, point->getHp());
        for (GiantPoint* point : points_) point->setHp(lowest);
    }

    if (aiming > 0) return;
    setPositionY(position().y - kAdvanceSpeed * dt);
    // The points are placed in map space, so they have to be moved along after the giant advances.
    placePoints();
}

void Giant::placePoints() {
    if (!type_) return;
    for (size_t i = 0; i < points_.size() && i < type_->points.size(); ++i) {
        eng::Vec2 world = convertToWorldSpace(type_->points[i]);
        points_[i]->setPosition(gGame ? gGame->convertToMapSpace(world) : world);
    }
    // The giant's own position is used as it is, without the conversion the other points need.
    if (corePoint_) corePoint_->setPosition(position());
}

void Giant::placeHpSlot() {
    if (!hpSlot_ || !type_) return;
    eng::Vec2 world = convertToWorldSpace(type_->hpSlot);
    hpSlot_->setPosition(gGame ? gGame->convertToMapSpace(world) : world);
}

void Giant::setPosition(eng::Vec2 p) {
    eng::Node::setPosition(p);
    placeHpSlot();
}

void Giant::setRotation(float degrees) {
    eng::Node::setRotation(degrees);
    if (hpSlot_) hpSlot_->setRotation(degrees);
}

bool Giant::vdHitTest(const eng::Vec2&) { return false; }

bool Giant::vdHitTest(const eng::Vec2&, float) { return false; }

void Giant::setAllOpacity(unsigned char opacity) {
    // parts_ lists nested parts too, so one flat loop reaches the whole tree; plain nodes are
    // skipped.
    for (eng::Node* part : parts_) {
        auto* sprite = dynamic_cast<eng::Sprite*>(part);
        if (sprite && sprite->texture()) sprite->setOpacity(opacity);
    }
}

void Giant::onPointHpChange(int) {
    // The passed value is ignored and the hp is worked out afresh from the points. Once hp_ is 0
    // this returns at once, so the death below runs a single time even if the points call back.
    if (hp_ <= 0 || !corePoint_) return;
    long long lowest = INT_MAX;
    for (GiantPoint* point : points_) {
        lowest = std::min<long long>(lowest, point->getHp());
        if (lowest == 0) break;
    }
    long long core = corePoint_->getHp();
    // A core at 500 with points at 300 and 420 gives 300. Without points, INT_MAX leaves the
    // core's hp to decide.
    hp_ = static_cast<int>(core == 0 ? 0 : std::min(core, lowest));
    if (hpSlot_) hpSlot_->setProgress(type_ && type_->hp > 0 ? static_cast<float>(hp_) / type_->hp : 0.0f);
    if (hp_ > 0) return;

    // Holds a reference until the method ends, in case a callback below lets go of the giant. The
    // copied list likewise keeps the loop valid.
    eng::Retained<Giant> keep(this);
    eng::RefArray<GiantPoint> points(points_);
    for (GiantPoint* point : points) point->onGiantKilled();
    corePoint_->onGiantKilled();
    if (gGame) gGame->onGiantKilled(this);
    explode();
    if (hpSlot_) {
        if (gGame) gGame->removeHpSlot(hpSlot_.get());
        else hpSlot_->removeFromParent();
        hpSlot_.reset();
    }
    // Full opacity is the starting point from which update fades the parts.
    fadeOpacity_ = 255;
}

void Giant::explode() {
    explosionsLeft_ = 12 + unitrandom::between(0, 3);
    scheduleOnce(&Giant::explodeFunc, 0.2f);
}

void Giant::explodeFunc(float) {
    // Clears the current call before the same function is scheduled again below.
    unschedule(&Giant::explodeFunc);
    eng::Vec2 at = position();
    at.x += static_cast<float>(unitrandom::between(-80, 79));
    at.y += static_cast<float>(unitrandom::between(-80, 79));
    VDAnimation* blast = gGame ? gGame->playAnimation("bossEx", at, nullptr, 0) : nullptr;
    // Yields a width of 96 to 110; a 64-wide animation drawn at 96 is scaled by 1.5.
    float size = static_cast<float>(48 + unitrandom::between(0, 7)) * 2;
    if (blast && blast->node) {
        float width = blast->node->contentSize().width;
        if (width > 0) blast->node->setScale(size / width);
    }
    // Counts down even when no animation could be played, so a failed blast cannot keep the giant
    // active.
    --explosionsLeft_;
    if (explosionsLeft_ >= 1) scheduleOnce(&Giant::explodeFunc, 0.6f + unitrandom::upTo(0.2f));
    eng::log("explode num: %d", explosionsLeft_);
}
