#pragma once
// Reference-counted base of every engine object. A new object starts with one
// reference owned by its creator; autorelease() hands that reference to the
// current frame's pool, which drops it when the frame ends.

#include <atomic>
#include <cstdint>

namespace eng {

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    void retain();
    void release();              // deletes the object when the count reaches 0
    Object* autorelease();       // main thread only
    unsigned refCount() const { return refs_.load(std::memory_order_relaxed); }

    // Objects alive in the process; tests compare it before and after a teardown.
    static long liveCount();

    // Marks a process-lifetime object (a static global): the counter ignores it and
    // a release to 0 never deletes it, so retain/release pairs from services are harmless.
    void makeStatic();
    bool isStatic() const { return static_; }

private:
    std::atomic<unsigned> refs_{1};
    bool static_ = false;
};

// Retains on assignment and releases on reset or destruction.
template <class T>
class Retained {
public:
    Retained() = default;
    Retained(T* p) : p_(p) { if (p_) p_->retain(); }
    Retained(const Retained& o) : Retained(o.p_) {}
    Retained(Retained&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~Retained() { reset(); }
    Retained& operator=(const Retained& o) { set(o.p_); return *this; }
    Retained& operator=(Retained&& o) noexcept { if (this != &o) { reset(); p_ = o.p_; o.p_ = nullptr; } return *this; }
    Retained& operator=(T* p) { set(p); return *this; }

    void set(T* p) { if (p) p->retain(); T* old = p_; p_ = p; if (old) old->release(); }
    void reset() { T* old = p_; p_ = nullptr; if (old) old->release(); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// Creates an object and hands its first reference to the frame pool, like the
// create() factories of the engine's own node types.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* p = new T(static_cast<Args&&>(args)...);
    p->autorelease();
    return p;
}

} // namespace eng
