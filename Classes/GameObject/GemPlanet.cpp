/*
 * Turns hits on the planet into a cycle. Damage drains the pool, an empty pool starts the shake,
 * and the end of the shake reports the quake to the game and refills the pool from the map.
 */
#include "GameObject/GemPlanet.h"

#include "Components/ShakeAlgorithm.h"
#include "Game/Game.h"
#include "Map/GameMap.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Object.h"
#include "engine/render/Texture.h"

namespace {
constexpr float kShakeSeconds = 1.2f;
constexpr float kShakeStrength = 2;
} // namespace

GemPlanet* GemPlanet::create() {
    auto* planet = eng::makeAutoreleased<GemPlanet>();
    planet->setTexture(eng::TextureCache::instance().addImage(kImage));
    return planet;
}

void GemPlanet::onHitted(unsigned damage) {
    // Hits during a shake are dropped, so one emptied pool gives one quake.
    if (shaking_) return;
    // Signed 64-bit arithmetic lets the result go below zero: pool 50 and damage 80 give -30,
    // stored as 0.
    long long pool = static_cast<long long>(hitPool_) - damage;
    hitPool_ = pool < 0 ? 0 : static_cast<int>(pool);
    if (hitPool_ <= 0) startShake();
}

void GemPlanet::startShake() {
    shaking_ = true;
    ShakeAlgorithm* shake = ShakeAlgorithm::create(kShakeSeconds, kShakeStrength);
    eng::FiniteAction* calm = eng::CallFunc::create(this, &GemPlanet::onCalmDown);
    if (shake) runAction(eng::Sequence::create({shake, calm}));
    else onCalmDown();
}

void GemPlanet::onCalmDown() {
    shaking_ = false;
    if (!gGame) return;
    gGame->onPlanetQuake();
    if (GameMap* map = gGame->getMap()) hitPool_ = map->drop_hp;
}
