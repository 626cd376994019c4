/*
 * Moves a container child by finger, glide or tween and clips what lies outside the view. Those
 * moves and direct offset changes end in moveContainer, which calls didScroll when the position
 * really changed. A touch runs from onTouchBegan through onTouchMoved to endTouch, which schedules
 * decelerate or calls springBack. Glide and tween drive the same position, so stopScrolling runs
 * before a new touch or offset request takes over. The container is made in the constructor and
 * never becomes null, which the size and offset methods rely on.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/NodeHit.h"

namespace eng {

namespace {

constexpr int kOffsetActionTag = 0x5c31;
const char* const kOffsetKey = "offset";
constexpr float kFramesPerSecond = 60;

// Areas that do not meet get size 0 instead of a negative one: 0 to 10 and 20 to 30 along x give
// x0 = 20, x1 = 10, width 0.
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

} // namespace

ScrollView::ScrollView() {
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setContainer(Node::create());
}

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* v = makeAutoreleased<ScrollView>();
    if (container) v->setContainer(container);
    v->setViewSize(viewSize);
    return v;
}

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    Layer::setContentSize(size);
}

// The new container starts at (0, 0) with no clamp and no didScroll call, so content taller than
// the view first shows its bottom end.
void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container->parent()) {
        ENG_ASSERT(false, "ScrollView: the container already has a parent");
        return;
    }
    // A glide or tween left running would go on to move the new container.
    stopScrolling();
    if (container_) removeChild(container_, true);
    container_ = container;
    // The limits take the position as the container's lower-left corner, so its anchor must not
    // shift it.
    container->setAnchorIgnored(true);
    container->setPosition(0, 0);
    addChild(container);
}

void ScrollView::setContainerSize(Size size) {
    container_->setContentSize(size);
    // The limits moved: keep the content in range without telling anyone of a scroll
    // they did not make, unless it really moved.
    Vec2 clamped = clampOffset(contentOffset());
    if (clamped != contentOffset()) moveContainer(clamped);
}

Size ScrollView::containerSize() const { return container_->contentSize(); }

Vec2 ScrollView::contentOffset() const { return container_->position(); }

// A height of 1000 in a view of 300 gives y = -700, where the top edges meet. A height of 100
// gives y = 200, the same as the maximum, so short content has a single resting place. Scale
// counts, as it changes the area the content covers.
Vec2 ScrollView::minContainerOffset() const {
    Size c = containerSize();
    float w = c.width * container_->scaleX(), h = c.height * container_->scaleY();
    float x = viewSize_.width - w, y = viewSize_.height - h;
    return Vec2(std::min(0.0f, x), y);
}

Vec2 ScrollView::maxContainerOffset() const {
    Size c = containerSize();
    float h = c.height * container_->scaleY();
    // A short content keeps its top edge at the view's top edge.
    return Vec2(0, std::max(0.0f, viewSize_.height - h));
}

// std::clamp needs lo <= hi, which holds on both axes: the lower x is at most 0, and the upper y
// is the larger of 0 and the lower y.
Vec2 ScrollView::clampOffset(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    return Vec2(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedSeconds);
        return;
    }
    stopScrolling();
    moveContainer(bounceable_ ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    stopScrolling();
    if (!bounceable_) offset = clampOffset(offset);
    if (seconds <= 0) {
        moveContainer(offset);
        return;
    }
    animFrom_ = contentOffset();
    animTo_ = offset;
    auto* tween = ActionTween::create(seconds, kOffsetKey, 0, 1);
    tween->setTag(kOffsetActionTag);
    runAction(tween);
}

// The tween runs from 0 to 1: between (0, 0) and (0, -100) a value of 0.5 gives (0, -50). The last
// step takes animTo_ itself, so rounding cannot leave the content just off its target.
void ScrollView::updateTweenAction(float value, const std::string& key) {
    if (key != kOffsetKey) return;
    moveContainer(value >= 1 ? animTo_ : animFrom_ + (animTo_ - animFrom_) * value);
}

bool ScrollView::isAnimating() const { return getActionByTag(kOffsetActionTag) != nullptr; }

void ScrollView::stopScrolling() {
    stopActionByTag(kOffsetActionTag);
    if (decelerating_) {
        unschedule(&ScrollView::decelerate);
        decelerating_ = false;
    }
    velocity_ = Vec2();
}

void ScrollView::moveContainer(Vec2 offset) {
    if (offset == container_->position()) return;
    container_->setPosition(offset);
    didScroll();
}

void ScrollView::didScroll() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    Rect view(0, 0, viewSize_.width, viewSize_.height);
    Rect box = worldToNodeTransform().apply(node->worldBoundingBox());
    return view.intersects(box);
}

void ScrollView::visit(VisitContext& ctx) {
    Renderer* r = ctx.renderer;
    if (!isVisible() || !clipping_ || !r) {
        Layer::visit(ctx);
        return;
    }
    Affine world = ctx.world * nodeToParentTransform();
    Rect clip = world.apply(Rect(0, 0, viewSize_.width, viewSize_.height));
    // Inside another clipped area only the overlap may show.
    bool outerOn = r->scissorEnabled();
    Rect outer = r->scissorRect();
    if (outerOn) clip = intersection(clip, outer);
    // The enclosing area's rectangle is put back after the children are drawn, or nodes drawn
    // later would be clipped to this view.
    r->setScissor(clip);
    Layer::visit(ctx);
    if (outerOn) r->setScissor(outer);
    else r->disableScissor();
}

// A second finger is refused while one is tracked. A touch halts a glide or tween where it is,
// even if it turns out to be a tap.
bool ScrollView::onTouchBegan(Touch* touch) {
    if (tracking_ || !isNodeShown(this)) return false;
    Vec2 p = convertToNodeSpace(touch->location());
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).contains(p)) return false;
    stopScrolling();
    tracking_ = true;
    touchId_ = touch->id();
    dragging_ = true;
    touchMoved_ = false;
    touchStart_ = lastTouch_ = p;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->id() != touchId_) return;
    Vec2 p = convertToNodeSpace(touch->location());
    Vec2 step = p - lastTouch_;
    Vec2 travel = p - touchStart_;
    if (direction_ == ScrollDirection::Horizontal) step.y = travel.y = 0;
    if (direction_ == ScrollDirection::Vertical) step.x = travel.x = 0;
    if (!touchMoved_) {
        // Until the finger has really travelled it is a tap in the making.
        if (travel.length() < kTouchSlop) return;
        touchMoved_ = true;
    }
    // Not reached before the slop is passed, so the first drag step covers the whole travel: a
    // finger at 5 and then 9 points from its start scrolls by 0, then by 9.
    lastTouch_ = p;
    Vec2 target = contentOffset() + step;
    moveContainer(bounceable_ ? target : clampOffset(target));
    velocity_ = step;
}

// touchMoved_ is kept, so callers can still ask whether the touch dragged. A tap springs back too,
// because onTouchBegan may have stopped a glide or tween beyond an end.
void ScrollView::endTouch(bool glide) {
    tracking_ = false;
    touchId_ = -1;
    dragging_ = false;
    if (glide && touchMoved_ && velocity_.length() > kStopSpeed) {
        decelerating_ = true;
        schedule(&ScrollView::decelerate);
        return;
    }
    velocity_ = Vec2();
    springBack();
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->id() != touchId_) return;
    endTouch(true);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (!tracking_ || touch->id() != touchId_) return;
    endTouch(false);
}

// Counts in frames of 1/60 s so that the slowdown follows time and not the number of calls: with
// dt = 1/30, a velocity of 10 moves 20 points and drops to 10 * 0.95 * 0.95 = 9.025.
void ScrollView::decelerate(float dt) {
    float frames = dt * kFramesPerSecond;
    Vec2 offset = contentOffset() + velocity_ * frames;
    velocity_ = velocity_ * std::pow(kDecelerationPerFrame, frames);
    Vec2 clamped = clampOffset(offset);
    bool past = clamped != offset;
    // Past an end the glide stops: without bounce at the end, with it by springing back.
    moveContainer(bounceable_ ? offset : clamped);
    if (velocity_.length() > kStopSpeed && !past) return;
    unschedule(&ScrollView::decelerate);
    decelerating_ = false;
    velocity_ = Vec2();
    springBack();
}

void ScrollView::springBack() {
    Vec2 clamped = clampOffset(contentOffset());
    if (clamped != contentOffset()) setContentOffsetInDuration(clamped, kAnimatedSeconds);
}

void ScrollView::onExit() {
    // The dispatcher forgets this view now; a touch in flight will not end here.
    tracking_ = false;
    touchId_ = -1;
    dragging_ = false;
    Layer::onExit();
}

} // namespace eng
