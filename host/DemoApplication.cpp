/*
 * Sets up a 720 by 1280 design at 30 frames a second and runs the first DemoScene; launching fails
 * if that scene cannot be created. Animation stops in the background and restarts in the
 * foreground.
 */
#include "DemoApplication.h"

#include "DemoScene.h"
#include "engine/app/Director.h"

namespace host {

bool DemoApplication::applicationDidFinishLaunching() {
    auto& d = eng::Director::instance();
    d.setDesignResolution(eng::Size(720, 1280), eng::ResolutionPolicy::ShowAll);
    d.setAnimationInterval(1.0 / 30);
    d.setProjection2D();
    DemoScene* scene = DemoScene::create(0);
    if (!scene) return false;
    d.runWithScene(scene);
    return true;
}

void DemoApplication::applicationDidEnterBackground() { eng::Director::instance().stopAnimation(); }

void DemoApplication::applicationWillEnterForeground() { eng::Director::instance().startAnimation(); }

} // namespace host
