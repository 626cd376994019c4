/*
 * Builds a window-sized root node and guards its trace name with a check that leaves the stored
 * name untouched on refusal.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Director.h"
#include "engine/base/Log.h"

namespace eng {

Scene::Scene() {
    setAnchorIgnored(true);
    setContentSize(Director::instance().winSize());
}

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::isTraceName(const std::string& name) {
    // Plain ASCII comparisons keep the test independent of locale: "menu2" passes, "2menu" and
    // "Menu" do not.
    if (name.empty() || name.size() > 32 || name[0] < 'a' || name[0] > 'z') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

bool Scene::setTraceName(const std::string& name) {
    if (!isTraceName(name)) {
        log("Scene: trace name '%s' refused; it must be one lower-case word", name.c_str());
        return false;
    }
    traceName_ = name;
    return true;
}

} // namespace eng
