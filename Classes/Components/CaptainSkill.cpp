/*
 * Runs one captain skill from launch to finish, choosing its behaviour by the type's id. After a
 * successful init, one of the two launch calls starts it and update drives it until active_ is
 * false. Continuous skills count remaining_ down in whole ticks and finish through end; for the
 * others remaining_ counts up as the clock between shots. Beam emitter and meteor send out an
 * effect node first, and their damage waits for onReachDestination. Most steps go through gGame
 * and are skipped when it or the layer they need is null.
 */
#include "Components/CaptainSkill.h"

#include "Components/SkillEffect.h"
#include "Game/Game.h"
#include "GameObject/FActions/FActionTransport.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterType.h"
#include "GameObject/SkillType.h"
#include "Layers/GameLayer.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Model/FighterManager.h"
#include "UI/SkillTimer.h"
#include "Utils/AudioManager.h"
#include "Weapon/WeaponFactory.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"

namespace {
constexpr float kShotEvery = 1;          // seconds between shots of the shot skill
constexpr float kRebelEvery = 1.2f;
constexpr float kHealEvery = 5;
constexpr float kTickEvery = 1;
constexpr float kMeteorRadius = 200;
constexpr int kMeteorBlastZ = 999;
constexpr int kBeamZ = 44;
constexpr int kMeteorZ = 46;
constexpr float kTargetSearch = 10000;
constexpr const char* kRebelWeapon = "mi04";

float uniform() { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); }

// Zero without a game or map, which puts points derived from it at the left or bottom edge.
eng::Size mapSize() { return gGame && gGame->getMap() ? gGame->getMap()->size : eng::Size(); }

int classOf(const Fighter* f) { return f->getType() ? f->getType()->type : kFighterClassNone; }

bool isAttacker(const Fighter* f) {
    int cls = classOf(f);
    return cls == kFighterBloodA || cls == kFighterBloodS;
}

// Alive fighters whose current and original side are `side`.
template <class Visit>
void forEachHomeFighter(int side, Visit visit) {
    if (!gGame) return;
    UnitList& units = gGame->getAllUnits();
    // Goes by index and reads the size again on each pass, so the loop holds no iterator across a
    // visit.
    for (size_t i = 0; i < units.size(); ++i) {
        GameObj* obj = units[i];
        if (obj->getKind() != GameObj::kKindFighter || !obj->isAlive()) continue;
        if (obj->getSide() != side || obj->getHomeSide() != side) continue;
        visit(static_cast<Fighter*>(obj));
    }
}
} // namespace

CaptainSkill::CaptainSkill() = default;

CaptainSkill::~CaptainSkill() {
    // The effect's flight ends here: its arrival must not reach a deleted skill.
    dropEffect();
    dropMarker();
    timer_.reset();
}

// Must return true before launch is called: both launch methods use type_ and level_ without a
// null check.
bool CaptainSkill::init(SkillType* type, int level) {
    type_ = type;
    level_ = type ? type->getLevel(level) : nullptr;
    if (!level_) eng::log("Captain skill %d has no level %d", type ? type->getCode() : -1, level);
    return level_ != nullptr;
}

int CaptainSkill::getId() const { return type_ ? type_->getCode() : 0; }

// A random point on the bottom edge around the middle: for a map 960 wide and a spread of 80, x
// lies between 440 and 520.
eng::Vec2 CaptainSkill::bottomPoint(float spread) const {
    return eng::Vec2(mapSize().width * 0.5f + uniform() * spread - spread / 2, 0);
}

// The widget needs the game layer but the ticking does not, so the skill runs its course without
// one.
void CaptainSkill::startTimer() {
    GameLayer* layer = gGame ? gGame->getGameLayer() : nullptr;
    if (layer) timer_ = layer->startSkillTimer(static_cast<float>(level_->duration), type_);
    ticking_ = true;
    tickClock_ = 0;
}

// For skills that need no aim. Shield, attack boost and teleport take effect here once; the ticks
// that follow only measure their duration.
void CaptainSkill::launch() {
    ticking_ = false;
    active_ = true;
    int id = getId();
    if (type_->isContinuous()) {
        remaining_ = static_cast<float>(level_->duration);
        if (id == kLoot || id == kHealAll || id == kShield || id == kTeleport || id == kAttackBoost) {
            startTimer();
            if (id == kShield) shieldAllUnits(0, level_->armor);
            else if (id == kAttackBoost) attBuffAllBloods(0, level_->probability);
            else if (id == kTeleport) teleportMiners(0);
        }
        return;
    }
    if (id == kShots) {
        // The first shot goes off at once. Without a target it is not counted, and update tries
        // again when the clock reaches a second. With a count of 3 and targets at hand, shots fall
        // at about 0, 1 and 2 s.
        if (attack(bottomPoint(80))) shots_ = 1;
        // A count of one (or less) is done with the launch shot.
        if (shots_ >= level_->count) active_ = false;
    } else if (id == kRebel) {
        shots_ = 0;
    }
    // From here on this is the time since the last shot, not a duration.
    remaining_ = 0;
}

// For skills aimed at a point on the map.
void CaptainSkill::launch(eng::Vec2 point) {
    ticking_ = false;
    active_ = true;
    int id = getId();
    eng::Node* elements = gGame ? gGame->getElementLayer() : nullptr;
    eng::Size map = mapSize();
    if (type_->isContinuous()) {
        remaining_ = static_cast<float>(level_->duration);
        if (id == kLoot) {
            startTimer();
        } else if (id == kBeamEmitter) {
            // The emitter rises from just below the middle of the bottom edge. ticking_ stays
            // false during the flight, so neither damage nor duration runs until it arrives.
            SkillEffect* effect = SkillEffect::create();
            effect->init(type_, level_);
            eng::Vec2 from(map.width * 0.5f, -20);
            effect->setPosition(from);
            // The skill holds its own reference, so the effect stays alive for it even without an
            // element layer to join.
            effect_ = effect;
            if (elements) elements->addChild(effect, kBeamZ);
            effect->start(this, from, point);
            marker_ = gGame ? gGame->createSkillPoint(point) : nullptr;
        }
        return;
    }
    remaining_ = 0;
    if (id != kMeteor) return;
    SkillEffect* effect = SkillEffect::create();
    effect->init(type_, level_);
    // It falls from beyond the right edge at 60 degrees, entering just above the window.
    eng::Vec2 from(map.width + 95, point.y + (map.width + 95 - point.x) * 1.7320509f);
    // The start is lowered when it would lie more than 30 above the window's top. With a window
    // 640 high and the map at y -100, a start at y 1166 would show at 1066, so it becomes 770,
    // which shows at 670. The path is then flatter than 60 degrees.
    if (GameLayer* layer = gGame ? gGame->getGameLayer() : nullptr) {
        float mapY = gGame->getMapLayer() ? gGame->getMapLayer()->position().y : 0;
        float height = layer->contentSize().height;
        if (from.y + mapY > height + 30) from.y = height - mapY + 30;
    }
    effect->setPosition(from);
    effect_ = effect;
    if (elements) elements->addChild(effect, kMeteorZ);
    effect->start(this, from, point);
    marker_ = gGame ? gGame->createMeteorolitePoint(point) : nullptr;
}

void CaptainSkill::update(float dt) {
    if (!active_ || !level_) return;
    int id = getId();
    if (!type_->isContinuous()) {
        if (id == kShots) {
            remaining_ += dt;
            if (remaining_ < kShotEvery) return;
            // Without a target the shot is tried again next frame.
            if (!attack(bottomPoint(80))) return;
            // Subtracting rather than clearing keeps the surplus: a shot at 1.02 s leaves 0.02 s
            // for the next. At most one shot goes off per call.
            remaining_ -= kShotEvery;
            if (++shots_ >= level_->count) active_ = false;
        } else if (id == kRebel) {
            remaining_ += dt;
            if (remaining_ < kRebelEvery) return;
            remaining_ -= kRebelEvery;
            // The search point moves 100 to the right with each shot: x is 0, 100, 200 and so on.
            // Unlike the shot skill, this one fires and counts even when no target is found.
            GameObj* target = gGame ? gGame->searchSwayTarget(eng::Vec2(shots_ * 100.0f, 0), 0) : nullptr;
            WeaponType* weapon = gFighterManager.findWeaponType(kRebelWeapon);
            eng::Vec2 from = bottomPoint(20);
            WeaponFactory* factory = gGame ? gGame->getWeaponFactory() : nullptr;
            if (weapon && factory) {
                float angle = 0;
                // The level's probability is passed where attack passes its value.
                factory->launchWeapon(weapon, 0, target, from, level_->probability, 0, &angle,
                                      static_cast<int>(mapSize().height * 1.2f));
            }
            // Counted even when the weapon or the factory is missing, so the skill still comes to
            // its end.
            if (++shots_ >= level_->count) active_ = false;
        }
        return;
    }
    // An emitter in flight waits here.
    if (!ticking_) return;
    tickClock_ += dt;
    if (id == kHealAll) {
        if (tickClock_ >= kHealEvery) {
            tickClock_ -= kHealEvery;
            if (gGame) gGame->healAll(0, level_->value);
            // Duration is taken off in whole heal intervals: a duration of 12 goes to 7, 2 and -3,
            // so there are three heals and the skill ends at about 15 s.
            remaining_ -= kHealEvery;
        }
    } else if (tickClock_ >= kTickEvery) {
        // The other continuous skills count down a second at a time; of these, only the emitter
        // does something on the tick, hitting around its current position.
        tickClock_ -= kTickEvery;
        if (id == kBeamEmitter && effect_ && gGame)
            gGame->splashHit(effect_->position(), static_cast<float>(level_->range), 0, false, level_->value,
                             level_->value);
        remaining_ -= kTickEvery;
    }
    if (remaining_ <= 0) end();
}

// Takes back what launch applied for attack boost and shield. Skills without an effect node pass
// through dropEffect unchanged.
void CaptainSkill::end() {
    int id = getId();
    if (id == kAttackBoost) cancelAttBuff(0);
    else if (id == kShield) removeShields(0);
    dropEffect();
    active_ = false;
}

// Refills the duration and the widget but leaves tickClock_ alone, so the rhythm of ticks goes on.
// It does not set active_, so a skill that has ended stays ended.
void CaptainSkill::restart() {
    if (!level_) return;
    remaining_ = static_cast<float>(level_->duration);
    if (timer_) timer_->reset(remaining_);
}

// Called when the effect launched by this skill arrives. For the emitter the full duration begins
// now, since none of it was used up in flight.
void CaptainSkill::onReachDestination() {
    int id = getId();
    if (id == kBeamEmitter) {
        ticking_ = true;
        tickClock_ = 0;
    } else if (id == kMeteor && gGame) {
        gGame->startShakeWorld(0.4f, 18, 18);
        active_ = false;
        if (gAudioManager.getEffectsVolume() > 0) eng::AudioEngine::instance().playEffect("Sounds/sound_bomb_explode.mp3");
        // Read before dropEffect below, which lets go of the node.
        eng::Vec2 at = effect_ ? effect_->position() : eng::Vec2();
        gGame->splashHit(at, kMeteorRadius, 0, false, level_->damageMin, level_->damageMax);
        dropEffect();
        if (marker_) {
            eng::Node* crater = marker_.get();
            if (eng::ParticleSystem* blast = eng::ParticleSystem::create("effects/skill_pa_bomb.plist")) {
                blast->setPosition(crater->position());
                blast->setScale(2);
                blast->setPositionType(eng::ParticlePositionType::Grouped);
                if (eng::Node* elements = gGame->getElementLayer()) elements->addChild(blast, kMeteorBlastZ);
            }
            // Ends what the marker was playing, so that it cannot interfere with the fade.
            crater->stopAllActions();
            // The marker turns into the crater: fully visible within 0.06 s, faded out over 3.6 s,
            // then it removes itself.
            crater->runAction(eng::Sequence::create(
                {eng::FadeTo::create(0.06f, 255), eng::FadeTo::create(3.6f, 0), eng::RemoveSelf::create()}));
            // Lets go of the marker without removing it. Otherwise dropMarker at the end would
            // take it off the map before the fade could play.
            marker_.reset();
        }
    }
    dropMarker();
}

void CaptainSkill::dropEffect() {
    if (!effect_) return;
    // The owner is detached first, so the effect cannot report to this skill any more; the
    // reference goes last because both calls need it.
    effect_->detachOwner();
    effect_->removeFromParent(true);
    effect_.reset();
}

void CaptainSkill::dropMarker() {
    if (!marker_) return;
    marker_->removeFromParent(true);
    marker_.reset();
}

bool CaptainSkill::attack(eng::Vec2 point) {
    if (!gGame || !level_) return true;
    WeaponType* weapon = level_->weapon ? gFighterManager.findWeaponType(level_->weapon->c_str()) : nullptr;
    // An unknown weapon counts as a shot. Returning false would make update retry each frame and
    // the skill would never finish.
    if (!weapon) return true;
    GameObj* target = gGame->searchNearestTarget(1, point, static_cast<int>(kTargetSearch), false);
    if (!target) return false;
    if (WeaponFactory* factory = gGame->getWeaponFactory()) {
        float angle = 0;
        // 1.2 map heights are cut to an int and then tripled: a height of 641 gives 769 and then
        // 2307. The rebel shot passes the figure without tripling it.
        factory->launchWeapon(weapon, 0, target, point, level_->value, level_->range, &angle,
                              static_cast<int>(mapSize().height * 1.2f) * 3);
    }
    return true;
}

// Covers units of other kinds as well as fighters, but leaves out cores and guardians. The kind is
// tested before classOf because the cast holds only for fighters.
void CaptainSkill::shieldAllUnits(int side, int armor) {
    if (!gGame) return;
    UnitList& units = gGame->getAllUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        GameObj* obj = units[i];
        if (!obj->isAlive() || obj->getSide() != side || obj->getHomeSide() != side) continue;
        if (obj->getKind() == GameObj::kKindCore) continue;
        if (obj->getKind() == GameObj::kKindFighter &&
            classOf(static_cast<Fighter*>(obj)) == kFighterGuardian)
            continue;
        obj->openShield(armor);
    }
}

// Goes by the current side alone, so a fighter whose original side differs loses its shield too.
void CaptainSkill::removeShields(int side) {
    if (!gGame) return;
    UnitList& units = gGame->getAllUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        GameObj* obj = units[i];
        if (obj->getKind() != GameObj::kKindFighter || !obj->isAlive() || obj->getSide() != side) continue;
        auto* fighter = static_cast<Fighter*>(obj);
        if (classOf(fighter) != kFighterGuardian) fighter->closeShield();
    }
}

// Reaches just the two attacker classes, and cancelAttBuff uses the same filter to undo it.
void CaptainSkill::attBuffAllBloods(int side, int value) {
    forEachHomeFighter(side, [value](Fighter* f) {
        if (isAttacker(f)) f->startBousou(value);
    });
}

void CaptainSkill::cancelAttBuff(int side) {
    forEachHomeFighter(side, [](Fighter* f) {
        if (!isAttacker(f)) return;
        f->ceaseBousou();
        f->removeAllAnimChain();
    });
}

// Picks gatherers that are in a transport action and report themselves ready; the others carry on
// as they were.
void CaptainSkill::teleportMiners(int side) {
    if (!gGame) return;
    UnitList& units = gGame->getAllUnits();
    for (size_t i = 0; i < units.size(); ++i) {
        GameObj* obj = units[i];
        if (obj->getKind() != GameObj::kKindFighter || !obj->isAlive() || obj->getSide() != side) continue;
        auto* fighter = static_cast<Fighter*>(obj);
        if (classOf(fighter) != kFighterGatherer) continue;
        FAction* action = fighter->getCurrentAction();
        // The type code must match before the cast below.
        if (!action || action->getTypeCode() != kFActionTransport) continue;
        if (static_cast<FActionTransport*>(action)->readyForTeleport()) fighter->startTeleport();
    }
}
