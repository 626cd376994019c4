/*
 * Maps names to animations and holds a reference to each, so an animation lives at least as long
 * as its entry. Removal empties the map before the references are dropped, since a release may run
 * destructors.
 */
#include "engine/sprite/AnimationCache.h"

#include "engine/base/Log.h"
#include "engine/sprite/Animation.h"

namespace eng {

AnimationCache& AnimationCache::instance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::add(Animation* animation, const std::string& name) {
    if (!animation) {
        ENG_ASSERT(false, "AnimationCache::add: animation is null");
        return;
    }
    animations_[name] = animation;
}

Animation* AnimationCache::get(const std::string& name) const {
    auto it = animations_.find(name);
    // The caller gets a plain pointer and must retain it to keep it past the entry's removal or
    // replacement.
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::remove(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    Retained<Animation> keep = it->second;   // released after the map is consistent
    animations_.erase(it);
}

void AnimationCache::removeAll() {
    std::map<std::string, Retained<Animation>> old;
    // The entries are released when old goes out of scope, with animations_ already empty.
    old.swap(animations_);
}

} // namespace eng
