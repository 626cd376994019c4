/*
 * Checks the triangles a draw node builds for polygons, segments and dots, and the draw call they
 * turn into. Shapes are appended to one vertex list in local space until clear(), and the tests
 * read that list. The last test visits the node through a parent, where transform, colour and
 * opacity are applied.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/draw/DrawNode.h"
#include "engine/fixtures/RecordingRenderer.h"

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::DrawNode;
using eng::Rect;
using eng::Vec2;
using eng::Vertex;

// Covers vertices from up to but not including to; the default end means the whole rest. An empty
// range gives a negative size, not an empty rectangle.
Rect bounds(const std::vector<Vertex>& v, size_t from = 0, size_t to = SIZE_MAX) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (size_t i = from; i < v.size() && i < to; ++i) {
        x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void expectRectNear(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.minX(), b.minX(), 1e-4);
    EXPECT_NEAR(a.minY(), b.minY(), 1e-4);
    EXPECT_NEAR(a.maxX(), b.maxX(), 1e-4);
    EXPECT_NEAR(a.maxY(), b.maxY(), 1e-4);
}

class DrawNodeTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }
};

TEST_F(DrawNodeTest, ATransparentPolygonStillCoversItsAreaAndShowsItsBorder) {
    // The same rectangle in both windings, because a border offset to one side of the edges would
    // move in for one and out for the other.
    const std::vector<Vec2> ccw{{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    const std::vector<Vec2> cw{{0, 0}, {0, 20}, {10, 20}, {10, 0}};
    for (const auto* outline : {&ccw, &cw}) {
        DrawNode* d = DrawNode::create();
        d->drawPolygon(*outline, Color4F(0, 0, 0, 0), 1, Color4F(1, 1, 1, 1));
        const auto& v = d->triangles();
        // 30 in all: 6 for the fill, which comes first, then 24 for the border. The index ranges
        // below depend on that order.
        ASSERT_EQ(v.size(), 2 * 3 + 4 * 2 * 3u);   // a fan of two, two per edge
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(v[i].color, Color4B(0, 0, 0, 0));
        for (size_t i = 6; i < v.size(); ++i) EXPECT_EQ(v[i].color, Color4B(255, 255, 255, 255));
        expectRectNear(bounds(v, 0, 6), Rect(0, 0, 10, 20));
        // Centred on the outline, whichever way it winds.
        expectRectNear(bounds(v, 6), Rect(-0.5f, -0.5f, 11, 21));
    }
}

TEST_F(DrawNodeTest, APolygonWithoutABorderIsOnlyItsFill) {
    DrawNode* d = DrawNode::create();
    const Vec2 tri[3] = {{0, 0}, {4, 0}, {0, 4}};
    d->drawPolygon(tri, 3, Color4F(1, 0, 0, 0.5f), 0, Color4F());
    ASSERT_EQ(d->triangles().size(), 3u);
    // Alpha 0.5 * 255 = 127.5 rounds to 128.
    EXPECT_EQ(d->triangles()[0].color, Color4B(255, 0, 0, 128));

    eng::LogCapture log;
    d->drawPolygon(tri, 2, Color4F(), 1, Color4F());
    EXPECT_TRUE(log.contains("DrawNode: a polygon needs at least 3 points, got 2"));
    EXPECT_EQ(d->triangles().size(), 3u);
}

TEST_F(DrawNodeTest, SegmentsAreRoundEndedAndDotsAreDiscs) {
    DrawNode* d = DrawNode::create();
    d->drawSegment(Vec2(0, 0), Vec2(10, 0), 2, Color4F(0, 1, 0, 1));
    const std::vector<Vertex> seg = d->triangles();
    // 2 is the radius: caps extend x from -2 to 12, a width of 14, and y from -2 to 2.
    expectRectNear(bounds(seg), Rect(-2, -2, 14, 4));
    // Every point lies within the radius of the segment.
    for (const Vertex& v : seg) {
        // Clamping x to 0..10 gives the nearest point of the segment; the distance to it rules out
        // square corners, which the bounds alone would accept.
        float x = std::min(std::max(v.pos.x, 0.0f), 10.0f);
        EXPECT_LE(v.pos.distance(Vec2(x, 0)), 2 + 1e-4);
    }

    d->clear();
    EXPECT_TRUE(d->triangles().empty());
    d->drawDot(Vec2(5, 5), 3, Color4F(1, 1, 1, 1));
    ASSERT_EQ(d->triangles().size(), 3u * DrawNode::kCircleSegments);
    expectRectNear(bounds(d->triangles()), Rect(2, 2, 6, 6));
    for (const Vertex& v : d->triangles()) EXPECT_LE(v.pos.distance(Vec2(5, 5)), 3 + 1e-4);
}

TEST_F(DrawNodeTest, DrawsEverythingInOneCallInWorldSpaceAndFaded) {
    eng::Node* parent = eng::Node::create();
    parent->setPosition(100, 200);
    DrawNode* d = DrawNode::create();
    parent->addChild(d);
    d->setScale(2);
    d->drawDot(Vec2(1, 1), 1, Color4F(1, 1, 1, 1));
    d->drawSegment(Vec2(0, 0), Vec2(5, 0), 1, Color4F(1, 0, 0, 1));
    // 51 is a fifth of 255, and the magenta tint multiplies: the white dot loses its green, the
    // red segment stays red.
    d->setOpacity(51);
    d->setColor(eng::Color3B(255, 0, 255));

    testfx::RecordingRenderer r;
    eng::VisitContext ctx;
    ctx.renderer = &r;
    parent->visit(ctx);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& tri = r.calls[0].triangles;
    ASSERT_EQ(tri.size(), d->triangles().size());
    EXPECT_EQ(tri[0].pos, Vec2(102, 202));    // the dot's centre, scaled and moved
    EXPECT_EQ(tri[0].color, Color4B(255, 0, 255, 51));
    EXPECT_EQ(tri.back().color, Color4B(255, 0, 0, 51));
}

} // namespace
