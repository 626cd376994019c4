/*
 * Looks up a level's weapon by name on each call and counts muzzles and thrusters from flat lists.
 */
#include "GameObject/FighterLevel.h"

#include "Model/FighterManager.h"
#include "engine/base/Log.h"

namespace {

unsigned tripleCount(const std::optional<std::vector<float>>& list) {
    // A missing list counts as zero; six values make two triples.
    if (!list) return 0;
    ENG_ASSERT(list->size() % 3 == 0, "List of triples with a stray value");
    return static_cast<unsigned>(list->size() / 3);
}

} // namespace

WeaponType* FighterLevel::getWeapon() const { return gFighterManager.findWeaponType(weaponName.c_str()); }

unsigned FighterLevel::getMuzzleNum() const { return tripleCount(muzzles); }
unsigned FighterLevel::getThrusterNum() const { return tripleCount(thrusters); }
