#pragma once
// The frame pool: objects handed to it are released once, when the director
// drains it at the end of each frame. It belongs to the main thread.

#include <cstddef>
#include <vector>

namespace eng {

class Object;

class AutoreleasePool {
public:
    static AutoreleasePool& instance();

    void add(Object* o);
    void drain();                    // releases everything added so far, including what draining adds
    size_t size() const { return objects_.size(); }
    bool contains(const Object* o) const;

    // The main thread is the one that first touched the pool; others must not.
    static bool onMainThread();
    static void bindMainThread();    // makes the calling thread the main thread

private:
    std::vector<Object*> objects_;
};

} // namespace eng
