#pragma once
// An open shield: the armor it can still take, its radius, its side and the unit it
// protects (whose position is its centre). The battle world lists every open shield and
// deletes the record when it is unregistered; weapons and splash damage consult the
// shields before they hurt a unit. The owner closes its shield before it goes (onKilled,
// onQuitGame, destruction), so a listed shield's owner is always alive in memory.

#include <cstdint>

class GameObj;

class ShieldAttack {
public:
    // The owner must be a fighter: side from it, armor and max armor from its total
    // armor (logged "armor value: %d"), radius from its level's second armor value.
    void setOwner(GameObj* owner);
    void init(GameObj* owner, int armor, int radius);
    // No armor left: nothing. Armor above the amount: it loses the amount. Otherwise the
    // armor becomes 0 and the owner hears onShieldBreaked(nullptr), which unregisters
    // (and so may delete) this record: nothing touches it after that call.
    void damage(int amount);
    void update(float) {}
    // Takes no more damage; the world uses it for a shield it will delete after a walk.
    void disarm() { armor_ = 0; }

    int getArmor() const { return armor_; }
    int getMaxArmor() const { return maxArmor_; }
    int getRadius() const { return radius_; }
    int getSide() const { return side_; }
    GameObj* getOwner() const { return owner_; }

private:
    int32_t armor_ = 0;
    int32_t maxArmor_ = 0;
    int32_t radius_ = 0;
    int16_t side_ = -1;
    GameObj* owner_ = nullptr;
};
