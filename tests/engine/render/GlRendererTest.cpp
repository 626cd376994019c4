// The GL renderer's own rules: the view and its bars, blending, programs, masks, stencil,
// scissor, render targets, read-back and batching.

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

using namespace eng;
using engtest::Rgba;

namespace {

// One colour in every texel, so the sampled value does not depend on filtering or on where the
// quad is sampled.
Texture* solid(Color4B c, int w = 4, int h = 4) {
    return engtest::makeTexture("solid", w, h, [c](int, int) { return c; });
}

// A quad covering a design rectangle in one texture colour times `tint`.
Quad rectQuad(const Rect& r, Color4B tint = Color4B()) {
    // v is 1 at the bottom and 0 at the top because the first row of a texture is its top row,
    // while design y grows upwards.
    Quad q;
    q.bl.pos = Vec2(r.minX(), r.minY()); q.bl.u = 0; q.bl.v = 1;
    q.br.pos = Vec2(r.maxX(), r.minY()); q.br.u = 1; q.br.v = 1;
    q.tl.pos = Vec2(r.minX(), r.maxY()); q.tl.u = 0; q.tl.v = 0;
    q.tr.pos = Vec2(r.maxX(), r.maxY()); q.tr.u = 1; q.tr.v = 0;
    // The tint goes on all four corners, so it is constant across the quad.
    q.bl.color = q.br.color = q.tl.color = q.tr.color = tint;
    return q;
}

class GlRendererTest : public engtest::GlFixture {
protected:
    // Draws straight through the renderer inside one frame of the current view.
    template <class F>
    Image frameOf(F&& draw) {
        auto& d = Director::instance();
        gl().beginFrame(d.frameSize(), d.viewportPixels());
        draw();
        gl().endFrame();
        return readFrame();
    }
};

TEST_F(GlRendererTest, LetterboxBarsAreBlackAndTheDesignAreaTakesTheClearColour) {
    // 300x200 frame showing a 100x100 design: scale 2, bars of 50 px left and right.
    setView(Size(300, 200), Size(100, 100));
    // Blue rather than black, so that the bars and the cleared design area can be told apart.
    gl().setClearColor(Color4F(0, 0, 1, 1));
    Texture* red = solid(Color4B(255, 0, 0, 255));
    Image img = frameOf([&] {
        // Design (0,0)-(10,10) is the bottom-left corner of the viewport.
        Quad q = rectQuad(Rect(0, 0, 10, 10));
        gl().drawQuads(&q, 1, red, BlendFunc::normal(), nullptr);
    });
    ASSERT_EQ(img.width, 300);
    ASSERT_EQ(img.height, 200);
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 10, 100), (Rgba{0, 0, 0, 255}), 0);     // left bar
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 290, 100), (Rgba{0, 0, 0, 255}), 0);    // right bar
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 150, 100), (Rgba{0, 0, 255, 255}), 0);  // design area
    // The quad covers pixels x 50..69, y 0..19 counted from the bottom.
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 50, 199), (Rgba{255, 0, 0, 255}), 0);
    // Rows of the image count from the top: the quad's 20 pixels, 10 points at scale 2, are rows
    // 180 to 199. The checks just beyond, at column 70, row 179 and column 49, pin its edges to
    // the pixel.
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 69, 180), (Rgba{255, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 70, 199), (Rgba{0, 0, 255, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 50, 179), (Rgba{0, 0, 255, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 49, 199), (Rgba{0, 0, 0, 255}), 0);
}

// One blend: dst is put into the target first, src is drawn over it with blend, and expected is
// the resulting pixel, alpha included.
struct BlendCase {
    const char* name;
    BlendFunc blend;
    Color4B dst, src;
    Rgba expected;
};

// Into a render target, whose alpha channel shows what the blend does to it.
TEST_F(GlRendererTest, BlendFactorsCombineSourceAndDestinationAsStated) {
    const BlendCase cases[] = {
        // Usual: colour by source alpha; alpha as coverage, so an opaque target stays opaque.
        {"normal over opaque", BlendFunc::normal(), {0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},
        {"normal over clear", BlendFunc::normal(), {0, 0, 0, 0}, {255, 0, 0, 128}, {128, 0, 0, 128}},
        {"copy", BlendFunc::copy(), {0, 0, 255, 255}, {255, 0, 0, 128}, {255, 0, 0, 128}},
        {"additive", BlendFunc::additive(), {0, 100, 200, 255}, {100, 100, 100, 128}, {100, 200, 255, 255}},
        {"destination alpha", BlendFunc(BlendFactor::DstAlpha, BlendFactor::Zero), {0, 0, 255, 128},
         {200, 100, 0, 255}, {100, 50, 0, 128}},
    };
    // Half alpha is 128/255. Over opaque blue, red gives 255 * 128/255 = 128 and leaves 127 of the
    // blue. Over clear, alpha comes out as 128; weighting it by itself as well would give 64.
    // Additive ignores source alpha here, and 200 + 100 stops at 255. With destination alpha, 200
    // * 128/255 is about 100.
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* rt = RenderTexture::create(4, 4);
        ASSERT_NE(rt, nullptr);
        Texture* dst = solid(c.dst);
        Texture* src = solid(c.src);
        rt->beginWithClear(Color4F(0, 0, 0, 0));
        Quad q = rectQuad(Rect(0, 0, 4, 4));
        // Written with copy so that the target holds dst exactly, its alpha too; a normal blend
        // would mix it with the cleared background.
        gl().drawQuads(&q, 1, dst, BlendFunc::copy(), nullptr);
        gl().drawQuads(&q, 1, src, c.blend, nullptr);
        // The target has to be closed before it is read.
        rt->end();
        Image img;
        ASSERT_TRUE(rt->readPixels(img));
        // One step of tolerance, since drivers may round the blended value either way.
        EXPECT_RGBA_NEAR(engtest::pixelAt(img, 1, 1), c.expected, 1);
    }
}

TEST_F(GlRendererTest, AlphaTestDiscardsFragmentsAtOrBelowTheThreshold) {
    // Columns of alpha 0, 64, 128 and 192, written with the copy blend: a fragment that is
    // not discarded replaces the green underneath, alpha and all.
    Texture* ramp = engtest::makeTexture("ramp", 4, 1, [](int x, int) {
        return Color4B(255, 0, 0, static_cast<uint8_t>(x * 64));
    });
    // Nearest sampling keeps the four columns apart; linear filtering could mix neighbouring
    // alphas and shift which ones pass.
    ramp->setAntiAlias(false);
    Texture* green = solid(Color4B(0, 255, 0, 255));
    // Thresholds are fractions of 255: 0.5 is 127.5, so 128 passes and 64 does not, and 0.8 is
    // 204, above the highest column of 192. At 0 the column of alpha 0 is still discarded, because
    // equal counts as below.
    struct Case { float threshold; bool kept[4]; } cases[] = {
        {0.0f, {false, true, true, true}},
        {0.5f, {false, false, true, true}},
        {0.8f, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        Retained<ShaderProgram> test = ShaderProgram::createAlphaTest(c.threshold);
        RenderTexture* rt = RenderTexture::create(4, 1);
        rt->beginWithClear(Color4F(0, 0, 0, 0));
        // A 4x1 quad on a 4x1 target puts one texel on each pixel, so column x of the result is
        // column x of the ramp.
        Quad q = rectQuad(Rect(0, 0, 4, 1));
        gl().drawQuads(&q, 1, green, BlendFunc::copy(), nullptr);
        gl().drawQuads(&q, 1, ramp, BlendFunc::copy(), test.get());
        rt->end();
        Image img;
        ASSERT_TRUE(rt->readPixels(img));
        for (int x = 0; x < 4; ++x) {
            Rgba expected = c.kept[x] ? Rgba{255, 0, 0, x * 64} : Rgba{0, 255, 0, 255};
            EXPECT_RGBA_NEAR(engtest::pixelAt(img, x, 0), expected, 1) << "column " << x;
        }
    }
}

TEST_F(GlRendererTest, ColorProgramIgnoresTheTexture) {
    Texture* red = solid(Color4B(255, 0, 0, 255));
    Image img = frameOf([&] {
        // A red texture times a green tint would be black, so a green pixel proves that the
        // texture was left out.
        Quad q = rectQuad(Rect(0, 0, 20, 20), Color4B(0, 255, 0, 255));
        gl().drawQuads(&q, 1, red, BlendFunc::normal(), ShaderProgram::colorOnly());
        // A null texture with the textured program samples white: plain vertex colour.
        Quad q2 = rectQuad(Rect(20, 0, 20, 20), Color4B(0, 0, 255, 255));
        gl().drawQuads(&q2, 1, nullptr, BlendFunc::normal(), nullptr);
    });
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 10, 190), (Rgba{0, 255, 0, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 30, 190), (Rgba{0, 0, 255, 255}), 0);
}

TEST_F(GlRendererTest, DrawTrianglesTakesThreeVerticesEach) {
    Image img = frameOf([&] {
        Vertex v[3];
        v[0].pos = Vec2(0, 0);
        v[1].pos = Vec2(100, 0);
        v[2].pos = Vec2(0, 100);
        for (Vertex& x : v) x.color = Color4B(255, 255, 0, 255);
        gl().drawTriangles(v, 3, nullptr, BlendFunc::normal(), ShaderProgram::colorOnly());
    });
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 10, 189), (Rgba{255, 255, 0, 255}), 0);   // inside
    // Pixel (90, 110) lies 89 up from the bottom; 90 + 89 = 179 is beyond the edge where x + y =
    // 100. The inside pixel has 10 + 10 = 20.
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 90, 110), (Rgba{0, 0, 0, 255}), 0);       // past the diagonal
    EXPECT_EQ(gl().lastFrameStats().triangles, 1u);
}

TEST_F(GlRendererTest, SamplingIsLinearUnlessATextureAsksForNearest) {
    // Two texels, black and white, stretched over 40 points.
    for (bool linear : {true, false}) {
        SCOPED_TRACE(linear ? "linear" : "nearest");
        Texture* t = engtest::makeTexture("bw", 2, 1, [](int x, int) {
            return x == 0 ? Color4B(0, 0, 0, 255) : Color4B(255, 255, 255, 255);
        });
        t->setAntiAlias(linear);
        EXPECT_EQ(t->isAntiAlias(), linear);
        // Each texel is 20 pixels wide here, wide enough to tell blended values from a hard edge.
        Image img = frameOf([&] {
            Quad q = rectQuad(Rect(0, 0, 40, 10));
            gl().drawQuads(&q, 1, t, BlendFunc::normal(), nullptr);
        });
        // Texel centres fall on pixels 10 and 30; pixel 17 is between, on the black side.
        Rgba mid = engtest::pixelAt(img, 17, 195);
        if (linear) {
            // The centre of pixel 17 is 17.5, which is (17.5 - 10) / 20 = 0.375 of the way from
            // black to white: 0.375 * 255 is about 96.
            EXPECT_NEAR(mid.r, 96, 2);
        } else {
            // 17.5 of 40 is still in the first half, so nearest takes the black texel.
            EXPECT_EQ(mid.r, 0);
        }
    }
}

TEST_F(GlRendererTest, ScissorIsInDesignPointsMappedThroughTheView) {
    setView(Size(300, 200), Size(100, 100));   // scale 2, viewport from x 50
    Texture* white = solid(Color4B(255, 255, 255, 255));
    Image img = frameOf([&] {
        // In pixels x starts at 50 + 10 * 2 = 70 and is 60 wide; y starts at 20 * 2 = 40 and is 80
        // high.
        gl().setScissor(Rect(10, 20, 30, 40));
        EXPECT_TRUE(gl().scissorEnabled());
        // The getter returns the rectangle in points as it was set, not the pixels derived from
        // it.
        EXPECT_TRUE(gl().scissorRect() == Rect(10, 20, 30, 40));
        Quad q = rectQuad(Rect(0, 0, 100, 100));
        gl().drawQuads(&q, 1, white, BlendFunc::normal(), nullptr);
        gl().disableScissor();
        EXPECT_FALSE(gl().scissorEnabled());
    });
    // Pixels x 70..129, y 40..119 from the bottom.
    auto at = [&](int x, int yUp) { return engtest::pixelAt(img, x, img.height - 1 - yUp).r; };
    // Two opposite corners inside the clip, then one pixel beyond each of its four sides, so a
    // shift or a wrong size by a single pixel fails.
    EXPECT_EQ(at(70, 40), 255);
    EXPECT_EQ(at(129, 119), 255);
    EXPECT_EQ(at(69, 60), 0);
    EXPECT_EQ(at(130, 60), 0);
    EXPECT_EQ(at(100, 39), 0);
    EXPECT_EQ(at(100, 120), 0);
}

TEST_F(GlRendererTest, StencilStateIsKeptAndRestoredAndMasksDrawing) {
    EXPECT_EQ(gl().stencilBits(), 8);
    Texture* white = solid(Color4B(255, 255, 255, 255));
    Texture* red = solid(Color4B(255, 0, 0, 255));
    Image img = frameOf([&] {
        // Saved first and set again at the end, the way nested users of the stencil hand it back
        // to whoever had it before.
        StencilState saved = gl().stencilState();
        EXPECT_FALSE(saved.enabled);
        StencilState write;
        write.enabled = true;
        // Always with Replace writes ref, here 1, wherever the mask quad covers.
        write.func = StencilFunc::Always;
        write.ref = 1;
        write.pass = StencilOp::Replace;
        gl().setStencilState(write);
        EXPECT_EQ(gl().stencilState().ref, 1);
        EXPECT_EQ(gl().stencilState().pass, StencilOp::Replace);
        // With colour writes off the white quad marks the stencil and leaves the picture alone.
        // They must be on again before the red quad, or nothing would be seen.
        gl().setColorWriteMask(false);
        Quad mask = rectQuad(Rect(0, 0, 50, 200));   // the left half
        gl().drawQuads(&mask, 1, white, BlendFunc::normal(), nullptr);
        gl().setColorWriteMask(true);

        StencilState test = write;
        test.func = StencilFunc::Equal;
        // Keep leaves the mask as it is while drawing through it.
        test.pass = StencilOp::Keep;
        gl().setStencilState(test);
        Quad all = rectQuad(Rect(0, 0, 200, 200));
        gl().drawQuads(&all, 1, red, BlendFunc::normal(), nullptr);

        gl().setStencilState(saved);
        EXPECT_FALSE(gl().stencilState().enabled);
        // Drawn unmasked once restored.
        Quad top = rectQuad(Rect(150, 190, 50, 10));
        // Lies in the right half, outside the mask, so it can appear only if the stencil test is
        // really off again.
        gl().drawQuads(&top, 1, white, BlendFunc::normal(), nullptr);
    });
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 20, 100), (Rgba{255, 0, 0, 255}), 0);   // masked in
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 100, 100), (Rgba{0, 0, 0, 255}), 0);    // masked out
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 180, 5), (Rgba{255, 255, 255, 255}), 0);
}

// Clearing to 3 through mask 1 leaves the value 1. A clear that ignored the mask would leave 3 and
// one that did nothing would not set the bit; in both cases the Equal test below would reject the
// quad.
TEST_F(GlRendererTest, ClearStencilWritesTheClearValueThroughTheWriteMask) {
    Texture* red = solid(Color4B(255, 0, 0, 255));
    Image img = frameOf([&] {
        StencilState s;
        s.enabled = true;
        s.clearValue = 3;
        s.writeMask = 0x1;   // only bit 0 takes the 1 of 3
        gl().setStencilState(s);
        gl().clearStencil();
        s.func = StencilFunc::Equal;
        s.ref = 1;
        // Compares all eight bits, so that 3 is not accepted as 1.
        s.valueMask = 0xff;
        gl().setStencilState(s);
        Quad q = rectQuad(Rect(0, 0, 200, 200));
        gl().drawQuads(&q, 1, red, BlendFunc::normal(), nullptr);
        gl().setStencilState(StencilState());
    });
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 100, 100), (Rgba{255, 0, 0, 255}), 0);
}

TEST_F(GlRendererTest, RenderTargetsNestOutsideAFrameAndRestoreWhatWasBound) {
    RenderTexture* outer = RenderTexture::create(8, 8);
    RenderTexture* inner = RenderTexture::create(2, 2);
    Texture* blue = solid(Color4B(0, 0, 255, 255));
    ASSERT_FALSE(gl().inFrame());

    outer->beginWithClear(Color4F(1, 0, 0, 1));
    EXPECT_EQ(gl().renderTargetDepth(), 1u);
    // Set on the outer target to see that opening and closing the inner one neither inherits nor
    // loses it.
    gl().setScissor(Rect(0, 0, 4, 8));
    inner->beginWithClear(Color4F(0, 1, 0, 1));
    EXPECT_EQ(gl().renderTargetDepth(), 2u);
    EXPECT_FALSE(gl().scissorEnabled());   // a target starts unclipped
    EXPECT_EQ(gl().stencilBits(), 8);
    // Targets close in the reverse order of opening; each end brings back the target and the
    // scissor from before its begin.
    inner->end();
    EXPECT_TRUE(gl().scissorEnabled());
    // Back in the outer target: this lands in its left half only.
    Quad q = rectQuad(Rect(0, 0, 8, 8));
    gl().drawQuads(&q, 1, blue, BlendFunc::normal(), nullptr);
    gl().disableScissor();
    outer->end();
    EXPECT_EQ(gl().renderTargetDepth(), 0u);

    Image o, i;
    ASSERT_TRUE(outer->readPixels(o));
    ASSERT_TRUE(inner->readPixels(i));
    ASSERT_EQ(o.width, 8);
    ASSERT_EQ(i.width, 2);
    // Column 1 is inside the restored scissor of 4 points and turns blue; column 6 is outside and
    // keeps the red clear colour.
    EXPECT_RGBA_NEAR(engtest::pixelAt(o, 1, 4), (Rgba{0, 0, 255, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(o, 6, 4), (Rgba{255, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(i, 1, 1), (Rgba{0, 255, 0, 255}), 0);

    // The frame itself is read again once every target is closed.
    Image f = frameOf([] {});
    // 200 is the width of the view; 8 or 2 would mean a render target was still being read.
    EXPECT_EQ(f.width, 200);
}

TEST_F(GlRendererTest, ReadPixelsGivesTheTopRowFirst) {
    Texture* white = solid(Color4B(255, 255, 255, 255));
    Image img = frameOf([&] {
        Quad q = rectQuad(Rect(0, 190, 200, 10));   // the top ten points
        gl().drawQuads(&q, 1, white, BlendFunc::normal(), nullptr);
    });
    // GL itself reads rows from the bottom up, so the strip at the top of the design appears in
    // row 0 only if the renderer turns the image over.
    EXPECT_EQ(engtest::pixelAt(img, 100, 0).r, 255);
    EXPECT_EQ(engtest::pixelAt(img, 100, 199).r, 0);
}

TEST_F(GlRendererTest, ConsecutiveDrawsWithOneTextureBlendAndProgramMakeOneDrawCall) {
    Texture* a = solid(Color4B(255, 0, 0, 255));
    Texture* b = solid(Color4B(0, 255, 0, 255));
    Retained<ShaderProgram> test = ShaderProgram::createAlphaTest(0.5f);
    // One drawQuads call; a null program stands for the standard one, which the second case relies
    // on.
    struct Step { Texture* tex; BlendFunc blend; ShaderProgram* program; };
    struct Case { const char* name; std::vector<Step> steps; unsigned calls; } cases[] = {
        {"one texture", {{a, {}, nullptr}, {a, {}, nullptr}, {a, {}, nullptr}}, 1},
        {"the standard program is the default", {{a, {}, nullptr}, {a, {}, ShaderProgram::standard()}}, 1},
        {"textures alternate", {{a, {}, nullptr}, {b, {}, nullptr}, {a, {}, nullptr}}, 3},
        {"blend changes", {{a, {}, nullptr}, {a, BlendFunc::additive(), nullptr}}, 2},
        {"program changes", {{a, {}, nullptr}, {a, {}, test.get()}}, 2},
        {"colour geometry ignores textures", {{a, {}, ShaderProgram::colorOnly()}, {b, {}, ShaderProgram::colorOnly()}}, 1},
    };
    // Only neighbours with equal state are joined. For a, b, a the result is three calls, because
    // moving the two a draws together would change what lies on top. Colour geometry does not
    // sample, so a different texture need not end its batch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frameOf([&] {
            for (const Step& s : c.steps) {
                Quad q = rectQuad(Rect(0, 0, 10, 10));
                gl().drawQuads(&q, 1, s.tex, s.blend, s.program);
            }
        });
        // Draw calls count the batches, while quads counts everything submitted, so the second
        // check shows that joining loses nothing.
        EXPECT_EQ(gl().lastFrameStats().drawCalls, c.calls);
        EXPECT_EQ(gl().lastFrameStats().quads, c.steps.size());
    }
}

TEST_F(GlRendererTest, StateChangesEndABatchSoOrderIsKept) {
    Texture* a = solid(Color4B(255, 0, 0, 255));
    frameOf([&] {
        Quad q = rectQuad(Rect(0, 0, 10, 10));
        gl().drawQuads(&q, 1, a, BlendFunc::normal(), nullptr);
        // The first quad may still be waiting in the batch. It has to be drawn before the scissor
        // changes, or it would be clipped by a rectangle set after it; hence two calls for
        // otherwise equal draws.
        gl().setScissor(Rect(0, 0, 5, 5));
        gl().drawQuads(&q, 1, a, BlendFunc::normal(), nullptr);
        gl().disableScissor();
    });
    EXPECT_EQ(gl().lastFrameStats().drawCalls, 2u);
}

TEST_F(GlRendererTest, ABatchLargerThanSixteenBitIndicesIsSplit) {
    Texture* a = solid(Color4B(255, 0, 0, 255));
    // 20000 quads have 80000 vertices, and a 16-bit index reaches 65536 of them, or 16384 quads.
    // The remaining 3616 need a second call.
    std::vector<Quad> quads(20000, rectQuad(Rect(0, 0, 1, 1)));
    frameOf([&] { gl().drawQuads(quads.data(), quads.size(), a, BlendFunc::normal(), nullptr); });
    EXPECT_EQ(gl().lastFrameStats().drawCalls, 2u);
    EXPECT_EQ(gl().lastFrameStats().quads, 20000u);
}

TEST_F(GlRendererTest, TexturesOfAGoneRendererLoseTheirHandlesAndLeaveTheCache) {
    // Declared outside the block so that the texture outlives both the renderer and the context it
    // was made with.
    Retained<Texture> kept;
    {
        auto ctx = GlContext::createOffscreen(16, 16);
        ASSERT_NE(ctx, nullptr);
        auto second = GlRenderer::create();
        ASSERT_NE(second, nullptr);
        // Textures are made through the director's current renderer, so this must come before kept
        // is created.
        Director::instance().setRenderer(second.get());
        kept = solid(Color4B(1, 2, 3, 255), 5, 7);
        TextureCache::instance().add("kept", kept.get());
        EXPECT_NE(kept->handle(), 0u);
        EXPECT_EQ(kept->renderer(), second.get());
        // Ended while its context still exists, so the renderer can release its GL objects there.
        second.reset();
        EXPECT_EQ(Director::instance().renderer(), nullptr);   // the director no longer points at it
    }
    // The second context was current and is now gone; GL calls for the fixture's renderer need its
    // own context current again. The director has also lost its renderer and gets the fixture's
    // back.
    context()->makeCurrent();
    Director::instance().setRenderer(renderer().get());
    EXPECT_EQ(kept->handle(), 0u);
    EXPECT_EQ(kept->renderer(), nullptr);
    // The size is plain data and survives the loss of the handle, so code that lays out by it
    // keeps working.
    EXPECT_EQ(kept->pixelWidth(), 5);
    // The cache drops the texture although kept still holds it; a later lookup would otherwise
    // hand out one that cannot be drawn.
    EXPECT_EQ(TextureCache::instance().get("kept"), nullptr);
    // Drawing it is harmless and shows nothing.
    Image img = frameOf([&] {
        Quad q = rectQuad(Rect(0, 0, 200, 200));
        gl().drawQuads(&q, 1, kept.get(), BlendFunc::normal(), nullptr);
    });
    // A texture without a handle is skipped, unlike a null texture, which is drawn as plain vertex
    // colour.
    EXPECT_EQ(gl().lastFrameStats().drawCalls, 0u);
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 100, 100), (Rgba{0, 0, 0, 255}), 0);
}

} // namespace
