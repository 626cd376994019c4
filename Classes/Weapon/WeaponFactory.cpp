/*
 * Turns a weapon type and the numbers of a shot into a live weapon, then drives it until it
 * finishes. The launch overloads share one path: makeWeapon hands over an object with one
 * reference, the values go in, registerWeapon stores it, launch starts it, and release gives up
 * the local reference, so the pointer returned is borrowed. They differ in where level and side
 * come from and in whether the weapon gets a source.
 */
#include "Weapon/WeaponFactory.h"

#include <climits>
#include <cmath>
#include <new>

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterLevel.h"
#include "Weapon/Weapon.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/Weapon/WeaponFactory";

// The level of a fighter shooter; other shooters have none.
FighterLevel* levelOf(GameObj* shooter) {
    if (!shooter || shooter->getKind() != GameObj::kKindFighter) return nullptr;
    return static_cast<Fighter*>(shooter)->getLevel();
}

// Level 1 stands in for a shooter without a level, the same value the launches by side pass.
int weaponLevelOf(GameObj* shooter) {
    FighterLevel* level = levelOf(shooter);
    return level ? level->weaponLevel : 1;
}

// Truncated like a C cast, but a value no int holds (or no number at all) is clamped.
int truncatedPower(float power) {
    // NaN fails both comparisons below, so it must be caught before them and before the cast.
    if (std::isnan(power)) return 0;
    // INT_MAX as a float rounds up to 2147483648, so >= stops the first value the cast could not
    // hold; 2147483520, the float just below, still converts.
    if (power >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (power <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(power);
}

} // namespace

WeaponFactory::WeaponFactory() {}

WeaponFactory::~WeaponFactory() { weapons_.clear(); }

Weapon* WeaponFactory::allocWeapon() {
    Weapon* weapon = new (std::nothrow) Weapon();
    BATTLE_ASSERT(kSource, weapon, "No enough memory!");
    return weapon;
}

void WeaponFactory::registerWeapon(Weapon* weapon) {
    BATTLE_ASSERT(kSource, weapon, "");
    if (!weapon) return;
    weapons_.push(weapon);
    if (!gGame) return;
    // Weapons move with the battle's clock: their body animations and tails stop while the
    // battle is paused, like everything else on the map.
    if (eng::Scheduler* scheduler = gGame->getScheduler()) weapon->setScheduler(scheduler);
    gGame->registerWeapon(weapon);
}

Weapon* WeaponFactory::makeWeapon(WeaponType* type, int weaponLevel, int side, int homeSide) {
    BATTLE_ASSERT(kSource, type, "");
    if (!type) return nullptr;
    Weapon* weapon = allocWeapon();
    if (!weapon) return nullptr;
    if (!weapon->initWithType(type, weaponLevel, side, homeSide)) {
        // This is the sole reference, so it must be given up before null goes back.
        weapon->release();
        BATTLE_ASSERT(kSource, false, "Weapon Init Failed!");
        return nullptr;
    }
    return weapon;
}

Weapon* WeaponFactory::launchWeapon(WeaponType* type, GameObj* shooter, GameObj* target, const eng::Vec2& start,
                                    float* angle, float power, int splash, int range) {
    BATTLE_ASSERT(kSource, shooter, "");
    if (!shooter) return nullptr;
    Weapon* weapon = makeWeapon(type, weaponLevelOf(shooter), shooter->getSide(), shooter->getHomeSide());
    if (!weapon) return nullptr;
    weapon->setSource(shooter);
    weapon->setMaxFlightDistance(range);
    weapon->setPower(truncatedPower(power));
    // The splash radius is set whatever the type's flags say, unlike in setLineValues.
    weapon->setSplashRadius(splash);
    FighterLevel* level = levelOf(shooter);
    weapon->setChains(level ? level->chains : 0);
    // Registration comes before the launch, so the weapon is already in the list and has the
    // battle's scheduler when launch runs.
    registerWeapon(weapon);
    weapon->launch(start, angle ? *angle : 0, target);
    weapon->release();
    return weapon;
}

Weapon* WeaponFactory::launchWeapon(WeaponType* type, GameObj* shooter, const eng::Vec2& end, const eng::Vec2& start,
                                    float* angle, float power, int splash, int pierce) {
    BATTLE_ASSERT(kSource, shooter, "");
    if (!shooter) return nullptr;
    Weapon* weapon = makeWeapon(type, weaponLevelOf(shooter), shooter->getSide(), shooter->getHomeSide());
    if (!weapon) return nullptr;
    setLineValues(weapon, type, power, splash, pierce);
    registerWeapon(weapon);
    weapon->launch(start, angle ? *angle : 0, end);
    weapon->release();
    return weapon;
}

Weapon* WeaponFactory::launchWeapon(WeaponType* type, int side, const eng::Vec2& end, const eng::Vec2& start,
                                    float* angle, float power, int splash, int pierce) {
    Weapon* weapon = makeWeapon(type, 1, side, side);
    if (!weapon) return nullptr;
    setLineValues(weapon, type, power, splash, pierce);
    registerWeapon(weapon);
    weapon->launch(start, angle ? *angle : 0, end);
    weapon->release();
    return weapon;
}

// A value whose flag is missing is dropped and the weapon keeps its default: pierce 3 for a type
// without the pierce flag leaves pierce at 1, and splash stays 0. The type is not checked for null
// here, so makeWeapon must have accepted it first.
void WeaponFactory::setLineValues(Weapon* weapon, WeaponType* type, float power, int splash, int pierce) {
    weapon->setPower(truncatedPower(power));
    if (type->hasFlag(kWeaponFlagPierce)) weapon->setPierce(pierce);
    if (type->hasFlag(kWeaponFlagSplash)) weapon->setSplashRadius(splash);
}

Weapon* WeaponFactory::launchWeapon(WeaponType* type, GameObj* shooter, GameObj* target, const eng::Vec2& start,
                                    float power) {
    BATTLE_ASSERT(kSource, shooter, "");
    if (!shooter) return nullptr;
    Weapon* weapon = makeWeapon(type, weaponLevelOf(shooter), shooter->getSide(), shooter->getHomeSide());
    if (!weapon) return nullptr;
    weapon->setPower(truncatedPower(power));
    if (FighterLevel* level = levelOf(shooter)) weapon->setColor(level->weaponColor);
    weapon->setSource(shooter);
    registerWeapon(weapon);
    weapon->launch(start, 0, target);
    weapon->release();
    return weapon;
}

Weapon* WeaponFactory::launchWeapon(WeaponType* type, int side, GameObj* target, const eng::Vec2& start, int power,
                                    int splash, float* angle, int range) {
    Weapon* weapon = makeWeapon(type, 1, side, side);
    if (!weapon) return nullptr;
    eng::log("Weapon Attack: %d", power);
    eng::log("Splash: %d", splash);
    weapon->setPower(power);
    weapon->setMaxFlightDistance(range);
    if (type->hasFlag(kWeaponFlagSplash)) weapon->setSplashRadius(splash);
    registerWeapon(weapon);
    weapon->launch(start, angle ? *angle : 0, target);
    weapon->release();
    return weapon;
}

// Walks by index and reads the size again on each pass, because a step can change the list. With
// A, B, C and A finishing, the list becomes C, B and index 0 is visited again for C.
void WeaponFactory::update(float dt) {
    for (size_t i = 0; i < weapons_.size();) {
        // Holds the weapon through its own step and removal, even if the list lets go of it
        // meanwhile.
        eng::Retained<Weapon> weapon(weapons_[i]);
        weapon->update(dt);
        if (!weapon->isFinished()) {
            ++i;
            continue;
        }
        weapon->leaveScene();
        // The step may have changed the list (a launch, an emptying); find the weapon again.
        if (i < weapons_.size() && weapons_[i] == weapon.get()) {
            // The last weapon takes its place and is stepped next.
            weapons_.removeAtFast(i);
        } else {
            // A negative index means the step already took the weapon out, so nothing is left to
            // remove.
            long at = weapons_.indexOf(weapon.get());
            if (at >= 0) weapons_.removeAtFast(static_cast<size_t>(at));
            ++i;
        }
    }
}

// Hides the weapons but keeps them listed, so update still steps them.
void WeaponFactory::clearBullets() {
    for (Weapon* weapon : weapons_) weapon->setAllVisible(false);
}

void WeaponFactory::removeAllWeapons() {
    // The copy keeps the weapons alive after the list is cleared, and leaveScene runs over an
    // array that changes to weapons_ cannot disturb.
    eng::RefArray<Weapon> weapons = weapons_;
    weapons_.clear();
    for (Weapon* weapon : weapons) weapon->leaveScene();
}
