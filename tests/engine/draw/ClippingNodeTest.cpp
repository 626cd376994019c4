/*
 * Checks that a clipping node limits its children to the shape of its stencil node, in two ways.
 * The first tests render a 200 by 200 scene with the GL renderer and read pixels back at chosen
 * points inside and outside the mask; the headless ones use a recording renderer and look at draw
 * calls and stencil states. Between them they cover inverted and nested clips, the alpha
 * threshold, running out of stencil bits and the restoring of outer state. The nesting level is
 * static in the node class, so several tests check that it is back at 0 after drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/render/GlTestSupport.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/fixtures/RecordingRenderer.h"

namespace {

using eng::ClippingNode;
using eng::Color4B;
using eng::Color4F;
using eng::ColorLayer;
using eng::DrawNode;
using eng::Rect;
using eng::Vec2;
using engtest::Rgba;

const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// A rectangle as the game draws stencil shapes: transparent fill, a border of 1.
DrawNode* box(const Rect& r, Color4F fill = Color4F(0, 0, 0, 0)) {
    DrawNode* d = DrawNode::create();
    const Vec2 points[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    // The border is centred on the outline and reaches half a unit beyond it, so sampled points
    // keep clear of the edges.
    d->drawPolygon(points, 4, fill, 1, Color4F(1, 1, 1, 1));
    return d;
}

// As large as the design area, so a black pixel can only come from the clip and not from the
// layer's own edge.
ColorLayer* fill(Color4B c) { return ColorLayer::create(c, 200, 200); }

class ClippingNodeTest : public engtest::GlFixture {};

TEST_F(ClippingNodeTest, ShowsChildrenOnlyInsideTheStencil) {
    eng::Scene* scene = eng::Scene::create();
    // The box covers 50 to 150 on both axes. Its fill is fully transparent yet still masks the
    // whole area: without a lower alpha threshold, coverage counts and not colour.
    ClippingNode* clip = ClippingNode::create(box(Rect(50, 50, 100, 100)));
    clip->addChild(fill(Color4B(255, 0, 0, 255)));
    scene->addChild(clip);
    eng::Image frame = drawFrame(scene);
    EXPECT_RGBA_NEAR(designPixel(frame, 100, 100), kRed, 2);
    EXPECT_RGBA_NEAR(designPixel(frame, 60, 140), kRed, 2);
    EXPECT_RGBA_NEAR(designPixel(frame, 20, 20), kBlack, 2);
    EXPECT_RGBA_NEAR(designPixel(frame, 170, 100), kBlack, 2);
    EXPECT_RGBA_NEAR(designPixel(frame, 100, 180), kBlack, 2);
}

TEST_F(ClippingNodeTest, InvertedShowsChildrenOnlyOutsideAndNeverTheStencilItself) {
    eng::Scene* scene = eng::Scene::create();
    // An opaque white stencil: were it drawn to the screen, the hole would be white.
    ClippingNode* clip = ClippingNode::create(box(Rect(50, 50, 100, 100), Color4F(1, 1, 1, 1)));
    clip->setInverted(true);
    clip->addChild(fill(Color4B(255, 0, 0, 255)));
    scene->addChild(clip);
    eng::Image frame = drawFrame(scene);
    EXPECT_RGBA_NEAR(designPixel(frame, 100, 100), kBlack, 2);
    EXPECT_RGBA_NEAR(designPixel(frame, 20, 20), kRed, 2);
    EXPECT_RGBA_NEAR(designPixel(frame, 180, 100), kRed, 2);
}

TEST_F(ClippingNodeTest, NestedClipsIntersectAndTheOuterOneHoldsAfterTheInner) {
    eng::Scene* scene = eng::Scene::create();
    ClippingNode* outer = ClippingNode::create(box(Rect(0, 0, 100, 200)));     // left half
    ClippingNode* inner = ClippingNode::create(box(Rect(0, 0, 200, 100)));     // bottom half
    inner->addChild(fill(Color4B(0, 255, 0, 255)));
    // The explicit orders 0 and 1 put the strip after the inner clip, so its pixels show whether
    // the outer mask was restored when the inner one ended.
    outer->addChild(inner, 0);
    ColorLayer* topStrip = ColorLayer::create(Color4B(0, 0, 255, 255), 200, 50);
    topStrip->setPosition(0, 150);
    outer->addChild(topStrip, 1);                                              // drawn after the inner clip
    scene->addChild(outer);
    // A clip beside the outer one, drawn after it: nothing of the outer mask is left over.
    ClippingNode* beside = ClippingNode::create(box(Rect(150, 0, 50, 50)));
    beside->addChild(fill(Color4B(255, 0, 0, 255)));
    scene->addChild(beside);

    eng::Image frame = drawFrame(scene);
    EXPECT_RGBA_NEAR(designPixel(frame, 50, 50), kGreen, 2);     // in both
    EXPECT_RGBA_NEAR(designPixel(frame, 125, 50), kBlack, 2);    // in the inner only
    EXPECT_RGBA_NEAR(designPixel(frame, 50, 125), kBlack, 2);    // in the outer only
    EXPECT_RGBA_NEAR(designPixel(frame, 50, 175), kBlue, 2);     // after the inner: the outer alone
    EXPECT_RGBA_NEAR(designPixel(frame, 150, 175), kBlack, 2);   // ... still applies
    EXPECT_RGBA_NEAR(designPixel(frame, 175, 25), kRed, 2);
    EXPECT_RGBA_NEAR(designPixel(frame, 125, 25), kBlack, 2);
    EXPECT_EQ(ClippingNode::levelsInUse(), 0);
}

TEST_F(ClippingNodeTest, BelowAnAlphaThresholdTheMasksClearPartsDoNotCount) {
    // A mask sprite whose left half is clear.
    eng::Texture* mask = engtest::makeTexture("mask", 100, 100, [](int x, int) {
        return x < 50 ? Color4B(255, 255, 255, 0) : Color4B(255, 255, 255, 255);
    });
    // At 1 the clear half still masks, so red shows on both sides; at 0.5 its alpha of 0 falls
    // below the threshold and the left side stays black.
    const struct {
        float threshold;
        Rgba left;
    } cases[] = {{1.0f, kRed}, {0.5f, kBlack}};
    for (const auto& c : cases) {
        eng::Scene* scene = eng::Scene::create();
        eng::Sprite* sprite = eng::Sprite::createWithTexture(mask);
        // Centred here, the mask spans 50 to 150: x 75 lies in its clear half, x 125 in the opaque
        // one and x 20 outside it.
        sprite->setPosition(100, 100);
        ClippingNode* clip = ClippingNode::create(sprite);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(fill(Color4B(255, 0, 0, 255)));
        scene->addChild(clip);
        eng::Image frame = drawFrame(scene);
        EXPECT_RGBA_NEAR(designPixel(frame, 75, 100), c.left, 2) << "threshold " << c.threshold;
        EXPECT_RGBA_NEAR(designPixel(frame, 125, 100), kRed, 2) << "threshold " << c.threshold;
        EXPECT_RGBA_NEAR(designPixel(frame, 20, 100), kBlack, 2) << "threshold " << c.threshold;
        // The mask's own program is back afterwards.
        EXPECT_EQ(sprite->program(), nullptr);
    }
}

TEST_F(ClippingNodeTest, TheRenderersStencilStateIsRestored) {
    // Stands in for the state an enclosing clip leaves: draw only where bit 1 is set. The node
    // under test has to put back exactly this, or the rest of the outer clip's children would be
    // drawn against the wrong mask.
    eng::StencilState outerState;
    outerState.enabled = true;
    outerState.func = eng::StencilFunc::Equal;
    outerState.ref = 1;
    outerState.valueMask = 1;
    gl().beginFrame(eng::Size(200, 200), Rect(0, 0, 200, 200));
    gl().setStencilState(outerState);
    eng::Retained<ClippingNode> clip(ClippingNode::create(box(Rect(0, 0, 10, 10))));
    eng::VisitContext ctx;
    ctx.renderer = &gl();
    clip->visit(ctx);
    const eng::StencilState after = gl().stencilState();
    gl().endFrame();
    EXPECT_TRUE(after.enabled);
    EXPECT_EQ(after.func, eng::StencilFunc::Equal);
    EXPECT_EQ(after.ref, 1);
    EXPECT_EQ(after.valueMask, 1u);
    // outerState leaves the write mask at its default of all bits, so a narrower mask used while
    // drawing must not remain.
    EXPECT_EQ(after.writeMask, ~0u);
}

// Headless: the null renderer has no stencil.
class ClippingNodeHeadlessTest : public ::testing::Test {
protected:
    // Nodes from create() that nothing retains are held by the autorelease pool; no frame loop
    // empties it here, so each test does.
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }
};

TEST_F(ClippingNodeHeadlessTest, WithoutStencilBitsItSaysSoOnceAndDrawsUnclipped) {
    testfx::RecordingRenderer r;
    eng::Retained<ClippingNode> clip(ClippingNode::create(box(Rect(0, 0, 10, 10))));
    clip->addChild(ColorLayer::create(Color4B(255, 0, 0, 255), 50, 50));
    eng::LogCapture log;
    eng::VisitContext ctx;
    ctx.renderer = &r;
    clip->visit(ctx);
    // The second visit shows that the message is not repeated while the child is drawn again.
    clip->visit(ctx);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Stencil buffer is not enabled."});
    // The child both times; the stencil never.
    ASSERT_EQ(r.calls.size(), 2u);
    // Two triangles, the child layer's rectangle; the stencil's fill and border would have given
    // more.
    EXPECT_EQ(r.calls[0].triangles.size(), 6u);
    EXPECT_EQ(ClippingNode::levelsInUse(), 0);
}

// A renderer with one stencil bit, keeping every state it is given.
class OneBitRenderer : public testfx::RecordingRenderer {
public:
    int stencilBits() const override { return 1; }
    void setStencilState(const eng::StencilState& s) override {
        states.push_back(s);
        RecordingRenderer::setStencilState(s);
    }
    std::vector<eng::StencilState> states;
};

TEST_F(ClippingNodeHeadlessTest, ClipsNestedDeeperThanTheBitsDrawUnclippedAndSaySo) {
    OneBitRenderer r;
    eng::Retained<ClippingNode> outer(ClippingNode::create(box(Rect(0, 0, 10, 10))));
    ClippingNode* inner = ClippingNode::create(box(Rect(0, 0, 5, 5)));
    inner->addChild(ColorLayer::create(Color4B(255, 0, 0, 255), 50, 50));
    outer->addChild(inner);
    eng::LogCapture log;
    eng::VisitContext ctx;
    ctx.renderer = &r;
    outer->visit(ctx);
    EXPECT_TRUE(log.contains("ClippingNode: more than 1 clips nested; this one and its children draw unclipped"));
    // Only the outer one touched the stencil: clear, mask, content, restore.
    ASSERT_EQ(r.states.size(), 4u);
    // The mark is written when the stencil test fails. A failing fragment does not reach the
    // colour buffer, so the mask shape stays invisible.
    EXPECT_EQ(r.states[1].fail, eng::StencilOp::Replace);
    EXPECT_EQ(r.states[2].func, eng::StencilFunc::Equal);
    EXPECT_FALSE(r.states[3].enabled);
    // The outer stencil (fill and border), then the inner child, which the inner stencil never reached.
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[1].triangles.size(), 6u);
    EXPECT_EQ(ClippingNode::levelsInUse(), 0);
}

TEST_F(ClippingNodeHeadlessTest, TheStencilTakesPartInTheStageHooks) {
    DrawNode* stencil = box(Rect(0, 0, 10, 10));
    eng::Retained<ClippingNode> clip(ClippingNode::create(stencil));
    clip->onEnter();
    EXPECT_TRUE(stencil->isRunning());
    DrawNode* other = box(Rect(0, 0, 5, 5));
    // Swapping the stencil on a running node has to hand the stage state over: the old one leaves
    // and the new one enters.
    clip->setStencil(other);
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(other->isRunning());
    clip->onExit();
    EXPECT_FALSE(other->isRunning());
}

} // namespace
