#include "engine/scene/Scene.h"

#include "engine/app/Director.h"

namespace eng {

Scene::Scene() {
    setAnchorIgnored(true);
    setContentSize(Director::instance().winSize());
}

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

} // namespace eng
