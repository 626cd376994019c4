// Skeleton: to be built.
#include "GameObject/Giant.h"

#include "GameObject/FighterHpSlot.h"
#include "GameObject/GiantPoint.h"
#include "Weapon/Weapon.h"

Giant::Gun::Gun(const GiantGun* record, Giant* giant, eng::Node* part, WeaponType* weapon)
    : part_(part), record_(record), weapon_(weapon), giant_(giant) {}
Giant::Gun::~Gun() {}
eng::Vec2 Giant::Gun::getMuzzlePosition() const { return {}; }
eng::Vec2 Giant::Gun::getMapPosition() const { return {}; }
float Giant::Gun::getWorldAngle() const { return 0; }
float Giant::Gun::getRestAngle() const { return 0; }
void Giant::Gun::resetSearchTimer() {}
GameObj* Giant::Gun::searchTarget() { return nullptr; }
bool Giant::Gun::isAbleAttack(const eng::Vec2&) { return false; }
void Giant::Gun::doAttack() {}
void Giant::Gun::update(float) {}
void Giant::Gun::registerWeapon(Weapon*) {}
void Giant::Gun::unregisterWeapon(Weapon*) {}
void Giant::Gun::unregisterAllWeapon() {}
void Giant::Gun::onEvent(EventObserver, GameObj*, const void*) {}

Giant::Giant() {}
Giant::~Giant() {}
Giant* Giant::create() { return eng::makeAutoreleased<Giant>(); }
int Giant::init(GiantType*) { return 0; }
eng::Node* Giant::getPartNode(int) const { return nullptr; }
void Giant::update(float) {}
void Giant::setPosition(eng::Vec2 p) { eng::Node::setPosition(p); }
void Giant::setRotation(float degrees) { eng::Node::setRotation(degrees); }
bool Giant::vdHitTest(const eng::Vec2&) { return false; }
bool Giant::vdHitTest(const eng::Vec2&, float) { return false; }
void Giant::setAllOpacity(unsigned char) {}
void Giant::onPointHpChange(int) {}
void Giant::explode() {}
void Giant::explodeFunc(float) {}
