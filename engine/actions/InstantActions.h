#pragma once
// Actions that act once, on their first step (or when a Sequence reaches them):
// visibility switches, removing the node, and calls into game code.

#include "engine/actions/Action.h"
#include "engine/base/Callback.h"

namespace eng {

class Show : public InstantAction {
public:
    static Show* create();
    void update(float) override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    void update(float) override;
};

class ToggleVisibility : public InstantAction {
public:
    static ToggleVisibility* create();
    void update(float) override;
};

// Removes the node from its parent with cleanup, which stops this action too; the
// action manager keeps the node alive until the step returns.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();
    void update(float) override;
};

// Calls back into game code. When the callback's target is an engine object the action
// keeps it alive, so a call never lands on a destroyed object.
class CallFunc : public InstantAction {
public:
    explicit CallFunc(Callback<> fn);
    ~CallFunc() override;
    static CallFunc* create(Callback<> fn);
    template <class T>
    static CallFunc* create(T* target, void (T::*member)()) { return create(Callback<>(target, member)); }
    void update(float) override;

private:
    Callback<> fn_;
};

// Gets the node the action runs on.
class CallFuncN : public InstantAction {
public:
    explicit CallFuncN(Callback<Node*> fn);
    ~CallFuncN() override;
    static CallFuncN* create(Callback<Node*> fn);
    template <class T>
    static CallFuncN* create(T* target, void (T::*member)(Node*)) { return create(Callback<Node*>(target, member)); }
    void update(float) override;

private:
    Callback<Node*> fn_;
};

// Gets the node and a pointer the caller chose; the pointer is not owned.
class CallFuncND : public InstantAction {
public:
    CallFuncND(Callback<Node*, void*> fn, void* data);
    ~CallFuncND() override;
    static CallFuncND* create(Callback<Node*, void*> fn, void* data);
    template <class T>
    static CallFuncND* create(T* target, void (T::*member)(Node*, void*), void* data) {
        return create(Callback<Node*, void*>(target, member), data);
    }
    void update(float) override;

private:
    Callback<Node*, void*> fn_;
    void* data_;
};

} // namespace eng
