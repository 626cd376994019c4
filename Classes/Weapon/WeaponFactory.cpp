// Skeleton: to be built.
#include "Weapon/WeaponFactory.h"

#include "Weapon/Weapon.h"

WeaponFactory::WeaponFactory() {}
WeaponFactory::~WeaponFactory() {}
Weapon* WeaponFactory::allocWeapon() { return nullptr; }
void WeaponFactory::registerWeapon(Weapon*) {}
Weapon* WeaponFactory::launchWeapon(WeaponType*, GameObj*, GameObj*, const eng::Vec2&, float*, float, int, int) {
    return nullptr;
}
Weapon* WeaponFactory::launchWeapon(WeaponType*, GameObj*, const eng::Vec2&, const eng::Vec2&, float*, float, int,
                                    int) {
    return nullptr;
}
Weapon* WeaponFactory::launchWeapon(WeaponType*, int, const eng::Vec2&, const eng::Vec2&, float*, float, int, int) {
    return nullptr;
}
Weapon* WeaponFactory::launchWeapon(WeaponType*, GameObj*, GameObj*, const eng::Vec2&, float) { return nullptr; }
Weapon* WeaponFactory::launchWeapon(WeaponType*, int, GameObj*, const eng::Vec2&, int, int, float*, int) {
    return nullptr;
}
void WeaponFactory::update(float) {}
void WeaponFactory::clearBullets() {}
void WeaponFactory::removeAllWeapons() { weapons_.clear(); }
