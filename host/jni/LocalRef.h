#pragma once
// Owns one JNI local reference and deletes it on scope exit. Calls into the host come
// from long-lived native frames (the renderer's), where leaked local references pile up.

#include <jni.h>

namespace host::jni {

template <class T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(LocalRef&& o) noexcept : env_(o.env_), ref_(o.ref_) { o.ref_ = nullptr; }
    LocalRef& operator=(LocalRef&& o) noexcept {
        if (this != &o) {
            reset();
            env_ = o.env_;
            ref_ = o.ref_;
            o.ref_ = nullptr;
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    ~LocalRef() { reset(); }

    void reset() {
        if (ref_) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }
    T get() const { return ref_; }
    T release() {   // hands the reference to the caller
        T r = ref_;
        ref_ = nullptr;
        return r;
    }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

} // namespace host::jni
