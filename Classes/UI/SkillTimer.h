#pragma once
// One running timed captain skill, in the column at the top left of the battle screen:
// the skill's effect icon and an mm:ss countdown that blinks red and white in its last
// five seconds. The battle world steps it with battle time; its fade-in runs on the
// battle scheduler (set by the battle layer).

#include "engine/sprite/Sprite.h"

namespace eng {
class DigitLabel;
}

class SkillType;

class SkillTimer : public eng::Sprite {
public:
    static constexpr int kBlinkFrom = 5;   // seconds left

    static SkillTimer* create(SkillType* type);   // autoreleased; null when its icon cannot be loaded
    void start(float seconds);
    // Starts over from seconds; the fraction of a second gathered so far is kept.
    void reset(float seconds);
    // Counts whole seconds of dt down; below 0 it stops at 0.
    void update(float dt) override;

    bool isRunning() const { return running_; }
    int getRemaining() const { return remaining_; }
    bool isBlinkOn() const { return blink_; }
    eng::DigitLabel* getLabel() const { return label_; }

protected:
    bool initWithType(SkillType* type);
    void showRemaining();

    eng::DigitLabel* label_ = nullptr;   // a child
    int remaining_ = 0;
    float accumulated_ = 0;
    bool running_ = false;
    bool blink_ = false;
};
