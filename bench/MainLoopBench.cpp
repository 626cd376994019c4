// One director frame over a scene of 2,000 nodes, each running a repeating action:
// input, tasks, the scheduler and its actions, the visit and the pool, headless.

#include "BenchMain.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Reports itself to the renderer, as a node with a picture would draw one quad.
class Dot : public Node {
public:
    void draw(VisitContext& ctx) override {
        if (ctx.renderer) ctx.renderer->drawNode(*this, ctx.world);
    }
};

void BM_MainLoop(benchmark::State& state) {
    AutoreleasePool::bindMainThread();
    const int nodes = static_cast<int>(state.range(0));
    auto& d = Director::instance();
    d.attachView(Size(720, 1280));
    d.setDesignResolution(Size(720, 1280), ResolutionPolicy::ShowAll);
    NullRenderer renderer;
    d.setRenderer(&renderer);

    Scene* scene = Scene::create();
    for (int i = 0; i < nodes; ++i) {
        auto* n = makeAutoreleased<Dot>();
        n->setContentSize(Size(8, 8));
        n->setPosition(static_cast<float>(i % 40) * 18, static_cast<float>(i / 40) * 25);
        // Three kinds, so the frame mixes simple and composite actions.
        switch (i % 3) {
        case 0: n->runAction(RepeatForever::create(RotateBy::create(2, 360))); break;
        case 1:
            n->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0))})));
            break;
        default:
            n->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.3f, 1.5f), ScaleTo::create(0.3f, 1)})));
            break;
        }
        scene->addChild(n);
    }
    d.runWithScene(scene);
    d.mainLoop(1.0f / 30);   // puts the scene on stage

    for (auto _ : state) d.mainLoop(1.0f / 30);

    state.counters["nodes"] = nodes;
    state.counters["draws/frame"] = static_cast<double>(renderer.lastFrameDrawCount());
    state.SetItemsProcessed(state.iterations() * nodes);
    d.end();
}

BENCHMARK(BM_MainLoop)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

VM_BENCHMARK_MAIN()
