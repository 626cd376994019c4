/*
 * Checks the triangles that plain and gradient layers produce: their extent, corner colours and
 * opacity. One test visits a layer with a recording renderer and inspects the captured draw call;
 * the fade and gradient tests ask the layer for its six vertices directly and reduce them to four
 * corner colours. Layers come from create functions that leave them to the autorelease pool, which
 * is drained after each test.
 */
#include <gtest/gtest.h>

#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/ColorLayer.h"
#include "engine/fixtures/RecordingRenderer.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::ColorLayer;
using eng::GradientLayer;
using eng::Size;
using eng::Vec2;
using eng::Vertex;

class ColorLayerTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }

    // The colours of the corners as drawn: bottom-left, bottom-right, top-left, top-right.
    static void corners(ColorLayer* l, Color4B out[4]) {
        // With an identity transform and a layer left at the origin, the vertices stay in the
        // layer's own space and can be compared exactly with its corners. Two triangles have six
        // vertices for four corners, so some corners are met twice and the last match wins. A
        // corner without a match leaves its output entry untouched.
        Vertex v[6];
        l->worldTriangles(eng::Affine(), v);
        const Size s = l->contentSize();
        const Vec2 at[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
        for (int c = 0; c < 4; ++c)
            for (const Vertex& x : v)
                if (x.pos == at[c]) out[c] = x.color;
    }
};

TEST_F(ColorLayerTest, FillsItsBoxWithItsColour) {
    ColorLayer* l = ColorLayer::create(Color4B(0, 0, 0, 150), 624, 734);
    EXPECT_EQ(l->contentSize(), Size(624, 734));
    EXPECT_EQ(l->color(), Color3B(0, 0, 0));
    EXPECT_EQ(l->opacity(), 150);
    // The box is 734 high and starts at -684, so its top edge must be drawn at 50, as checked
    // below.
    l->setPosition(0, -684);

    testfx::RecordingRenderer r;
    eng::VisitContext ctx;
    ctx.renderer = &r;
    l->visit(ctx);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& tri = r.calls[0].triangles;
    ASSERT_EQ(tri.size(), 6u);
    EXPECT_EQ(r.calls[0].texture, nullptr);
    // The bounds start far outside the box, so the first vertex replaces them.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vertex& v : tri) {
        EXPECT_EQ(v.color, Color4B(0, 0, 0, 150));
        minX = std::min(minX, v.pos.x), maxX = std::max(maxX, v.pos.x);
        minY = std::min(minY, v.pos.y), maxY = std::max(maxY, v.pos.y);
    }
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 624);
    EXPECT_EQ(minY, -684);
    EXPECT_EQ(maxY, 50);
}

TEST_F(ColorLayerTest, WithoutASizeItCoversTheWindow) {
    EXPECT_EQ(ColorLayer::create(Color4B(0, 0, 0, 175))->contentSize(), eng::Director::instance().winSize());
}

TEST_F(ColorLayerTest, AFadeChangesWhatItDraws) {
    ColorLayer* l = ColorLayer::create(Color4B(0, 0, 0, 0), 10, 10);
    eng::Retained<eng::FadeTo> fade(eng::FadeTo::create(0.16f, 150));
    fade->start(l);
    // The argument is the fraction of the action completed, not seconds: at 0.5 the opacity is
    // halfway from 0 to 150, which is 75.
    fade->update(0.5f);
    Color4B c[4];
    corners(l, c);
    EXPECT_NEAR(c[0].a, 75, 1);
    fade->update(1);
    corners(l, c);
    EXPECT_EQ(c[3].a, 150);
}

TEST_F(ColorLayerTest, GradientRunsAlongItsVector) {
    const Color4B start(255, 0, 0, 255), end(0, 0, 255, 55);
    // Halfway between the two ends: 255 and 0 give 127.5, rounded to 128, and the alphas 255 and
    // 55 give 155.
    const Color4B mid(128, 0, 128, 155);
    // A corner's colour depends on how far it lies along the direction. For (1, 1) the bottom-left
    // is the start and the top-right the end, while the other two corners lie halfway, even in a
    // 40x20 box that is not square.
    const struct {
        Vec2 direction;
        Color4B bl, br, tl, tr;
    } cases[] = {
        {Vec2(0, -1), end, end, start, start},     // the default: top down
        {Vec2(1, 0), start, end, start, end},
        {Vec2(0, 3), start, start, end, end},      // the length does not matter
        {Vec2(1, 1), start, mid, mid, end},
    };
    for (const auto& c : cases) {
        GradientLayer* g = GradientLayer::create(start, end, c.direction);
        g->setContentSize(Size(40, 20));
        Color4B got[4];
        corners(g, got);
        const Color4B want[4] = {c.bl, c.br, c.tl, c.tr};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(got[k].r, want[k].r, 1) << c.direction.x << "," << c.direction.y << " corner " << k;
            EXPECT_NEAR(got[k].b, want[k].b, 1) << c.direction.x << "," << c.direction.y << " corner " << k;
            EXPECT_NEAR(got[k].a, want[k].a, 1) << c.direction.x << "," << c.direction.y << " corner " << k;
        }
    }
    EXPECT_EQ(GradientLayer::create(start, end)->vector(), Vec2(0, -1));
}

TEST_F(ColorLayerTest, GradientFadesWithTheLayerOpacity) {
    GradientLayer* g = GradientLayer::create(Color4B(255, 255, 255, 200), Color4B(0, 0, 0, 100));
    g->setContentSize(Size(10, 10));
    // 51 of 255 is one fifth, so the start alpha of 200 is drawn as 40 and the end alpha of 100 as
    // 20.
    g->setOpacity(51);   // a fifth
    Color4B c[4];
    corners(g, c);
    EXPECT_EQ(c[2].a, 40);   // top: the start
    EXPECT_EQ(c[0].a, 20);
    // The end's own opacity is still scaled by the layer's: 255 becomes 51 at the bottom corners.
    g->setEndOpacity(255);
    g->setEndColor(Color3B(0, 255, 0));
    corners(g, c);
    EXPECT_EQ(c[0], Color4B(0, 255, 0, 51));
}

} // namespace
