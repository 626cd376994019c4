/*
 * Translates weapon type, orbit, speed mode and mode codes to names and back, makes the subclass
 * object for a type code, and derives the sound class and texture paths. Both directions of a
 * translation search the same table, so a name and its code cannot disagree.
 */
#include "Weapon/WeaponType.h"

#include <cstring>

namespace {

// The position of a name is its code: "gather" at index 2 is kWeaponTypeGather. Reordering a table
// without its enum in the header changes what every later name means.
const char* const kTypeNames[] = {"attack", "heal", "gather", "betray"};
const char* const kOrbitNames[] = {"p2p", "track", "linear", "zero"};
const char* const kSpeedModeNames[] = {"constant", "fadeout", "fadein", "fadeinout", "fadeoutin", "instant"};
// "continous" is the word the weapon file uses.
const char* const kModeNames[] = {"discrete", "continous"};

template <size_t N>
const char* nameOf(const char* const (&names)[N], int code) {
    // With four type names, code 3 gives "betray", while 4 and kWeaponTypeNone (-1) give null
    // instead of reading outside the table.
    return code >= 0 && static_cast<size_t>(code) < N ? names[code] : nullptr;
}

template <size_t N>
int codeOf(const char* const (&names)[N], const char* name) {
    if (!name) return -1;
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(names[i], name) == 0) return static_cast<int>(i);
    // An unknown name gives the same -1 as a null one, which is also the value of the None
    // enumerators.
    return -1;
}

} // namespace

std::unique_ptr<WeaponType> WeaponType::makeType(int code) {
    switch (code) {
    case kWeaponTypeAttack: return std::make_unique<AttackWeaponType>();
    case kWeaponTypeHeal: return std::make_unique<FixWeaponType>();
    case kWeaponTypeGather: return std::make_unique<GatherWeaponType>();
    case kWeaponTypeBetray: return std::make_unique<BetrayWeaponType>();
    default: return nullptr;
    }
}

int WeaponType::getClass() const {
    if (name.size() < 2) return kWeaponClassOther;
    // Prefixes are case-sensitive: "bullet3" is a bullet, while "beast" shares only three letters
    // with "beam" and ends as other.
    if (name.compare(0, 2, "bu") == 0) return kWeaponClassBullet;
    if (name.compare(0, 2, "mi") == 0) return kWeaponClassMissile;
    if (name.size() >= 4 && name.compare(0, 4, "beam") == 0) return kWeaponClassBeam;
    return kWeaponClassOther;
}

std::string WeaponType::getBuiltinTexture(int id, int level, bool enemy) {
    return std::string("img/Bullet/") + (enemy ? "e" : "w") + std::to_string(id) + "_" + std::to_string(level) +
           ".png";
}

std::string WeaponType::getExpandTexture(int a, int b) {
    return "w_" + std::to_string(a) + "_" + std::to_string(b) + ".png";
}

const char* WeaponType::code2TypeName(int code) { return nameOf(kTypeNames, code); }
const char* WeaponType::code2Orbit(int code) { return nameOf(kOrbitNames, code); }
const char* WeaponType::code2SpeedMode(int code) { return nameOf(kSpeedModeNames, code); }
const char* WeaponType::code2WeaponMode(int code) { return nameOf(kModeNames, code); }
int WeaponType::name2Type(const char* name) { return codeOf(kTypeNames, name); }
int WeaponType::name2Orbit(const char* name) { return codeOf(kOrbitNames, name); }
int WeaponType::name2SpeedMode(const char* name) { return codeOf(kSpeedModeNames, name); }
int WeaponType::name2WeaponMode(const char* name) { return codeOf(kModeNames, name); }
