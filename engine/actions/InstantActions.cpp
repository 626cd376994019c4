/*
 * Performs its effect in update(), whatever progress it is given. Actions that work on the node do
 * nothing while target_ is null; CallFunc calls out regardless. The call actions retain the
 * callback's target object in the constructor and release it in the destructor, so these two must
 * stay paired.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Null is accepted here and in releaseTarget, so a callback without a target object needs no
// special case.
void retainTarget(Object* o) {
    if (o) o->retain();
}
void releaseTarget(Object* o) {
    if (o) o->release();
}
} // namespace

Show* Show::create() { return makeAutoreleased<Show>(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return makeAutoreleased<Hide>(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return makeAutoreleased<ToggleVisibility>(); }

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create() { return makeAutoreleased<RemoveSelf>(); }

void RemoveSelf::update(float) {
    // Cleanup stops this action and clears target_; nothing here may touch it afterwards.
    if (Node* node = target_) node->removeFromParent(true);
}

// The target is read from fn_, because fn has already been moved from.
CallFunc::CallFunc(Callback<> fn) : fn_(std::move(fn)) { retainTarget(fn_.target()); }

// Balances the constructor's retain: fn_ is not reassigned in between, so target() still names the
// same object.
CallFunc::~CallFunc() { releaseTarget(fn_.target()); }

CallFunc* CallFunc::create(Callback<> fn) { return makeAutoreleased<CallFunc>(std::move(fn)); }

void CallFunc::update(float) {
    Retained<CallFunc> hold(this);   // the call may drop the last other reference to this action
    fn_();
}

CallFuncN::CallFuncN(Callback<Node*> fn) : fn_(std::move(fn)) { retainTarget(fn_.target()); }

CallFuncN::~CallFuncN() { releaseTarget(fn_.target()); }

CallFuncN* CallFuncN::create(Callback<Node*> fn) { return makeAutoreleased<CallFuncN>(std::move(fn)); }

void CallFuncN::update(float) {
    Retained<CallFuncN> hold(this);
    // The callback receives a node, so without one the call is skipped.
    if (target_) fn_(target_);
}

CallFuncND::CallFuncND(Callback<Node*, void*> fn, void* data) : fn_(std::move(fn)), data_(data) {
    retainTarget(fn_.target());
}

CallFuncND::~CallFuncND() { releaseTarget(fn_.target()); }

CallFuncND* CallFuncND::create(Callback<Node*, void*> fn, void* data) {
    return makeAutoreleased<CallFuncND>(std::move(fn), data);
}

void CallFuncND::update(float) {
    Retained<CallFuncND> hold(this);
    if (target_) fn_(target_, data_);
}

} // namespace eng
