/*
 * Keeps a layer's input registrations in step with its flags and with its being on stage. onEnter
 * registers what is switched on and onExit drops all three kinds. In between, a setter stores its
 * new value first and calls the dispatcher only while the layer is running; off stage, the stored
 * value waits for the next onEnter.
 */
#include "engine/scene/Layer.h"

#include "engine/app/Director.h"

namespace eng {

Layer::Layer() {
    setAnchorIgnored(true);
    setContentSize(Director::instance().winSize());
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

void Layer::registerTouch() { TouchDispatcher::instance().addHandler(this, touchPriority_, swallowsTouches_); }

void Layer::registerAll() {
    if (touchEnabled_) registerTouch();
    if (backKeyEnabled_) BackKeyDispatcher::instance().enable(this);
    if (tiltEnabled_) TiltDispatcher::instance().enable(this);
}

// Does not look at the flags: each dispatcher is told to drop the layer, even one it never joined.
void Layer::unregisterAll() {
    TouchDispatcher::instance().removeHandler(this);
    BackKeyDispatcher::instance().disable(this);
    TiltDispatcher::instance().disable(this);
}

void Layer::onEnter() {
    // Before the children enter: they register later, so among equal priorities the
    // children above are asked first and the newest back-key handler is the innermost.
    registerAll();
    Node::onEnter();
}

void Layer::onExit() {
    // Before Node::onExit, so the layer is already off the dispatchers while its children leave.
    unregisterAll();
    Node::onExit();
}

void Layer::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (!isRunning()) return;
    if (on) registerTouch();
    else TouchDispatcher::instance().removeHandler(this);
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    // The handler is added again without being removed first, this time with the new priority.
    if (isRunning() && touchEnabled_) registerTouch();
}

void Layer::setSwallowsTouches(bool on) {
    if (on == swallowsTouches_) return;
    swallowsTouches_ = on;
    if (isRunning() && touchEnabled_) registerTouch();
}

void Layer::setBackKeyEnabled(bool on) {
    if (on == backKeyEnabled_) return;
    backKeyEnabled_ = on;
    if (!isRunning()) return;
    if (on) BackKeyDispatcher::instance().enable(this);
    else BackKeyDispatcher::instance().disable(this);
}

void Layer::setTiltEnabled(bool on) {
    if (on == tiltEnabled_) return;
    tiltEnabled_ = on;
    if (!isRunning()) return;
    if (on) TiltDispatcher::instance().enable(this);
    else TiltDispatcher::instance().disable(this);
}

// Enabling touch is not enough to receive any: a subclass must override this and return true for
// the touches it wants.
bool Layer::onTouchBegan(Touch*) { return false; }
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}
void Layer::onBackKey() {}
void Layer::onTilt(float, float, float, int64_t) {}

} // namespace eng
