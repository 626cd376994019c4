// Skeleton: to be built.
#include "Game/Game.h"

int Game::onLaunchSkill(int) { return 0; }
void Game::launchSkill(Skill*) {}
void Game::launchSkill(Skill*, eng::Vec2) {}
void Game::launchSkill(eng::Vec2) {}
void Game::cancelCurrSkill() {}
void Game::useSkillEnergy(int) {}
void Game::rechargeSkillEnergy(int) {}
void Game::registerSkill(CaptainSkill*) {}
CaptainSkill* Game::querySkill(Skill*) const { return nullptr; }
CaptainSkill* Game::querySkill(int) const { return nullptr; }
bool Game::canTeleport(int) const { return false; }
eng::Node* Game::createSkillPoint(eng::Vec2) { return nullptr; }
eng::Node* Game::createMeteorolitePoint(eng::Vec2) { return nullptr; }
