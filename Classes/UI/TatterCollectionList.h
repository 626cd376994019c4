#pragma once
// The panel listing the player's fragments (the reform material) with their counts. It
// scrolls vertically by dragging, with a rubber band beyond its ends and a flick that
// glides and slows down; rows outside a window of the screen are hidden. The hangar
// slides it in and out; the status bar hides it with its other panels. One at a time;
// main thread only.

#include <ctime>

#include "engine/scene/Layer.h"

class TatterCollectionList : public eng::Layer {
public:
    static constexpr float kRowHeight = 45;
    static constexpr float kVisibleHeight = 460;   // rows beyond this scroll

    // The new autoreleased panel; the open one from then until it leaves the stage.
    static TatterCollectionList* initLayer();
    static TatterCollectionList* getInstance();
    ~TatterCollectionList() override;

    virtual bool init();
    // Shows exactly the rows whose world y lies strictly between the visibility bounds.
    virtual void flushLayerVisible();

    void update(float dt) override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;

    // Its y is the scroll offset: 0 at rest, larger values show later rows.
    eng::Node* scrollNode() const { return scrollNode_; }
    float scrollLimit() const { return limit_; }
    float flingSpeed() const { return speed_; }
    float upperBound() const { return upper_; }
    float lowerBound() const { return lower_; }

private:
    bool outOfBounds() const;
    void firstFlush(float) { flushLayerVisible(); }

    eng::Node* scrollNode_ = nullptr;
    eng::Vec2 touchStart_;
    eng::Vec2 touchEnd_;
    eng::Vec2 grab_;          // touch start minus the scroll node's position
    float limit_ = 0;
    float upper_ = 0;         // world y
    float lower_ = 0;
    float clockAtStart_ = 0;  // process ticks
    float speed_ = 0;         // points per frame
};
