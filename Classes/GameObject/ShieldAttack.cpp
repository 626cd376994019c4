/*
 * Keeps the armor count of an open shield and tells the owner when a hit uses it up. Both setup
 * methods start it at full armor, one from a fighter's own values and one from given numbers.
 */
#include "GameObject/ShieldAttack.h"

#include "Game/BattleAssert.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterLevel.h"
#include "engine/base/Log.h"

void ShieldAttack::setOwner(GameObj* owner) {
    bool fighter = owner && owner->getKind() == GameObj::kKindFighter;
    BATTLE_ASSERT(battle::kGameSource, fighter, "");
    // Any other owner leaves the record as it was.
    if (!fighter) return;
    auto* f = static_cast<Fighter*>(owner);
    owner_ = owner;
    side_ = static_cast<int16_t>(owner->getSide());
    armor_ = maxArmor_ = f->getTotalArmor();
    eng::log("armor value: %d", armor_);
    radius_ = f->getLevel() ? f->getLevel()->armor[1] : 0;
}

void ShieldAttack::init(GameObj* owner, int armor, int radius) {
    owner_ = owner;
    side_ = static_cast<int16_t>(owner ? owner->getSide() : -1);
    armor_ = maxArmor_ = armor;
    radius_ = radius;
}

void ShieldAttack::damage(int amount) {
    if (armor_ <= 0) return;
    // Damage equal to the armor breaks the shield. A hit of 15 on armor 10 also leaves 0, and the
    // extra 5 is not reported back.
    if (armor_ > amount) {
        armor_ -= amount;
        return;
    }
    armor_ = 0;
    // The owner unregisters the shield, which may delete this record: nothing after this.
    if (owner_) owner_->onShieldBreaked(nullptr);
}
