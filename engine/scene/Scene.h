#pragma once
// The root of what the director shows: a full-window node with its anchor ignored.
// Each scene carries a short name for the host's frame trace.

#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static constexpr const char* kDefaultTraceName = "scene";

    Scene();
    static Scene* create();

    // One lower-case word (a-z, then a-z or 0-9, at most 32 characters), so a trace line
    // splits on spaces; "scene" until set. A bad name is refused with a log line and the
    // old one stays.
    const std::string& traceName() const { return traceName_; }
    bool setTraceName(const std::string& name);
    static bool isTraceName(const std::string& name);

private:
    std::string traceName_ = kDefaultTraceName;
};

} // namespace eng
