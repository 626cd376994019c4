#pragma once
// One running timed captain skill: its icon and the seconds left.

#include "engine/sprite/Sprite.h"

class SkillType;

class SkillTimer : public eng::Sprite {
public:
    static SkillTimer* create(SkillType* type);   // autoreleased; null without an icon
    void start(float seconds);
    void reset(float seconds);
    void update(float dt) override;

    bool isRunning() const { return running_; }
    int getRemaining() const { return remaining_; }

protected:
    int remaining_ = 0;
    float accumulated_ = 0;
    bool running_ = false;
    bool blink_ = false;
};
