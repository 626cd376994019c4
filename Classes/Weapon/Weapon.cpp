// Skeleton: to be built.
#include "Weapon/Weapon.h"

#include "GameObject/GameObj.h"
#include "engine/particles/MotionStreak.h"

Weapon::Weapon() {}
Weapon::~Weapon() {}
long Weapon::getWeaponsCount() { return 0; }
bool Weapon::initWithType(WeaponType*, int, int, int) { return false; }
void Weapon::launch(const eng::Vec2&, float, GameObj*) {}
void Weapon::launch(const eng::Vec2&, float, const eng::Vec2&) {}
void Weapon::update(float) {}
void Weapon::setColor(eng::Color3B color) { eng::Sprite::setColor(color); }
void Weapon::setStartPoint(const eng::Vec2& point) { startPoint_ = point; }
void Weapon::onTargetLost() {}
void Weapon::onAttackerLost() {}
void Weapon::terminate() { state_ = kStateFinished; }
void Weapon::setAllVisible(bool visible) { setVisible(visible); }
void Weapon::getPointHitAlly(const eng::Vec2&, std::vector<GameObj*>&) {}
void Weapon::doTrack(float, const eng::Vec2&) {}
void Weapon::onHitTarget(GameObj*) {}
void Weapon::onHitShield(ShieldAttack*) {}
void Weapon::onEndFly() {}
void Weapon::doWeaponChain(GameObj*) {}
void Weapon::doWeaponChain(const eng::Vec2&) {}
void Weapon::explode(const eng::Vec2&, bool) {}
void Weapon::penetration(const eng::Vec2&) {}
