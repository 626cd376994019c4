// Frames of 2,000 sprites of one texture drawn offscreen on the GL renderer: the time
// of a whole frame (scene visit, batching, upload, draw, waiting for the GPU) and the
// draw calls it took. Loose sprites in a scene, and the same under a sprite batch.

#include "BenchMain.h"

#include <vector>

#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatch.h"

using namespace eng;

namespace {

// Sets up an offscreen context, a renderer and the director, fills a scene with sprites of one
// generated texture, then times the main loop. Argument 0 hangs the sprites on the scene itself
// and 1 on a sprite batch, so the two runs differ only in the parent node. Teardown goes from the
// director through the textures and the pool to the renderer and last the context.
constexpr int kSprites = 2000;

Texture* shipTexture() {
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int i = 0; i < 32 * 32; ++i) {
        // The casts wrap at 256, so pixel 37 gets red 259 - 256 = 3. Alpha climbs along each row
        // from 0 to 31 * 8 = 248, which makes blending part of the picture.
        px[i * 4 + 0] = static_cast<uint8_t>(i * 7);
        px[i * 4 + 1] = static_cast<uint8_t>(i * 3);
        px[i * 4 + 2] = 200;
        px[i * 4 + 3] = static_cast<uint8_t>((i % 32) * 8);
    }
    return Texture::create(px.data(), 32, 32, "ship");
}

void BM_SpriteDraw(benchmark::State& state) {
    const bool batched = state.range(0) != 0;
    AutoreleasePool::bindMainThread();
    auto context = GlContext::createOffscreen(720, 1280);
    std::unique_ptr<GlRenderer> renderer = context ? GlRenderer::create() : nullptr;
    if (!renderer) {
        state.SkipWithError(("no OpenGL ES 2.0 context: " + GlContext::lastError()).c_str());
        return;
    }
    auto& d = Director::instance();
    d.attachView(Size(720, 1280));
    d.setDesignResolution(Size(720, 1280), ResolutionPolicy::ShowAll);
    d.setRenderer(renderer.get());

    {
        // Held for the whole block, and let go at its end while the renderer and the context still
        // exist.
        Retained<Texture> tex = shipTexture();
        Scene* scene = Scene::create();
        Node* parent = scene;
        if (batched) {
            parent = SpriteBatch::createWithTexture(tex.get(), kSprites);
            scene->addChild(parent);
        }
        for (int i = 0; i < kSprites; ++i) {
            Sprite* s = Sprite::createWithTexture(tex.get());
            // The steps share no factor with the screen sizes, so a position pair repeats only
            // after 11520 sprites and no two of the 2000 coincide. Sprite 20 lands at 740 % 720 =
            // 20 and 1820 % 1280 = 540.
            s->setPosition(static_cast<float>((i * 37) % 720), static_cast<float>((i * 91) % 1280));
            s->setRotation(static_cast<float>(i % 360));
            s->setOpacity(static_cast<uint8_t>(128 + i % 128));
            parent->addChild(s);
        }
        d.runWithScene(scene);
        d.mainLoop(1.0f / 30);   // the first frame enters the scene

        for (auto _ : state) {
            d.mainLoop(1.0f / 30);
            // Kept inside the timed loop, since GL calls may return before the GPU has done the
            // work.
            renderer->finish();
        }
        RenderStats stats = renderer->lastFrameStats();
        state.counters["draw_calls_per_frame"] = stats.drawCalls;
        state.counters["quads_per_frame"] = stats.quads;
        state.SetLabel(batched ? "sprite batch" : "loose sprites");
        d.end();
        TextureCache::instance().removeAll();
    }
    // Drained before the renderer and context go, because objects still in the pool may own GL
    // resources.
    AutoreleasePool::instance().drain();
    renderer.reset();
    context.reset();
}

BENCHMARK(BM_SpriteDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

VM_BENCHMARK_MAIN()
