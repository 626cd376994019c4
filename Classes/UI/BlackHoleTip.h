#pragma once
// The box that opens on the galaxy map over a black hole: what entering costs in energy,
// which fragments it can drop and the best time held there, with a start and a close
// button. Starting pays the cost: one energy icon per point flies from the status bar to
// the start button, and when the last arrives the endless battle starts. One at a time.

#include "engine/scene/Layer.h"

class GalaxyData;

namespace eng {
class Menu;
class MenuItem;
class MenuItemSprite;
class Scale9Sprite;
class Sprite;
} // namespace eng

class BlackHoleTip : public eng::Layer {
public:
    static constexpr int kBoxZ = 200;
    static constexpr int kTextZ = 9;
    static constexpr int kTipZ = 999;

    // Autoreleased; it becomes the live instance. Null (logged) without an endless galaxy.
    static BlackHoleTip* initLayer(GalaxyData* galaxy);
    static BlackHoleTip* getInstance();

    virtual bool init(GalaxyData* galaxy);
    ~BlackHoleTip() override;

    // Moves the box by the offset.
    virtual void setBoxPosition(eng::Vec2 offset);
    virtual void startBattleInBlackHole(eng::MenuItem* sender);
    virtual void startBattleAnimationCall();
    virtual void closeLayer(eng::MenuItem* sender = nullptr);
    virtual void notEnoughEnergyTipCallBack();
    virtual void notEnoughEnergyTipCancel() {}
    void setGalaxy(GalaxyData* galaxy);

    void onExit() override;

    eng::Sprite* arrow() const { return arrow_; }
    eng::Scale9Sprite* box() const { return box_; }
    eng::Menu* menu() const { return menu_; }
    eng::MenuItemSprite* startButton() const { return start_; }
    GalaxyData* galaxy() const { return galaxy_; }

private:
    eng::Sprite* arrow_ = nullptr;
    eng::Scale9Sprite* box_ = nullptr;
    GalaxyData* galaxy_ = nullptr;   // the galaxy manager's
    eng::Menu* menu_ = nullptr;
    eng::MenuItemSprite* start_ = nullptr;
};
