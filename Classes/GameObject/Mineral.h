#pragma once
// A deposit of ore on the battle map (kind 4): an animated rock that bobs while nobody
// works it, holds an amount of ore and takes one collector per gathering class (0 for a
// "zero" gathering weapon, 1 for any other orbit). Not targetable. A deposit whose ore
// runs out tells its observers (MineralExhausted) and dies; the world removes it at once.

#include "GameObject/GameObj.h"
#include "engine/base/Array.h"

namespace eng {
class Animation;
class Sprite;
} // namespace eng

struct SMineralGroup;

class Mineral : public GameObj {
public:
    static constexpr int kFloatActionTag = 10;
    static constexpr float kFrameTime = 0.08f;

    Mineral();   // kind 4, not targetable
    ~Mineral() override;
    static Mineral* create();   // autoreleased

    void setMineralGroup(SMineralGroup* group, int amount, const eng::Vec2& position);
    int getAmount() const { return amount_; }
    int getGathersNum(int cls) const;
    bool canAcceptGatherer(int cls) const;
    bool canAcceptGatherer(GameObj* unit) const;
    bool hasGatherer(GameObj* unit) const;
    void addGatherer(GameObj* unit);
    void removeGatherer(GameObj* unit);
    const eng::RefArray<GameObj>& getGatherers() const { return gatherers_; }
    // Hands out what is wanted, or all that is left; at 0 the deposit is exhausted.
    int requreAmount(int wanted);

    void startAnimation();
    void update(float dt) override;
    void startFloatAnim();
    void startFloatAnimCall(float dt);
    void stopFloatAnim();

    void onExplode() override;
    void onKilled() override;
    void onQuitGame() override;

protected:
    int amount_ = 0;
    eng::RefArray<GameObj> gatherers_{2};
    eng::Sprite* frameSprite_ = nullptr;        // a child of the deposit
    eng::Retained<eng::Animation> animation_;   // the cached animation "mineral"
    eng::Vec2 homePoint_;
    int frameIndex_ = 0;
    float frameTimer_ = 0;
};
