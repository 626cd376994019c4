/*
 * Checks how a sprite cut into a three-by-three grid stretches, by comparing the quads it produces
 * with rectangles and texture coordinates worked out by hand. Most tests read the geometry
 * straight from worldQuads() with an identity transform; the tinting test goes through visit() and
 * a recording renderer instead. Quads are numbered row by row from the bottom left, so 0 is the
 * bottom-left corner, 4 the middle and 8 the top-right corner. The picture is written to a package
 * directory before each test, and the process-wide caches and the autorelease pool are emptied
 * after it.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/fixtures/PackageDir.h"
#include "engine/fixtures/RecordingRenderer.h"

namespace {

using eng::Affine;
using eng::Quad;
using eng::Rect;
using eng::Scale9Sprite;
using eng::Size;
using eng::Vec2;

// Reads just the bottom-left and top-right corners, so the result is the true outline for an
// axis-aligned quad but not for a rotated or sheared one.
Rect boundsOf(const Quad& q) { return Rect(q.bl.pos.x, q.bl.pos.y, q.tr.pos.x - q.bl.pos.x, q.tr.pos.y - q.bl.pos.y); }

class Scale9SpriteTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences a
    // sprite whose picture could not be written.
    void SetUp() override { ASSERT_TRUE(pkg.writePng("img/window_box.png", 30, 30)); }
    void TearDown() override {
        // The caches outlive the fixture; entries left here could be found under the same picture
        // or frame name by a later test.
        eng::SpriteFrameCache::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }
    testfx::PackageDir pkg{"scale9"};
};

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeAtAPreferredSize) {
    Scale9Sprite* s = Scale9Sprite::create("img/window_box.png");
    EXPECT_EQ(s->contentSize(), Size(30, 30));
    EXPECT_EQ(s->capInsets(), Rect(10, 10, 10, 10));   // the middle third
    s->setPreferredSize(Size(100, 60));
    EXPECT_EQ(s->preferredSize(), Size(100, 60));

    std::array<Quad, 9> q = s->worldQuads(Affine());
    // The 10-unit margins stay fixed, which leaves 100 - 20 = 80 across and 60 - 20 = 40 up for
    // the middle column and row.
    const Rect expected[9] = {
        {0, 0, 10, 10},  {10, 0, 80, 10},  {90, 0, 10, 10},    // bottom row
        {0, 10, 10, 40}, {10, 10, 80, 40}, {90, 10, 10, 40},
        {0, 50, 10, 10}, {10, 50, 80, 10}, {90, 50, 10, 10},   // top row
    };
    for (int i = 0; i < 9; ++i) EXPECT_EQ(boundsOf(q[i]), expected[i]) << "cell " << i;
    // The corners show the picture's corners: the bottom-left one its lower-left third.
    EXPECT_FLOAT_EQ(q[0].bl.u, 0);
    // Texture v grows downwards while positions grow upwards, so the bottom edge of the picture is
    // v = 1 and its top edge v = 0.
    EXPECT_FLOAT_EQ(q[0].bl.v, 1);
    EXPECT_FLOAT_EQ(q[0].tr.u, 1.0f / 3);
    EXPECT_FLOAT_EQ(q[0].tr.v, 2.0f / 3);
    EXPECT_FLOAT_EQ(q[8].tr.u, 1);
    EXPECT_FLOAT_EQ(q[8].tr.v, 0);
}

TEST_F(Scale9SpriteTest, CapInsetsSetTheGrid) {
    // Left 4, right 6, top 6, bottom 14.
    Scale9Sprite* s = Scale9Sprite::create("img/window_box.png", Rect(4, 6, 20, 10));
    // The inset rectangle counts y from the top of the picture, so the bottom margin is 30 - 6 -
    // 10 = 14. At 100 x 60 the middle cell gets 100 - 4 - 6 = 90 by 60 - 14 - 6 = 40, and the
    // top-right cell starts at (94, 54).
    s->setContentSize(Size(100, 60));
    std::array<Quad, 9> q = s->worldQuads(Affine());
    EXPECT_EQ(boundsOf(q[0]), Rect(0, 0, 4, 14));
    EXPECT_EQ(boundsOf(q[4]), Rect(4, 14, 90, 40));
    EXPECT_EQ(boundsOf(q[8]), Rect(94, 54, 6, 6));

    // Insets reaching out of the picture are cut back to it.
    s->setCapInsets(Rect(-5, 20, 50, 50));
    // The result is the overlap with the 30 x 30 picture: x from -5 to 45 becomes 0 to 30, and y
    // from 20 to 70 becomes 20 to 30.
    EXPECT_EQ(s->capInsets(), Rect(0, 20, 30, 10));
}

TEST_F(Scale9SpriteTest, BelowTheCornersTheyShrinkTogether) {
    Scale9Sprite* s = Scale9Sprite::create("img/window_box.png");
    // The side columns need 10 + 10 = 20 but get 10, so both are halved to 5 and the middle column
    // closes to 0. The height of 40 still has room for its margins, so the corners stay 10 high:
    // the two axes shrink independently.
    s->setPreferredSize(Size(10, 40));
    std::array<Quad, 9> q = s->worldQuads(Affine());
    EXPECT_EQ(boundsOf(q[0]), Rect(0, 0, 5, 10));
    EXPECT_EQ(boundsOf(q[1]).size.width, 0);
    EXPECT_EQ(boundsOf(q[2]), Rect(5, 0, 5, 10));
}

TEST_F(Scale9SpriteTest, DrawsNineTintedQuadsInOneCall) {
    eng::Node* parent = eng::Node::create();
    parent->setCascadeOpacity(true);
    parent->setOpacity(128);
    Scale9Sprite* s = Scale9Sprite::create("img/window_box.png");
    parent->addChild(s);
    s->setPreferredSize(Size(60, 60));
    s->setPosition(100, 100);
    s->setColor(eng::Color3B(10, 20, 30));
    s->setOpacity(200);

    testfx::RecordingRenderer r;
    eng::VisitContext ctx;
    ctx.renderer = &r;
    // Visiting from the parent is what brings its opacity into the result; the sprite is never
    // drawn directly here.
    parent->visit(ctx);
    ASSERT_EQ(r.calls.size(), 1u);
    ASSERT_EQ(r.calls[0].quads.size(), 9u);
    EXPECT_EQ(r.calls[0].texture, s->texture());
    EXPECT_EQ(r.calls[0].quads[0].bl.pos, Vec2(70, 70));       // centred on its position
    EXPECT_EQ(r.calls[0].quads[8].tr.pos, Vec2(130, 130));
    // Opacities multiply with integer division: 200 * 128 / 255 = 25600 / 255 = 100. The colour is
    // the sprite's own, since the parent cascades opacity but was not told to cascade colour.
    for (const Quad& q : r.calls[0].quads)
        for (const eng::Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
            EXPECT_EQ(v->color, eng::Color4B(10, 20, 30, 200 * 128 / 255));
}

TEST_F(Scale9SpriteTest, FramesMapLikeASpriteRotatedOrNot) {
    eng::Texture* sheet = eng::TextureCache::instance().addImage("img/window_box.png");
    for (bool rotated : {false, true}) {
        // The rectangle gives the upright size in both passes, which is why the content size below
        // is 21 x 15 even for the rotated frame.
        eng::SpriteFrame* frame = eng::SpriteFrame::create(sheet, Rect(2, 4, 21, 15), rotated);
        // The second pass adds a frame under a name already in use. The corner comparison then
        // holds only if the new frame takes the old one's place.
        eng::SpriteFrameCache::instance().addFrame(frame, "box.png");
        Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("box.png");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->contentSize(), Size(21, 15));
        // At its own size the outer corners show what a sprite of the frame shows.
        std::array<Quad, 9> q = s->worldQuads(Affine());
        Quad whole = eng::Sprite::createWithSpriteFrame(frame)->worldQuad(Affine());
        const struct {
            const eng::Vertex& grid;
            const eng::Vertex& sprite;
        } corners[] = {{q[0].bl, whole.bl}, {q[2].br, whole.br}, {q[6].tl, whole.tl}, {q[8].tr, whole.tr}};
        for (const auto& c : corners) {
            EXPECT_FLOAT_EQ(c.grid.u, c.sprite.u) << (rotated ? "rotated" : "upright");
            EXPECT_FLOAT_EQ(c.grid.v, c.sprite.v) << (rotated ? "rotated" : "upright");
        }
    }
}

TEST_F(Scale9SpriteTest, AMissingFrameGivesNullAndALogLine) {
    // The capture has to exist before the call, or the log line would not be recorded.
    eng::LogCapture log;
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_TRUE(log.contains("Scale9Sprite: no sprite frame named \"nope.png\""));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
}

} // namespace
