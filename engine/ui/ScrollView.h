#pragma once
// A window onto a larger container node that the finger drags horizontally, vertically
// or both. After a drag it glides to a stop; with bounce on it may be pulled past its
// ends and springs back. Everything outside the view is clipped with the renderer's
// scissor rectangle. A delegate hears of every change of the content offset.

#include <string>

#include "engine/actions/ActionTween.h"
#include "engine/scene/Layer.h"

namespace eng {

class ScrollView;

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) = 0;
};

// Takes touches that begin inside the view, at priority 0 without swallowing them, so
// controls in the content (priority kControlTouchPriority) see them too.
class ScrollView : public Layer, public TweenDelegate {
public:
    static constexpr float kTouchSlop = 8;             // travel before a touch drags
    static constexpr float kAnimatedSeconds = 0.15f;   // setContentOffset(..., true)
    static constexpr float kDecelerationPerFrame = 0.95f;
    static constexpr float kStopSpeed = 0.5f;          // points per frame

    // The container is made when none is given.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    ScrollView();
    ~ScrollView() override;

    void setViewSize(Size size);                      // also the view's content size
    Size viewSize() const { return viewSize_; }
    // The node that scrolls; its position is the content offset. Replacing it drops the old one.
    void setContainer(Node* container);
    Node* container() const { return container_; }
    void setContainerSize(Size size);
    Size containerSize() const;

    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection direction() const { return direction_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }   // not owned
    ScrollViewDelegate* delegate() const { return delegate_; }

    // Where the container sits in the view. Without bounce it is kept within the limits.
    void setContentOffset(Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 contentOffset() const;
    // The limits: content larger than the view scrolls between them; content smaller
    // than the view rests against the view's top-left corner.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    Vec2 clampOffset(Vec2 offset) const;

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }   // the current (or last) touch dragged
    bool isDecelerating() const { return decelerating_; }
    bool isAnimating() const;
    void stopScrolling();                               // halts a glide or an animated move
    // Whether a node of the container shows in the view, even partly.
    bool isNodeVisible(const Node* node) const;

    void visit(VisitContext& ctx) override;
    void onExit() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void updateTweenAction(float value, const std::string& key) override;   // key "offset"

protected:
    // Every offset change lands here; subclasses refresh what they show, then the
    // delegate is told.
    virtual void didScroll();
    void moveContainer(Vec2 offset);

private:
    void endTouch(bool glide);
    void decelerate(float dt);
    void springBack();

    Size viewSize_;
    Node* container_ = nullptr;        // a child
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    ScrollViewDelegate* delegate_ = nullptr;

    bool tracking_ = false;
    int touchId_ = -1;
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool decelerating_ = false;
    Vec2 touchStart_, lastTouch_;      // in the view's space
    Vec2 velocity_;                    // points per frame of 1/60 s
    Vec2 animFrom_, animTo_;
};

} // namespace eng
