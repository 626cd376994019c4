#pragma once
// A horizontal carousel: a row of equally spaced items that the player drags and flings
// sideways. When it slows down the row glides so that one item sits at the first item's
// place; items shrink with their distance from the screen's centre, items outside the
// visible range are hidden, and the owner is told which item ended up in place.
//
// Flings are timed on the process clock (eng::Clock::processTicks), and the velocity is
// in design units per frame, so a fling plays out over frames, not seconds.

#include <array>
#include <ctime>
#include <vector>

#include "engine/base/Callback.h"
#include "engine/scene/Layer.h"

namespace eng {
class FiniteAction;
}

class ListLayer : public eng::Layer {
public:
    // (the carousel, the item now in place)
    using MoveFinished = eng::Callback<eng::Node*, void*>;
    static constexpr unsigned kMaxItems = 511;

    // Item k (from 1) gets the tag k and sits at first + (k - 1) x spacing; the touch area
    // is in window coordinates. Null, with a log line, for more than kMaxItems items.
    static ListLayer* initLayer(const std::vector<eng::Node*>& items, eng::Vec2 first, float spacing, float left,
                                float top, float right, float bottom, eng::Node* target, MoveFinished callback);
    template <class T>
    static ListLayer* initLayer(const std::vector<eng::Node*>& items, eng::Vec2 first, float spacing, float left,
                                float top, float right, float bottom, T* target, void (T::*callback)(eng::Node*, void*)) {
        return initLayer(items, first, spacing, left, top, right, bottom, target,
                         target && callback ? MoveFinished(target, callback) : MoveFinished());
    }
    // The carousel on stage (or the last one made, until it enters); null once it leaves.
    static ListLayer* getInstance();
    ~ListLayer() override;

    virtual bool init(const std::vector<eng::Node*>& items, eng::Vec2 first, float spacing, float left, float top,
                      float right, float bottom, eng::Node* target, MoveFinished callback);
    // Takes touches at the priority without swallowing them, so the items see them too.
    // It stays registered across leaving and re-entering the stage until removed.
    virtual void registerTargetDelegate(int priority);
    virtual void removeTargetDelegate();
    virtual bool getHasTargetDelegate() const;
    virtual eng::Node* getItemFromSerial(unsigned serial) const;   // null when there is none
    virtual void setVisibleRange(float left, float right);          // world x
    // Glides the item to the first item's place; 0 is ignored, past the snapping limit
    // stops at the limit. Slow adds 0.2 s.
    virtual void moveToItem(unsigned serial, bool slow);
    virtual void setItemScale();
    // The glide to the nearest resting place; it makes that place current.
    virtual eng::FiniteAction* getMoveLayerAction();
    virtual void moveToCenterFinished();

    // Resting places run from 1 to the snapping limit (the item count unless lowered).
    void setSnappingLimit(unsigned limit);   // clamped to 1..item count
    unsigned getSnappingLimit() const { return snapLimit_; }
    unsigned getItemCount() const { return itemCount_; }
    unsigned getCurrentSerial() const { return currentSerial_; }
    float getLastSwipeLength() const { return lastSwipe_; }
    float getVelocity() const { return velocity_; }
    bool isGliding() const { return gliding_; }
    eng::Node* getContainer() const { return container_; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void update(float dt) override;

private:
    float worldX(const eng::Node* item) const;
    void startGlide();

    unsigned itemCount_ = 0;
    unsigned snapLimit_ = 0;
    unsigned currentSerial_ = 1;
    bool scaleByDistance_ = true;
    float centreX_ = 0;              // half the window width
    float scaleFactor_ = 0.0012f;
    float lastSwipe_ = 0;
    float visibleLeft_ = 0, visibleRight_ = 0;
    eng::Node* target_ = nullptr;    // the owner, which holds this carousel
    MoveFinished callback_;
    eng::Node* container_ = nullptr; // a child; holds the items and moves sideways
    bool gliding_ = false;
    eng::Vec2 touchStart_;
    std::clock_t touchClock_ = 0;
    float spacing_ = 0;
    std::array<float, kMaxItems + 1> positions_{};   // entry k: item k's initial x
    float touchOffset_ = 0;
    float glideBase_ = 0;            // the first item's x minus the spacing
    float velocity_ = 0;             // design units per frame
    float touchLeft_ = 0, touchTop_ = 0, touchRight_ = 0, touchBottom_ = 0;
    bool hasTargetDelegate_ = false;
    float winWidth_ = 0;
};
