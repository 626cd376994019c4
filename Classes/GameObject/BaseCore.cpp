/*
 * Takes hits for a station and passes the result on. A hit lowers this core's hp and is reported
 * to the station, which evens the value out over its cores and calls onBaseDestroyed once one of
 * them reaches zero. A core initialised without a station forwards each hit to the gem planet and
 * leaves its own hp alone.
 */
#include "GameObject/BaseCore.h"

#include <algorithm>

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/GemPlanet.h"
#include "Map/BaseConfig.h"
#include "engine/base/Log.h"

namespace {
constexpr unsigned kGemPlanetCoreHp = 13;
}

BaseCore::BaseCore() { kind_ = kKindCore; }

BaseCore* BaseCore::create() { return eng::makeAutoreleased<BaseCore>(); }

int BaseCore::init(BaseFacility* facility) {
    facility_ = facility;
    if (facility) {
        BaseConfig* config = facility->getConfig();
        BATTLE_ASSERT(battle::kGameSource, config, "");
        if (config) {
            maxHp_ = config->maxHp;
            // hp_ is unsigned, so a negative maximum becomes 0 here instead of wrapping to a huge
            // value.
            hp_ = static_cast<uint32_t>(std::max(config->maxHp, 0));
            defence_ = config->defence;
        }
    } else {
        hp_ = kGemPlanetCoreHp;
    }
    setMode(kModeTargetable, true);
    setMode(kModeMovable | kModeAttacker, false);
    alive_ = 1;
    return 1;
}

void BaseCore::update(float) {}

void BaseCore::hpLostBy(unsigned amount) {
    eng::log("Damage: %d", static_cast<int>(amount));
    // After game over a loser's bullet may still be flying: it must not destroy a station.
    if (!gGame || !gGame->isRunning() || facilityGone_) return;
    if (!facility_) {
        if (GemPlanet* planet = gGame->getGemPlanet()) planet->onHitted(amount);
        return;
    }
    if (hp_ == 0) return;
    // Taking off at most hp_ prevents unsigned wrap-around: with 5 hp, a hit of 8 leaves 0.
    hp_ -= std::min(amount, hp_);
    facility_->onCoreHpChange(static_cast<int>(hp_));
}

void BaseCore::onBaseDestroyed() {
    hp_ = 0;
    alive_ = 0;
    removalCountdown_ = kRemovalUpdates;
}

void BaseCore::onFacilityGone(BaseFacility* facility) {
    if (facility != facility_) return;
    facility_ = nullptr;
    // A gem-planet core has a null facility_ too; this flag keeps an orphaned core's hits from
    // reaching the planet.
    facilityGone_ = true;
}
