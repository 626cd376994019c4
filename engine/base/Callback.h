#pragma once
// Target + member-function callbacks. A callback remembers which object and which
// member it calls, so that owners can find and drop it again (unschedule a
// selector, remove an observer) without keeping the callable itself.

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

#include "engine/base/Object.h"

namespace eng {

// The bytes of a member-function pointer; equal keys name the same member.
struct SelectorKey {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    bool set = false;
    bool operator==(const SelectorKey& o) const { return set == o.set && bytes == o.bytes; }
    bool operator!=(const SelectorKey& o) const { return !(*this == o); }
};

template <class M>
SelectorKey selectorKeyOf(M member) {
    static_assert(std::is_member_function_pointer<M>::value, "a member function is needed");
    static_assert(sizeof(M) <= sizeof(SelectorKey::bytes), "member pointer too large");
    SelectorKey k;
    std::memcpy(k.bytes.data(), &member, sizeof(M));
    k.set = true;
    return k;
}

template <class T>
Object* asObject(T* p) {
    if constexpr (std::is_base_of<Object, T>::value) return static_cast<Object*>(p);
    else return nullptr;
}

template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class T, class R>
    Callback(T* target, R (T::*member)(Args...))
        : identity_(target), object_(asObject(target)), key_(selectorKeyOf(member)),
          fn_([target, member](Args... a) { (target->*member)(a...); }) {}

    // A free callable; `owner` (optional) lets the owner's teardown drop it.
    template <class F, class = std::enable_if_t<std::is_invocable<F, Args...>::value>>
    Callback(F fn, Object* owner = nullptr) : identity_(owner), object_(owner), fn_(std::move(fn)) {}

    void operator()(Args... a) const { if (fn_) fn_(a...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

    const void* identity() const { return identity_; }   // the target, for matching
    Object* target() const { return object_; }           // the target when it is an engine object
    const SelectorKey& key() const { return key_; }
    bool matches(const void* target, const SelectorKey& key) const {
        return identity_ == target && key_ == key;
    }

private:
    const void* identity_ = nullptr;
    Object* object_ = nullptr;
    SelectorKey key_;
    std::function<void(Args...)> fn_;
};

} // namespace eng
