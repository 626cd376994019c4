// The world's spatial and counting questions (nearest target, a unit that can be turned,
// how many killers stand near a point) and its area effects (splash damage with its push,
// splash and global heals, shields). Distances are compared squared with distSq; the
// searches near a point go through the spatial index, which hands back candidates in
// list order, so ties and the order effects apply in are those of the plain list scans.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>

#include "Animation/VDAnimation.h"
#include "Game/Game.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterType.h"
#include "GameObject/Mineral.h"
#include "GameObject/ShieldAttack.h"

namespace {

bool isFighter(const GameObj* obj) { return obj->getKind() == GameObj::kKindFighter; }

// Null for anything that is not a fighter; the kind check is what makes the downcast valid, so
// callers test the result instead of the kind.
const FighterType* typeOf(const GameObj* obj) {
    return isFighter(obj) ? static_cast<const Fighter*>(obj)->getType() : nullptr;
}

bool isAttackerType(const FighterType* type) {
    return type && (type->type == kFighterBloodA || type->type == kFighterBloodS);
}

// A fighter that a betray weapon or the rebel skill may turn to `side`.
bool isPotentialBetrayer(const GameObj* obj, int side) {
    if (!obj->isAlive() || !isFighter(obj)) return false;
    // Current and home side must agree, so a unit that has already been turned is not picked a
    // second time.
    if (obj->getSide() == side || obj->getSide() != obj->getHomeSide()) return false;
    const FighterType* type = typeOf(obj);
    return isAttackerType(type) && !type->isBoss();
}

bool isKiller(const GameObj* obj) {
    const FighterType* type = typeOf(obj);
    return obj->isAlive() && type && (type->flags & kFighterCanAttack);
}

// a + lrand48() mod (b - a), the upper value never drawn; the bounds in either order.
int randomDamage(int a, int b) {
    if (a < b) return a + static_cast<int>(lrand48() % (b - a));
    if (a > b) return b + static_cast<int>(lrand48() % (a - b));
    // Equal bounds return here without a draw; the modulo above would otherwise divide by zero.
    return a;
}

// The outer half of the radius (squared distance at least a quarter of the squared reach)
// takes half the damage, at least 1.
int falloff(int damage, float dSq, float reachSq) { return dSq >= reachSq / 4 ? std::max(damage / 2, 1) : damage; }

void playHealGlow(Game& world, GameObj* unit) {
    VDAnimation* glow = world.playAnimation("heal", eng::Vec2(0, 0), unit, 46);
    if (!glow) return;
    if (glow->node) glow->node->setScale(1.6f);
    unit->registerAnimation(glow);
}

} // namespace

// --- Queries ---

GameObj* Game::searchNearestTarget(int side, eng::Vec2 p, int range, bool coresOnly) {
    // The index compares squared distances, so the range is squared, in float to keep a large
    // range from overflowing int.
    float limit = static_cast<float>(range) * static_cast<float>(range);
    return index_.nearest(getSideList(side), p, limit, [coresOnly](GameObj* u) {
        return u->isAlive() && u->isTargetable() && (!coresOnly || u->getKind() == GameObj::kKindCore);
    });
}

GameObj* Game::searchSwayTarget(eng::Vec2 p, int side) {
    // Uses the same test as isAnyPotentialBetrayer, which can therefore tell beforehand whether
    // there is anyone to find. No range limit applies.
    return index_.nearest(allUnits_, p, UnitIndex::kNoLimit, [side](GameObj* u) { return isPotentialBetrayer(u, side); });
}

bool Game::isAnyPotentialBetrayer(int side) {
    for (GameObj* u : allUnits_)
        if (isPotentialBetrayer(u, side)) return true;
    return false;
}

Fighter* Game::anyFighter(int fighterClass, int side) {
    // Returns the first match in list order, not the nearest one. The side compared is the current
    // one, so a turned fighter counts for its new side.
    for (GameObj* u : allUnits_) {
        const FighterType* type = typeOf(u);
        if (u->isAlive() && type && type->type == fighterClass && u->getSide() == side) return static_cast<Fighter*>(u);
    }
    return nullptr;
}

int Game::countKillers(int side) {
    int n = 0;
    for (GameObj* u : getSideList(side))
        if (isKiller(u)) ++n;
    return n;
}

int Game::countKillers(int side, eng::Vec2 p, float radius) {
    int n = 0;
    float limit = radius * radius;
    index_.forEachNear(getSideList(side), p, radius, [&](GameObj* u) {
        // The index only narrows the candidates down, so the exact distance is tested again here;
        // a killer exactly on the radius counts.
        if (isKiller(u) && distSq(u->position(), p) <= limit) ++n;
        return false;
    });
    return n;
}

int Game::countBloods(int side) {
    int n = 0;
    // Goes by the current side: a turned fighter is counted for the side it fights on now.
    for (GameObj* u : allUnits_)
        if (u->isAlive() && isAttackerType(typeOf(u)) && u->getSide() == side) ++n;
    return n;
}

int Game::countMineral(eng::Vec2 cell) {
    int n = 0;
    for (GameObj* m : minerals_)
        if (m->getAnchorCell() == cell) ++n;
    return n;
}

int Game::countUnits(int side) {
    int n = 0;
    for (GameObj* u : getSideList(side))
        if (u->isAlive()) ++n;
    return n;
}

int Game::countFighters(int side, int fighterClass) {
    int n = 0;
    for (GameObj* u : getSideList(side)) {
        const FighterType* type = typeOf(u);
        if (u->isAlive() && type && type->type == fighterClass) ++n;
    }
    return n;
}

GameObj* Game::findUnitAt(eng::Vec2 cell) {
    // Takes the first unit anchored on the cell and does not ask whether it is alive, so a caller
    // that needs a living one has to check.
    for (GameObj* u : allUnits_)
        if (u->getAnchorCell() == cell) return u;
    return nullptr;
}

void Game::removeMinerals(eng::Vec2 cell) {
    // Collected first and emptied afterwards, so that a mineral leaving minerals_ during the call
    // cannot upset the loop over that list.
    std::vector<GameObj*> onCell;
    for (GameObj* m : minerals_)
        if (m->getAnchorCell() == cell) onCell.push_back(m);
    for (GameObj* m : onCell) static_cast<Mineral*>(m)->requreAmount(INT_MAX);
}

// --- Shields ---

void Game::registerShield(ShieldAttack* shield) {
    if (!shield) return;
    if (shields_.empty()) shields_.reserve(6);
    // A shield is listed once however often it registers. A second entry would leave a dangling
    // pointer behind when unregisterShield deletes the shield.
    if (std::find(shields_.begin(), shields_.end(), shield) == shields_.end()) shields_.push_back(shield);
}

// Removes and deletes a listed shield, so the caller's pointer is dead afterwards. While
// shieldWalks_ is above zero the deletion is only queued in brokenShields_, and the list stays as
// it is. An unlisted pointer is ignored.
void Game::unregisterShield(ShieldAttack* shield) {
    auto it = std::find(shields_.begin(), shields_.end(), shield);
    if (it == shields_.end()) return;
    if (shieldWalks_ > 0) {
        // A splash is walking the list: the shield takes nothing more and goes afterwards.
        shield->disarm();
        if (std::find(brokenShields_.begin(), brokenShields_.end(), shield) == brokenShields_.end())
            brokenShields_.push_back(shield);
        return;
    }
    *it = shields_.back();
    // The last shield has moved into the gap, so removal does not keep the list order.
    shields_.pop_back();
    delete shield;
}

// Walks nest, and only the end of the outermost one brings the counter to zero. The queue is
// swapped into a local list first; unregisterShield then finds no walk running and really deletes.
void Game::endShieldWalk() {
    if (--shieldWalks_ > 0) return;
    std::vector<ShieldAttack*> broken;
    broken.swap(brokenShields_);
    for (ShieldAttack* shield : broken) unregisterShield(shield);
}

void Game::unregisterAllShields() {
    if (shieldWalks_ > 0) {
        // During a walk unregisterShield only queues and leaves shields_ untouched, which keeps
        // this loop valid.
        for (ShieldAttack* shield : shields_) unregisterShield(shield);
        return;
    }
    std::vector<ShieldAttack*> all;
    // The list is emptied before the first delete, so code reached from a destructor finds no
    // shield that is about to go. The queue is cleared too, as its pointers are among those
    // deleted.
    all.swap(shields_);
    brokenShields_.clear();
    for (ShieldAttack* shield : all) delete shield;
}

// Finds the first shield in list order that covers the unit: same side, armor left and an owner,
// whose position is the centre. Cover ends at nine tenths of the radius, so a radius of 100
// protects units nearer than 90.
ShieldAttack* Game::getShieldOnUnit(GameObj* unit) {
    if (!unit) return nullptr;
    for (ShieldAttack* shield : shields_) {
        if (shield->getSide() != unit->getSide() || shield->getArmor() <= 0 || !shield->getOwner()) continue;
        float cover = 0.9f * static_cast<float>(shield->getRadius());
        if (distSq(shield->getOwner()->position(), unit->position()) < cover * cover) return shield;
    }
    return nullptr;
}

bool Game::isUnderShield(GameObj* unit) { return getShieldOnUnit(unit) != nullptr; }

// --- Area effects ---

void Game::splashHitShield(eng::Vec2 p, float radius, int side, bool friendlyFire, int damage) {
    beginShieldWalk();
    // Walks by index and reads the size each time, since damage may lead to a change in the list,
    // and growth would invalidate iterators.
    for (size_t i = 0; i < shields_.size(); ++i) {
        ShieldAttack* shield = shields_[i];
        if (shield->getArmor() <= 0 || (!friendlyFire && shield->getSide() == side) || !shield->getOwner()) continue;
        float reach = static_cast<float>(shield->getRadius()) + radius;
        float dSq = distSq(shield->getOwner()->position(), p);
        // The two circles must overlap: shield radius 80 and splash 60 give a reach of 140. The
        // falloff is measured on that sum, so from a distance of 70 the damage is halved.
        if (dSq < reach * reach) shield->damage(falloff(damage, dSq, reach * reach));
    }
    endShieldWalk();
}

void Game::splashHitShield(eng::Vec2 p, float radius, int side, bool friendlyFire, int minDamage, int maxDamage) {
    beginShieldWalk();
    for (size_t i = 0; i < shields_.size(); ++i) {
        ShieldAttack* shield = shields_[i];
        if (shield->getArmor() <= 0 || (!friendlyFire && shield->getSide() == side) || !shield->getOwner()) continue;
        float reach = static_cast<float>(shield->getRadius()) + radius;
        // This form has no falloff; each shield hit gets a draw of its own.
        if (distSq(shield->getOwner()->position(), p) < reach * reach) shield->damage(randomDamage(minDamage, maxDamage));
    }
    endShieldWalk();
}

void Game::splashHit(eng::Vec2 p, float radius, int side, bool friendlyFire, int damage) {
    // This outer walk keeps the counter above zero between the two steps. A shield broken by the
    // first stays allocated and listed while the second looks through shields_, and is deleted at
    // the matching end.
    beginShieldWalk();
    splashHitShield(p, radius, side, friendlyFire, damage);
    shieldUnitHits(p, radius, side, friendlyFire, damage, 0, 0, false);
    endShieldWalk();
}

void Game::splashHit(eng::Vec2 p, float radius, int side, bool friendlyFire, int minDamage, int maxDamage) {
    beginShieldWalk();
    splashHitShield(p, radius, side, friendlyFire, minDamage, maxDamage);
    shieldUnitHits(p, radius, side, friendlyFire, 0, minDamage, maxDamage, true);
    endShieldWalk();
}

void Game::shieldUnitHits(eng::Vec2 p, float radius, int side, bool friendlyFire, int damage, int minDamage,
                          int maxDamage, bool ranged) {
    float limit = radius * radius;
    // One flag per side. In the ranged form a side's cores take damage once per splash, however
    // many core units lie within the radius.
    bool coreHit[2] = {false, false};
    index_.forEachNear(allUnits_, p, radius, [&](GameObj* u) {
        if (!u->isAlive() || !u->isTargetable() || (!friendlyFire && u->getSide() == side)) return false;
        // A covered unit takes neither damage nor push, and friendly fire does not change that.
        if (isUnderShield(u)) return false;
        float dSq = distSq(u->position(), p);
        if (dSq > limit) return false;
        bool core = u->getKind() == GameObj::kKindCore;
        int coreSide = u->getSide() == 1 ? 1 : 0;
        if (ranged && core && coreHit[coreSide]) return false;
        // The fixed form weakens with distance: damage 40 and radius 100 give 40 near the centre
        // and 20 from a distance of 50. The ranged form draws for each unit and ignores the
        // distance.
        u->hpLostBy(static_cast<unsigned>(ranged ? randomDamage(minDamage, maxDamage) : falloff(damage, dSq, limit)));
        if (ranged && core) coreHit[coreSide] = true;
        eng::Vec2 away = u->position() - p;
        float length = away.length();
        // A unit exactly at the centre has no direction to be pushed in. The zero vector avoids a
        // division by zero, and the test below then ends its turn with the damage done but no push
        // or blast.
        eng::Vec2 direction = length > 0 ? away * (1.0f / length) : eng::Vec2();
        if (std::fabs(direction.x) <= FLT_EPSILON && std::fabs(direction.y) <= FLT_EPSILON) return false;
        u->swayTo(direction);
        if (ranged)
            if (VDAnimation* blast = playAnimation("bullet", u->position(), nullptr, 145))
                if (blast->node) blast->node->setScale(2);
        return false;
    });
}

void Game::splashHeal(eng::Vec2 p, float radius, int side, bool allSides, int amount) {
    float limit = radius * radius;
    index_.forEachNear(allUnits_, p, radius, [&](GameObj* u) {
        // Undamaged units are passed over, so the glow marks only units that had something to
        // heal.
        if (!u->isAlive() || (!allSides && u->getSide() != side) || !u->isDamaged()) return false;
        if (distSq(u->position(), p) > limit) return false;
        u->getRepair(static_cast<unsigned>(amount));
        playHealGlow(*this, u);
        return false;
    });
}

void Game::healAll(int side, int amount) {
    // Works on a copy, so a change to allUnits_ during the repairs cannot break the loop.
    std::vector<GameObj*> units(allUnits_.begin(), allUnits_.end());
    for (GameObj* u : units) {
        // Both sides must match, which leaves out turned units in either direction. Damage is not
        // asked for, so unlike in splashHeal a unit at full health glows too.
        if (u->getSide() != side || u->getHomeSide() != side || u->getKind() == GameObj::kKindCore || !u->isAlive())
            continue;
        u->getRepair(static_cast<unsigned>(amount));
        playHealGlow(*this, u);
    }
}
