#pragma once
// The scene-graph node: a transform, a draw order, children, and the node's own
// schedules and actions, which run on the scheduler the node is bound to.

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Callback.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

class Action;
class Renderer;
class ShaderProgram;

// What a visit carries down the tree: the renderer (a null renderer headless) and
// the parent's world transform and displayed colour.
struct VisitContext {
    Renderer* renderer = nullptr;
    Affine world;            // the visited node's world transform while it draws
};

class Node : public Object {
public:
    Node();
    ~Node() override;
    static Node* create();

    // Transform. Position is where the anchor point sits in the parent; with the anchor
    // ignored it is where the bottom-left corner sits. Rotation is clockwise in degrees.
    // Subclasses that track their position override setPosition(Vec2); every other
    // position setter goes through it.
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 position() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    void setAnchorPoint(Vec2 a);
    Vec2 anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    void setAnchorIgnored(bool ignored);
    bool isAnchorIgnored() const { return anchorIgnored_; }
    virtual void setContentSize(Size s);
    Size contentSize() const { return size_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float s);
    void setScaleY(float s);
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    virtual void setRotation(float degrees);
    void setRotationX(float degrees);
    void setRotationY(float degrees);
    float rotation() const { return rotationX_; }
    float rotationX() const { return rotationX_; }
    float rotationY() const { return rotationY_; }

    // Look.
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o);
    uint8_t opacity() const { return opacity_; }
    uint8_t displayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(Color3B c);
    Color3B color() const { return color_; }
    Color3B displayedColor() const { return displayedColor_; }
    // With cascading on, children show their own value scaled by this node's displayed one.
    void setCascadeOpacity(bool on);
    bool cascadesOpacity() const { return cascadeOpacity_; }
    void setCascadeColor(bool on);
    bool cascadesColor() const { return cascadeColor_; }

    // Tree. Children draw in z order; equal z keeps the order they were added in.
    virtual void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z) { addChild(child, z, child->tag()); }
    void addChild(Node* child) { addChild(child, child->zOrder(), child->tag()); }
    // cleanup stops the child's actions and schedules (and those of its subtree).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    template <class T> T* getChildByTagAs(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    const RefArray<Node>& children() const;   // sorted by draw order
    size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }
    void reorderChild(Node* child, int z);
    void setZOrder(int z);                     // reorders within the parent
    int zOrder() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& name() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* userData() const { return userData_; }

    // Stage hooks. Overrides must call the base version.
    virtual void onEnter();
    virtual void onEnterTransitionFinished();
    virtual void onExitTransitionStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops the node's actions and schedules, and its children's.
    virtual void cleanup();

    // Space conversion.
    Affine nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + anchorPointInPoints()); }
    Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - anchorPointInPoints(); }
    Rect boundingBox() const;                  // in the parent's space
    Rect worldBoundingBox() const;

    // Drawing: visit() walks the tree (children below z 0, the node itself, the rest) and
    // calls draw() on each visible node, headless too. Subclasses draw or compute here.
    virtual void visit(VisitContext& ctx);
    virtual void draw(VisitContext& ctx);
    // The program this node draws with; null means the renderer's standard one.
    void setProgram(ShaderProgram* program);
    void setProgramRecursive(ShaderProgram* program);   // this node and its whole subtree
    ShaderProgram* program() const { return program_.get(); }

    // Scheduling, on the bound scheduler (the director's main one unless set).
    void setScheduler(Scheduler* s);           // moves the node's schedules and actions along
    Scheduler* scheduler() const { return scheduler_.get(); }
    virtual void update(float dt);
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    void setUpdatePaused(bool paused);         // only update(); actions and timers go on

    template <class T>
    void schedule(void (T::*member)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleTimer(selectorKeyOf(member), [self, member](float dt) { (self->*member)(dt); },
                      interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*member)(float), float delay) { schedule(member, 0, 0, delay); }
    template <class T>
    void unschedule(void (T::*member)(float)) { unscheduleTimer(selectorKeyOf(member)); }
    template <class T>
    bool isScheduled(void (T::*member)(float)) const { return isTimerScheduled(selectorKeyOf(member)); }
    void scheduleTimer(const SelectorKey& key, std::function<void(float)> fn, float interval,
                       unsigned repeat, float delay);
    void unscheduleTimer(const SelectorKey& key);
    bool isTimerScheduled(const SelectorKey& key) const;
    void unscheduleAllTimers();                // timers and update
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Actions, on the bound scheduler's action manager.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t runningActionCount() const;

protected:
    void markTransformDirty() { transformDirty_ = true; }
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(Color3B parentColor);
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, long index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotationX_ = 0, rotationY_ = 0;
    bool anchorIgnored_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

private:
    mutable RefArray<Node> children_;
    mutable bool childrenDirty_ = false;
    Node* parent_ = nullptr;
    int z_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    void* userData_ = nullptr;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable Affine transform_;
    Retained<Scheduler> scheduler_;
    Retained<ShaderProgram> program_;
};

} // namespace eng
