#pragma once
// The station panel of the galaxies: a strip with one point per finite galaxy, joined by
// link bars, and a black hole per endless galaxy the player has come far enough to see.
// The strip is dragged and flung sideways. Tapping an unlocked galaxy opens its stage
// list; tapping a black hole opens the endless-galaxy prompt on the strip. One live
// instance while it exists.

#include <ctime>

#include "UI/CropLayer.h"
#include "engine/ui/Control.h"

class BlackHoleTip;

namespace eng {
class ControlButton;
}

class GalaxyMap : public CropLayer {
public:
    static constexpr int kPointZ = 999;
    static constexpr int kHoleNameZ = 1000;
    static constexpr int kNewBadgeTag = 12222;
    static constexpr int kPromptZ = 99999;
    static constexpr float kStripStartX = 300;
    static constexpr float kTapDistance = 15;

    static GalaxyMap* initLayer();   // autoreleased; it becomes the live instance
    static GalaxyMap* getInstance();

    bool init() override;
    ~GalaxyMap() override;

    virtual void touchGalaxyPointDown(eng::Control* sender, eng::ControlEvent event);
    virtual void touchGalaxyPointEnd(eng::Control* sender, eng::ControlEvent event);
    virtual void touchGalaxyPointCancle(eng::Control* sender, eng::ControlEvent event);
    virtual void touchHolePointDown(eng::Control* sender, eng::ControlEvent event);
    virtual void touchHolePointEnd(eng::Control* sender, eng::ControlEvent event);
    virtual void touchHolePointCancle(eng::Control* sender, eng::ControlEvent event);

    // Taps and drags are taken only while enabled: the stage list and the endless prompt
    // switch it off while they need the strip to stand still.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Stops a fling for good (a battle is starting).
    void stopUpdate() { unscheduleUpdate(); }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void update(float dt) override;

    eng::Node* strip() const { return strip_; }
    eng::ControlButton* pointOf(int galaxyNumber) const;   // a galaxy point or a black hole
    float rightEnd() const { return rightEnd_; }
    // The strip's x stays between these while dragged or flung.
    float minStripX() const;
    float maxStripX() const { return 0; }
    float flingSpeed() const { return flingSpeed_; }
    bool isTapValid() const { return tapValid_; }
    int currentGalaxy() const { return current_; }

private:
    void addGalaxyPoint(const class GalaxyData& galaxy);
    void addLink(const GalaxyData& from, const GalaxyData& to);
    void addBlackHole(const GalaxyData& galaxy);
    float clampX(float x) const;
    void scrollStripTo(float x, float seconds);

    bool enabled_ = false;
    eng::Node* strip_ = nullptr;   // in the page's container
    eng::Vec2 touchStart_, touchEnd_, dragOffset_;
    float rightEnd_ = 0;
    bool tapValid_ = false;
    std::clock_t touchTicks_ = 0;
    float flingSpeed_ = 0;
    float lowerBound_ = 0;
    int current_ = 1;
};
