#pragma once
// The stat bonuses every battle unit carries: eight words, cleared together. The battle
// uses four of them; the other four are cleared and never read.

#include <cstdint>

struct PropAddition {
    enum Word {
        kMaxHp = 0,      // added to max hp
        kAttack = 1,     // added to attack, and to the heal amount of repairers
        kArmor = 3,      // added to a guardian's shield armor
        kCapacity = 5,   // added to a collector's ore capacity
        kWordCount = 8,
    };

    int32_t word[kWordCount] = {};

    PropAddition() { clearAddition(); }
    void clearAddition() {
        for (int32_t& w : word) w = 0;
    }

    int32_t& maxHp() { return word[kMaxHp]; }
    int32_t& attack() { return word[kAttack]; }
    int32_t& armor() { return word[kArmor]; }
    int32_t& capacity() { return word[kCapacity]; }
    int32_t maxHp() const { return word[kMaxHp]; }
    int32_t attack() const { return word[kAttack]; }
    int32_t armor() const { return word[kArmor]; }
    int32_t capacity() const { return word[kCapacity]; }
};
