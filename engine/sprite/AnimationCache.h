#pragma once
// Animations by name, so data files can define them once and screens play them by name.

#include <map>
#include <string>

#include "engine/base/Object.h"

namespace eng {

class Animation;

class AnimationCache {
public:
    static AnimationCache& instance();

    void add(Animation* animation, const std::string& name);   // replaces one of the same name
    Animation* get(const std::string& name) const;               // null when missing
    void remove(const std::string& name);
    void removeAll();
    size_t count() const { return animations_.size(); }

private:
    AnimationCache() = default;
    std::map<std::string, Retained<Animation>> animations_;
};

} // namespace eng
