/*
 * Sends an energy icon across the running scene as one action sequence that ends by removing the
 * icon, so no state is kept here between flights. The two position helpers supply world
 * coordinates for the ends of a flight.
 */
#include "UI/FlyingEnergy.h"

#include <vector>

#include "UI/CreaterEx.h"
#include "UI/Statusbar.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace {
// Above every panel and box of the station.
constexpr int kIconZ = 100000;
}

eng::Vec2 FlyingEnergy::worldPositionOf(const eng::Node* node) {
    if (!node) return eng::Vec2();
    // A position is measured in the parent's space, so the parent does the conversion; a node
    // without one is taken to be in world space already.
    return node->parent() ? node->parent()->convertToWorldSpace(node->position()) : node->position();
}

eng::Vec2 FlyingEnergy::statusbarIconPosition() {
    Statusbar* statusbar = Statusbar::getInstance();
    if (statusbar && statusbar->getEnergyIcon()) return worldPositionOf(statusbar->getEnergyIcon());
    const eng::Size win = eng::Director::instance().winSize();
    return eng::Vec2(win.width / 2, win.height / 2);
}

eng::Node* FlyingEnergy::launch(eng::Vec2 from, eng::FiniteAction* first, eng::Vec2 to, eng::Callback<> arrived) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (!scene) return nullptr;
    eng::Sprite* icon = CreaterEx::createEnergyIcon(scene, from, false, false);
    scene->reorderChild(icon, kIconZ);
    std::vector<eng::FiniteAction*> steps;
    if (first) steps.push_back(first);
    steps.push_back(eng::EaseExponentialOut::create(eng::MoveTo::create(kFlightSeconds, to)));
    steps.push_back(eng::FadeOut::create(kFadeSeconds));
    // This step comes before the removal, so the icon is still in the scene during the callback,
    // 1.3 s after `first` has ended.
    if (arrived) steps.push_back(eng::CallFunc::create(std::move(arrived)));
    steps.push_back(eng::RemoveSelf::create());
    icon->runAction(eng::Sequence::create(steps));
    return icon;
}
