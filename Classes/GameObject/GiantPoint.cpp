/*
 * Gives a giant's hit point its own copy of the giant's hp and passes the hp left after a hit on
 * to the giant while the link to it is set.
 */
#include "GameObject/GiantPoint.h"

#include <algorithm>

#include "GameObject/Giant.h"
#include "GameObject/GiantType.h"
#include "engine/base/Log.h"

GiantPoint::GiantPoint() { kind_ = kKindGiantPoint; }

GiantPoint::~GiantPoint() { eng::log("Giant Point Released!"); }

GiantPoint* GiantPoint::create() { return eng::makeAutoreleased<GiantPoint>(); }

void GiantPoint::setGiant(Giant* giant) {
    giant_ = giant;
    GiantType* type = giant ? giant->getType() : nullptr;
    // hp_ is unsigned, so a negative hp from the file would turn into a huge one.
    int hp = type ? std::max(type->hp, 0) : 0;
    maxHp_ = hp;
    hp_ = static_cast<uint32_t>(hp);
    setMode(kModeMovable | kModeAttacker | kModeTargetable, true);
    alive_ = 1;
}

void GiantPoint::forgetGiant() { giant_ = nullptr; }

void GiantPoint::hpLostBy(unsigned amount) {
    if (hp_ == 0) return;
    // Capped at what is left: 50 off 30 gives 0 and does not wrap.
    hp_ -= std::min(amount, hp_);
    if (giant_) giant_->onPointHpChange(static_cast<int>(hp_));
}

void GiantPoint::onGiantKilled() {
    eng::log("GiantPoint::onGiantKilled");
    hp_ = 0;
    alive_ = 0;
    removalCountdown_ = kRemovalUpdates;
    detachMiniFigure();
}
