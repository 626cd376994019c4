// Skeleton: to be built.
#include "GameObject/Transporter.h"

#include "GameObject/Fighter.h"
#include "GameObject/FighterHpSlot.h"

Transporter::Transporter() { kind_ = kKindTransporter; }
Transporter::~Transporter() {}
Transporter* Transporter::create() { return eng::makeAutoreleased<Transporter>(); }
bool Transporter::init(int) { return false; }
void Transporter::shipUnit(Fighter*, LandRequest*) {}
void Transporter::unshipUnit(Fighter*) {}
void Transporter::setWaitState() {}
void Transporter::takeOff() {}
void Transporter::airscrewPhantom() {}
void Transporter::update(float) {}
void Transporter::setPosition(eng::Vec2 p) { GameObj::setPosition(p); }
void Transporter::setRotation(float degrees) { GameObj::setRotation(degrees); }
void Transporter::onEnter() { GameObj::onEnter(); }
void Transporter::attachHpSlot() {}
void Transporter::setHpSlotPosition() {}
void Transporter::rotateHpSlot() {}
void Transporter::refreshHpSlot() {}
void Transporter::detachHpSlot() {}
void Transporter::openShield(int) {}
void Transporter::onExplode() {}
void Transporter::onKilled() {}
