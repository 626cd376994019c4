#pragma once
// A collector's swinging gathering arm, stepped by its fighter.

#include "engine/sprite/Sprite.h"

namespace eng {
class Texture;
}

struct GatherArm;

class FighterArm : public eng::Sprite {
public:
    enum State : char {
        kIdle = 'i',
        kStopping = 's',
        kWorking = 'w',
    };
    enum Swing : char {
        kTurning = 't',     // towards the rotate angle
        kReturning = 'r',   // towards the normal angle
        kSettled = 's',
    };

    static FighterArm* createWithTexture(eng::Texture* texture);   // autoreleased; null without a texture
    void setArmModel(const GatherArm* arm, bool mirrored);
    void setState(char state);
    void update(float dt) override;

    char getState() const { return state_; }
    char getSwing() const { return swing_; }

protected:
    // The arm's rotate speed, negative when the arm stands above the angle aimed at.
    float speedTowards(float target) const;

    const GatherArm* arm_ = nullptr;   // the level's
    bool mirrored_ = false;
    float normalTarget_ = 0;           // degrees
    float rotateTarget_ = 0;
    char state_ = kIdle;
    char swing_ = kSettled;
    float turnSpeed_ = 0;              // degrees per second, signed
};
