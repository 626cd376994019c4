#pragma once
// The hit-point bar of fighters, transporters and the giant: a sprite from the hp sheet
// ("img/fighter_life_pro.plist"), shown by scaling its width. The battle layer makes and
// removes the bars; they live in the map's hit-point layer, placed in map space.

#include "engine/sprite/Sprite.h"

class FighterHpSlot : public eng::Sprite {
public:
    static constexpr const char* kOwnFrame = "plain_life_pro.png";
    static constexpr const char* kEnemyFrame = "enemy_life_pro.png";
    static constexpr float kGiantWidth = 420;
    static constexpr float kMinGiantHeight = 8;

    // Size mode 0: full width at factor 1. Mode 1 (the giant's bar): at least 8 high and
    // 420 wide at full hp. Other modes leave the factor 0. The two numbers are not used.
    // Autoreleased; null when the frame is missing.
    static FighterHpSlot* create(bool own, int sizeMode, float unused1 = 0, float unused2 = 0);

    // Clamped to 0..1; the horizontal scale becomes ratio x the full-width factor.
    void setProgress(float ratio);
    float getFullWidthFactor() const { return fullWidthFactor_; }

private:
    float fullWidthFactor_ = 0;
};
