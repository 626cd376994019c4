/*
 * Runs the scene tree: child order, transforms, inherited colour and opacity, stage hooks and the
 * drawing walk, with timers and actions handed to the scheduler under the node as target. Setters
 * that affect the transform or child order only mark it dirty, and the next read does the work;
 * colour and opacity are instead pushed down the tree at once. Entering the stage resumes the
 * node's timers and actions, leaving pauses them. Walks that call hooks go over a snapshot of the
 * children, because a hook may change the list.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

namespace {
// Stamp for each added or reordered child. It only grows, so among equal z the latest one sorts
// last and is drawn on top.
uint64_t gArrival = 0;
}

Node::Node() : scheduler_(Scheduler::main()) {}

Node::~Node() {
    // A child held elsewhere outlives this node and must not keep a dangling parent pointer.
    for (Node* child : children_) child->parent_ = nullptr;
    if (scheduler_) scheduler_->removeTarget(this);
}

Node* Node::create() { return makeAutoreleased<Node>(); }

void Node::setPosition(Vec2 p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    transformDirty_ = true;
}

void Node::setAnchorIgnored(bool ignored) {
    anchorIgnored_ = ignored;
    transformDirty_ = true;
}

void Node::setContentSize(Size s) {
    size_ = s;
    transformDirty_ = true;
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    transformDirty_ = true;
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotationX_ = rotationY_ = degrees;
    transformDirty_ = true;
}

void Node::setRotationX(float degrees) {
    rotationX_ = degrees;
    transformDirty_ = true;
}

void Node::setRotationY(float degrees) {
    rotationY_ = degrees;
    transformDirty_ = true;
}

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    // 255 is the neutral value: without a cascading parent the node shows its own opacity.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer division rounds down: 128 under a parent at 128 gives 16384 / 255 = 64, while a
    // factor of 255 changes nothing.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(Color3B c) {
    color_ = c;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(Color3B p) {
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                              static_cast<uint8_t>(color_.b * p.b / 255));
    if (cascadeColor_)
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacity(bool on) {
    cascadeOpacity_ = on;
    uint8_t self = displayedOpacity_;
    // Switching off hands the children the neutral 255, which brings them back to their own
    // opacity.
    for (Node* c : children_) c->updateDisplayedOpacity(on ? self : 255);
}

void Node::setCascadeColor(bool on) {
    cascadeColor_ = on;
    Color3B self = displayedColor_;
    for (Node* c : children_) c->updateDisplayedColor(on ? self : Color3B());
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        ENG_ASSERT(false, "addChild: child is null");
        return;
    }
    if (child->parent_) {
        ENG_ASSERT(false, "addChild: child already has a parent");
        return;
    }
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = ++gArrival;
    children_.push(child);
    childrenDirty_ = true;
    // The child takes on the inherited fade and tint before its enter hooks run, so they see final
    // values.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B());
    // The parent's own enter hooks have already started, so the child's are run here. Off stage,
    // the parent's onEnter reaches the child later.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionFinished();
    }
}

void Node::detachChild(Node* child, long index, bool cleanup) {
    if (running_) {
        // The exit hooks and cleanup run while the child is still listed and can still reach its
        // parent.
        child->onExitTransitionStart();
        child->onExit();
    }
    // Without cleanup the actions and timers stay with the scheduler, paused by onExit if the node
    // was on stage, and onEnter resumes them when the node is added again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.removeAt(static_cast<size_t>(index));   // may destroy the child
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // A child is listed once; the ones leaving are mostly the latest added (blasts, shots).
    long index = children_.lastIndexOf(child);
    if (index < 0) return;
    detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    RefArray<Node> old;
    old = children_;   // keep them alive while their hooks run
    for (Node* c : old) {
        // Looked up afresh, since a hook of an earlier child may have removed this one or shifted
        // its index.
        long index = children_.indexOf(c);
        if (index >= 0) detachChild(c, index, cleanup);
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // children() is sorted, so when several share the tag the one lowest in drawing order is
    // returned.
    for (Node* c : children()) if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    auto& v = children_.rawMutable();
    // Children with (z, arrival) of (0, 5), (0, 3) and (-1, 9) end up as (-1, 9), (0, 3), (0, 5).
    std::stable_sort(v.begin(), v.end(), [](const Node* a, const Node* b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const RefArray<Node>& Node::children() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    // A new stamp moves the child above its equals, even when z stays the same.
    child->arrival_ = ++gArrival;
    childrenDirty_ = true;
}

void Node::setZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else z_ = z;
}

void Node::onEnter() {
    // Set before the walk: a child added by a hook now enters through addChild, and the running_
    // test below keeps a child from entering twice. The parent test skips those a hook has
    // removed.
    running_ = true;
    RefArray<Node> snapshot(children());
    for (Node* c : snapshot) if (c->parent_ == this && !c->running_) c->onEnter();
    scheduler_->resumeTarget(this);
}

void Node::onEnterTransitionFinished() {
    RefArray<Node> snapshot(children());
    for (Node* c : snapshot) if (c->parent_ == this) c->onEnterTransitionFinished();
}

void Node::onExitTransitionStart() {
    RefArray<Node> snapshot(children());
    for (Node* c : snapshot) if (c->parent_ == this) c->onExitTransitionStart();
}

void Node::onExit() {
    scheduler_->pauseTarget(this);
    // Cleared before the children leave, so a child added by one of their hooks is not entered.
    running_ = false;
    RefArray<Node> snapshot(children());
    for (Node* c : snapshot) if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllTimers();
    RefArray<Node> snapshot(children_);
    for (Node* c : snapshot) c->cleanup();
}

Affine Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 ap = anchorPointInPoints();
    float x = position_.x, y = position_.y;
    // With the anchor ignored, position places the unscaled, unrotated box's bottom-left corner,
    // while scale and rotation still pivot on the anchor. Position 10, anchor offset 50 and scale
    // 2 give x = 60 and tx = 60 - 100 = -40.
    if (anchorIgnored_) { x += ap.x; y += ap.y; }
    float rx = degToRad(rotationX_), ry = degToRad(rotationY_);
    Affine t;
    // Positive degrees turn clockwise: at 90 with scale 1, a is 0 and b is -1, so the x axis
    // points down. Different X and Y angles skew the node.
    t.a = std::cos(rx) * scaleX_;
    t.b = -std::sin(rx) * scaleX_;
    t.c = std::sin(ry) * scaleY_;
    t.d = std::cos(ry) * scaleY_;
    // Chosen so that the anchor point lands exactly on (x, y).
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    transform_ = t;
    transformDirty_ = false;
    return t;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each parent multiplies from the left, so a point goes through the node's own transform first
    // and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const { return nodeToParentTransform().apply(Rect(0, 0, size_.width, size_.height)); }

Rect Node::worldBoundingBox() const { return nodeToWorldTransform().apply(Rect(0, 0, size_.width, size_.height)); }

void Node::visit(VisitContext& ctx) {
    if (!visible_) return;
    Affine parentWorld = ctx.world;
    Affine world = parentWorld * nodeToParentTransform();
    sortChildrenIfNeeded();
    // A child removed while drawing must stay valid until the walk passes it.
    RefArray<Node> snapshot(children_);
    size_t i = 0;
    // Children with negative z are drawn behind the node, the rest in front: z of -1, 0 and 2
    // gives child -1, the node, child 0, child 2. The index carries over to the second loop, and
    // ctx.world is set again for each child so that nothing a sibling leaves there carries on.
    for (; i < snapshot.size() && snapshot[i]->z_ < 0; ++i) {
        ctx.world = world;
        snapshot[i]->visit(ctx);
    }
    ctx.world = world;
    draw(ctx);
    for (; i < snapshot.size(); ++i) {
        ctx.world = world;
        snapshot[i]->visit(ctx);
    }
    // The caller gets its own transform back.
    ctx.world = parentWorld;
}

void Node::draw(VisitContext&) {}

void Node::setScheduler(Scheduler* s) {
    if (!s || s == scheduler_.get()) return;
    // Must come before the assignment, while scheduler_ still names the scheduler that holds this
    // node's entries.
    scheduler_->moveTarget(this, s);
    scheduler_ = s;
}

void Node::update(float) {}

void Node::scheduleUpdate(int priority) {
    // The callback holds a plain `this`; removeTarget in the destructor takes it off the scheduler
    // before the node is gone.
    scheduler_->scheduleUpdate(this, priority, false, [this](float dt) { update(dt); });
    // Off stage the update waits, paused, until onEnter resumes the target.
    if (!running_) scheduler_->pauseTarget(this);
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return scheduler_->isUpdateScheduled(this); }

void Node::setUpdatePaused(bool paused) { scheduler_->setUpdatePaused(this, paused); }

void Node::scheduleTimer(const SelectorKey& key, std::function<void(float)> fn, float interval, unsigned repeat,
                         float delay) {
    scheduler_->schedule(this, key, std::move(fn), interval, repeat, delay, !running_);
}

void Node::unscheduleTimer(const SelectorKey& key) { scheduler_->unschedule(this, key); }

bool Node::isTimerScheduled(const SelectorKey& key) const { return scheduler_->isScheduled(this, key); }

void Node::unscheduleAllTimers() { scheduler_->unscheduleAll(this); }

void Node::pauseSchedulerAndActions() { scheduler_->pauseTarget(this); }

void Node::resumeSchedulerAndActions() { scheduler_->resumeTarget(this); }

Action* Node::runAction(Action* action) {
    if (!action) {
        ENG_ASSERT(false, "runAction: action is null");
        return nullptr;
    }
    // An action added off stage, or to a node whose target is paused, starts paused and waits for
    // the resume like the others.
    scheduler_->actions().add(action, this, !running_ || scheduler_->isTargetPaused(this));
    return action;
}

void Node::stopAllActions() { scheduler_->actions().removeAllFrom(this); }

void Node::stopAction(Action* action) { scheduler_->actions().remove(action); }

void Node::stopActionByTag(int tag) { scheduler_->actions().removeByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { scheduler_->actions().removeAllByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return scheduler_->actions().getByTag(tag, this); }

size_t Node::runningActionCount() const { return scheduler_->actions().runningCount(this); }

} // namespace eng
