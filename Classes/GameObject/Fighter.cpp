// Skeleton: to be built.
#include "GameObject/Fighter.h"

#include "Components/FighterArm.h"
#include "GameObject/FighterHpSlot.h"

Fighter::Fighter() { kind_ = kKindFighter; }
Fighter::~Fighter() {}
Fighter* Fighter::create() { return eng::makeAutoreleased<Fighter>(); }

int Fighter::initWithType(FighterType*, int, int) { return 0; }
void Fighter::setType(FighterType* type) { type_ = type; }
int Fighter::getFighterClass() const { return -1; }
int Fighter::getTotalAttackRange() const { return 0; }
int Fighter::getTotalArmor() const { return 0; }
int Fighter::getTotalHeal() const { return 0; }
int Fighter::getTotalMineralCapacity() const { return 0; }

void Fighter::attachHpSlot() {}
void Fighter::setHpSlotPosition() {}
void Fighter::rotateHpSlot() {}
void Fighter::refreshHpSlot() {}
void Fighter::detachHpSlot() {}
void Fighter::onHpUpdated() {}
void Fighter::attachThrusters() {}
void Fighter::setThrustersPosition() {}
void Fighter::rotateThrusters() {}
void Fighter::detachThrusters() {}
void Fighter::attachSeat() {}
void Fighter::detachSeat() {}
void Fighter::attachGatherIndicator() {}
void Fighter::detachGatherIndicator() {}
void Fighter::setGatherProgress(float) {}
float Fighter::getGatherProgress() const { return 0; }
bool Fighter::isMineralFullCapacity() const { return false; }
void Fighter::initGatherArms() {}
void Fighter::updateArms(float) {}
void Fighter::startGatherAnim() {}
void Fighter::stopGatherAnim() {}
void Fighter::registerAnimChain(eng::Node*) {}
void Fighter::removeAnimChain(eng::Node*) {}
void Fighter::removeAllAnimChain() {}

void Fighter::openShield() {}
void Fighter::openShield(int) {}
void Fighter::closeShield() {}
void Fighter::onShieldBreaked(GameObj*) {}
void Fighter::onShieldClosed() {}
void Fighter::onShieldAttacked(GameObj*) {}
void Fighter::onAttacked(Weapon*) {}
int Fighter::calcFightPower() { return 0; }

void Fighter::onGatherStartup() {}
int Fighter::onMineralGathered(int) { return 0; }
void Fighter::onMineralFullCapacity() {}
void Fighter::transportMineral() {}
void Fighter::clearMineral() {}
void Fighter::startTeleport() {}
void Fighter::onTeleported() {}
void Fighter::backToStation() {}

void Fighter::runAction(FAction*) {}
void Fighter::onWeaponTerminate(Weapon*) {}
void Fighter::startLaunch() {}
void Fighter::warpFrom(const eng::Vec2&) {}
void Fighter::warpEnd() {}
void Fighter::startBousou(int) {}
void Fighter::ceaseBousou() {}
void Fighter::onPlusMaxHp() {}
void Fighter::betrayTo(int) {}

GameObj* Fighter::searchTarget() { return nullptr; }
GameObj* Fighter::searchTarget(float) { return nullptr; }
GameObj* Fighter::searchPriorityTarget() { return nullptr; }
GameObj* Fighter::searchLowPriorityTarget() { return nullptr; }
GameObj* Fighter::searchAggressiveTarget(int) { return nullptr; }
GameObj* Fighter::searchHealerTarget() { return nullptr; }
GameObj* Fighter::searchAnyFriend() { return nullptr; }
GameObj* Fighter::searchPioneer() { return nullptr; }
GameObj* Fighter::searchWounded() { return nullptr; }
GameObj* Fighter::searchBloodFriend() { return nullptr; }
GameObj* Fighter::searchNearestFighter(int) { return nullptr; }
Mineral* Fighter::searchMineral(int*, const eng::Vec2&) { return nullptr; }

void Fighter::update(float) {}
void Fighter::setPosition(eng::Vec2 p) { GameObj::setPosition(p); }
void Fighter::setRotation(float degrees) { GameObj::setRotation(degrees); }
void Fighter::onKilled() {}
void Fighter::onExplode() {}
void Fighter::onQuitGame() {}
void Fighter::swayTo(const eng::Vec2&) {}
