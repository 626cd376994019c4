#include "DemoScene.h"

#include <cmath>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

using namespace eng;

namespace host {

namespace {

// A node with no picture yet: it shows up as itself to the renderer.
class Marker : public Node {
public:
    static Marker* create(Size size, Color3B colour) {
        auto* m = makeAutoreleased<Marker>();
        m->setContentSize(size);
        m->setAnchorPoint(Vec2(0.5f, 0.5f));
        m->setColor(colour);
        return m;
    }
    void draw(VisitContext& ctx) override {
        if (ctx.renderer) ctx.renderer->drawNode(*this, ctx.world);
    }
};

const Color3B kFadeColours[] = {Color3B(0, 0, 0), Color3B(20, 10, 60), Color3B(60, 10, 10)};

} // namespace

DemoScene* DemoScene::create(int index) {
    auto* s = makeAutoreleased<DemoScene>();
    s->index_ = index;
    s->build();
    return s;
}

void DemoScene::build() {
    Size win = contentSize();
    Vec2 centre(win.width / 2, win.height / 2);

    Marker* planet = Marker::create(Size(160, 160), Color3B(70, 130, 200));
    planet->setPosition(centre);
    planet->runAction(RepeatForever::create(RotateBy::create(6, index_ % 2 ? -360.0f : 360.0f)));
    addChild(planet, 0);

    Node* orbit = Node::create();
    orbit->setPosition(centre);
    orbit->runAction(RepeatForever::create(RotateBy::create(9, 360)));
    addChild(orbit, 1);
    for (int i = 0; i < 3; ++i) {
        Marker* moon = Marker::create(Size(40, 40), Color3B(200, 200, 180));
        float radius = 140.0f + 60 * i, angle = degToRad(120.0f * i);
        moon->setPosition(Vec2(std::cos(angle), std::sin(angle)) * radius);
        float beat = 0.4f + 0.2f * i;
        moon->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(beat, 1.3f), ScaleTo::create(beat, 1.0f)})));
        orbit->addChild(moon);
    }

    Marker* ship = Marker::create(Size(60, 30), Color3B(230, 230, 230));
    ship->setPosition(Vec2(160, win.height * 0.2f));
    ship->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(2, Vec2(400, 0)), MoveBy::create(2, Vec2(-400, 0))})));
    addChild(ship, 2);

    Marker* beacon = Marker::create(Size(24, 24), Color3B(255, 80, 80));
    beacon->setPosition(Vec2(win.width - 60, win.height - 60));
    beacon->runAction(RepeatForever::create(Sequence::create({FadeOut::create(0.5f), FadeIn::create(0.5f)})));
    addChild(beacon, 2);

    scheduleOnce(&DemoScene::fadeToNext, kSecondsOnStage);
}

void DemoScene::onEnterTransitionFinished() {
    Scene::onEnterTransitionFinished();
    log("demo: scene %d on stage", index_);
}

void DemoScene::fadeToNext(float) {
    int next = index_ + 1;
    Color3B colour = kFadeColours[next % 3];
    if (auto* fade = TransitionFade::create(kFadeSeconds, DemoScene::create(next), colour))
        Director::instance().replaceScene(fade);
}

} // namespace host
