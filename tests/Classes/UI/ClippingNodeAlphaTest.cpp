/*
 * Tests clipping by two routes. With a GL context, a scene is drawn to an image and single pixels
 * are compared at points well inside or outside the shapes; masked pictures and scissored sprites
 * are checked the same way, and an outline by reading back its own texture. Headless, a recording
 * renderer with a chosen number of stencil bits keeps the stencil state of each draw. Nested clips
 * take their bits by level, and ClippingNodeAlpha shares the count of levels with
 * eng::ClippingNode, so it must be back at 0 after drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UI/ClipSprite.h"
#include "UI/ClippingNodeAlpha.h"
#include "UI/MaskedSpriteWithSprite.h"
#include "UI/UtilEx.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/fixtures/RecordingRenderer.h"
#include "engine/label/Label.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/GlTestSupport.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::Rect;
using eng::Vec2;
using engtest::Rgba;

// Black doubles as the empty background: it is expected wherever nothing was drawn.
const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

// A stencil shape as the pages draw it: a transparent fill with a border of 1.
eng::DrawNode* box(const Rect& r) {
    // Clear colours are enough, because at the default alpha threshold the stencil counts what is
    // covered, not what is visible.
    eng::DrawNode* d = eng::DrawNode::create();
    const Vec2 points[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    d->drawPolygon(points, 4, Color4F(0, 0, 0, 0), 1, Color4F(0, 0, 0, 0));
    return d;
}

eng::ColorLayer* fill(Color4B c) { return eng::ColorLayer::create(c, 200, 200); }

class ClippingNodeAlphaTest : public engtest::GlFixture {};

TEST_F(ClippingNodeAlphaTest, ClipsToTheStencilOrOutsideItWhenInverted) {
    // Without a stencil nothing counts as inside: a plain clip then hides its children, and an
    // inverted one shows them everywhere.
    const struct {
        const char* name;
        bool withStencil, inverted;
        Rgba inside, outside;   // at (100, 100) and at (20, 20)
    } cases[] = {
        {"square", true, false, kRed, kBlack},
        {"inverted square", true, true, kBlack, kRed},
        {"no stencil", false, false, kBlack, kBlack},
        {"inverted, no stencil", false, true, kRed, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Scene* scene = eng::Scene::create();
        ClippingNodeAlpha* clip = ClippingNodeAlpha::create(c.withStencil ? box(Rect(50, 50, 100, 100)) : nullptr);
        ASSERT_NE(clip, nullptr);
        clip->setInverted(c.inverted);
        clip->addChild(fill(Color4B(255, 0, 0, 255)));
        scene->addChild(clip);
        eng::Image frame = drawFrame(scene);
        EXPECT_RGBA_NEAR(designPixel(frame, 100, 100), c.inside, 2);
        EXPECT_RGBA_NEAR(designPixel(frame, 20, 20), c.outside, 2);
        // A level left in use would shift the bits of later clips, so a draw must give back what
        // it took.
        EXPECT_EQ(eng::ClippingNode::levelsInUse(), 0);
    }
}

TEST_F(ClippingNodeAlphaTest, NestedClipsShowOnlyTheOverlapAndTheOuterHoldsAfterwards) {
    // Ours inside ours, and ours inside the engine's: each level has its own bit.
    for (bool engineOuter : {false, true}) {
        SCOPED_TRACE(engineOuter ? "inside the engine's clipping node" : "inside our own");
        eng::Scene* scene = eng::Scene::create();
        // The cast gives both branches of the conditional one type, as the two create calls return
        // different pointer types.
        eng::Node* outer = engineOuter ? static_cast<eng::Node*>(eng::ClippingNode::create(box(Rect(0, 0, 100, 200))))
                                       : ClippingNodeAlpha::create(box(Rect(0, 0, 100, 200)));   // left half
        ClippingNodeAlpha* inner = ClippingNodeAlpha::create(box(Rect(0, 0, 200, 100)));         // bottom half
        inner->addChild(fill(Color4B(0, 255, 0, 255)));
        outer->addChild(inner, 0);
        // Spans the full width at y 150 to 200 and, with order 1, draws after the inner node. Its
        // right half must still be cut off, which fails if the inner node does not restore the
        // outer test.
        eng::ColorLayer* after = eng::ColorLayer::create(Color4B(255, 0, 0, 255), 200, 50);
        after->setPosition(0, 150);
        outer->addChild(after, 1);
        scene->addChild(outer);
        eng::Image frame = drawFrame(scene);
        EXPECT_RGBA_NEAR(designPixel(frame, 50, 50), kGreen, 2);     // in both
        EXPECT_RGBA_NEAR(designPixel(frame, 150, 50), kBlack, 2);    // in the inner only
        EXPECT_RGBA_NEAR(designPixel(frame, 50, 125), kBlack, 2);    // in the outer only
        EXPECT_RGBA_NEAR(designPixel(frame, 50, 175), kRed, 2);      // after the inner: the outer alone
        EXPECT_RGBA_NEAR(designPixel(frame, 150, 175), kBlack, 2);
        EXPECT_EQ(eng::ClippingNode::levelsInUse(), 0);
    }
}

TEST_F(ClippingNodeAlphaTest, BelowTheThresholdTheMasksClearPartsDoNotCount) {
    eng::Retained<eng::Texture> mask(engtest::makeTexture("half-clear mask", 100, 100, [](int x, int) {
        return x < 50 ? Color4B(255, 255, 255, 10) : Color4B(255, 255, 255, 255);   // alpha 0.04 on the left
    }));
    // With a threshold of 1 the faint half still counts as stencil; with 0.1 its alpha of 0.04
    // lies below and it is dropped.
    const struct {
        float threshold;
        Rgba left;
    } cases[] = {{1.0f, kRed}, {0.1f, kBlack}};
    for (const auto& c : cases) {
        eng::Scene* scene = eng::Scene::create();
        eng::Sprite* shape = eng::Sprite::createWithTexture(mask.get());
        // Placed by its centre, the mask covers 50 to 150, so x = 75 is in the faint half, 125 in
        // the solid half and 20 outside.
        shape->setPosition(100, 100);
        ClippingNodeAlpha* clip = ClippingNodeAlpha::create(shape);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(fill(Color4B(255, 0, 0, 255)));
        scene->addChild(clip);
        eng::Image frame = drawFrame(scene);
        EXPECT_RGBA_NEAR(designPixel(frame, 75, 100), c.left, 2) << "threshold " << c.threshold;
        EXPECT_RGBA_NEAR(designPixel(frame, 125, 100), kRed, 2) << "threshold " << c.threshold;
        EXPECT_RGBA_NEAR(designPixel(frame, 20, 100), kBlack, 2) << "threshold " << c.threshold;
        // Null because the shape was given no program of its own; one used for the alpha test must
        // not stay on it.
        EXPECT_EQ(shape->program(), nullptr) << "the mask's own program is back";
    }
}

TEST_F(ClippingNodeAlphaTest, AMaskedPictureIsClearWhereTheMaskIs) {
    // Clear in its left half and in its top five rows.
    eng::Retained<eng::Texture> mask(engtest::makeTexture("left-clear mask", 40, 20, [](int x, int y) {
        return x < 20 || y < 5 ? Color4B(0, 0, 0, 0) : Color4B(255, 255, 255, 255);
    }));
    eng::Texture* red = engtest::makeTexture("red picture", 40, 20, [](int, int) { return Color4B(255, 0, 0, 255); });
    eng::Sprite* result =
        maskedSpriteWithSprite(eng::Sprite::createWithTexture(red), eng::Sprite::createWithTexture(mask.get()), 0, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->contentSize(), eng::Size(40, 20));

    eng::Scene* scene = eng::Scene::create();
    result->setAnchorPoint(Vec2(0, 0));
    result->setPosition(100, 100);
    scene->addChild(eng::ColorLayer::create(Color4B(0, 255, 0, 255), 200, 200));   // shows through the clear half
    scene->addChild(result);
    eng::Image frame = drawFrame(scene);
    // The picture starts at (100, 100), so x = 105 falls in mask column 5, which is clear, and 135
    // in column 35, which is solid. A point 18 up lies in the clear top rows and one 1 up does
    // not; a picture turned upside down would swap these two.
    EXPECT_RGBA_NEAR(designPixel(frame, 105, 110), kGreen, 2);
    EXPECT_RGBA_NEAR(designPixel(frame, 135, 110), kRed, 2);
    EXPECT_RGBA_NEAR(designPixel(frame, 135, 118), kGreen, 2) << "the clear rows stay on top";
    EXPECT_RGBA_NEAR(designPixel(frame, 135, 101), kRed, 2);

    eng::LogCapture log;
    EXPECT_EQ(maskedSpriteWithSprite(nullptr, eng::Sprite::createWithTexture(mask.get()), 0, 0), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: maskedSpriteWithSprite: picture must not be nil."));
}

TEST_F(ClippingNodeAlphaTest, AClipSpriteScissorsItselfAndItsChildren) {
    eng::Texture* green = engtest::makeTexture("green", 200, 200, [](int, int) { return Color4B(0, 255, 0, 255); });
    eng::Scene* scene = eng::Scene::create();
    ClipSprite* outer = ClipSprite::create();
    outer->setTexture(green);
    outer->setAnchorPoint(Vec2(0, 0));
    outer->setClipRect(Rect(0, 0, 120, 200));
    ClipSprite* inner = ClipSprite::create();
    inner->setAnchorPoint(Vec2(0, 0));
    inner->setPosition(80, 0);
    inner->setClipRect(Rect(0, 0, 100, 100));        // world 80..180 by 0..100, inside the outer 0..120
    inner->addChild(fill(Color4B(255, 0, 0, 255)));
    outer->addChild(inner, 1);
    scene->addChild(outer);
    eng::Image frame = drawFrame(scene);
    EXPECT_RGBA_NEAR(designPixel(frame, 40, 150), kGreen, 2);    // the outer sprite in its rect
    EXPECT_RGBA_NEAR(designPixel(frame, 160, 150), kBlack, 2);   // the outer sprite outside it
    EXPECT_RGBA_NEAR(designPixel(frame, 100, 50), kRed, 2);      // the child in both rects
    // By its own rect the child reaches x = 180. It is missing at 150 because nested rects
    // intersect, which leaves 80 to 120; applying the inner rect alone would let red through.
    EXPECT_RGBA_NEAR(designPixel(frame, 150, 50), kBlack, 2);    // the child outside the outer rect
    EXPECT_RGBA_NEAR(designPixel(frame, 100, 150), kGreen, 2);   // the child outside its own rect
    // Scissoring left on would cut whatever is drawn next.
    EXPECT_FALSE(gl().scissorEnabled());
}

TEST_F(ClippingNodeAlphaTest, AnOutlineIsDrawnInItsColourAroundTheText) {
    eng::Label* label = eng::Label::create("W", "Arial", 40);
    UtilEx::createStroke(label, 3, eng::Color3B(200, 0, 0));
    // The cast gives null both for a missing child and for one of another type, so one assertion
    // covers both.
    auto* outline = dynamic_cast<eng::RenderTexture*>(label->getChildByTag(UtilEx::kStrokeTag));
    ASSERT_NE(outline, nullptr);
    eng::Image img;
    ASSERT_TRUE(outline->readPixels(img));
    size_t coloured = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // The pixel's own alpha goes into the expected value, so just the colour is compared.
            // Faint edge pixels are left out, and adding the truth value counts a match as 1.
            Rgba p = engtest::pixelAt(img, x, y);
            coloured += p.a > 128 && engtest::near(p, Rgba{200, 0, 0, p.a}, 8);
        }
    EXPECT_GT(coloured, 50u) << "twelve copies of the text in the outline colour";
    EXPECT_EQ(engtest::pixelAt(img, 0, 0).a, 0) << "a corner stays clear";
    // The outline colour must not stay on the label itself.
    EXPECT_EQ(label->color(), eng::Color3B(255, 255, 255));
}

// Headless: what the nodes ask of a renderer with few or no stencil bits.
class StencilBudgetRenderer : public testfx::RecordingRenderer {
public:
    // Set by a test before it draws; 0 stands for a renderer without a stencil buffer.
    int bits = 0;
    std::vector<eng::StencilState> atDraw;   // the state each triangle batch was drawn with
    int stencilBits() const override { return bits; }
    void drawTriangles(const eng::Vertex* v, size_t count, const eng::Texture* tex, eng::BlendFunc b,
                       const eng::ShaderProgram* p) override {
        // Stored as a copy at the moment of the draw, since the nodes change the state again
        // between draws.
        atDraw.push_back(stencilState());
        RecordingRenderer::drawTriangles(v, count, tex, b, p);
    }
};

class ClippingNodeAlphaBudgetTest : public ::testing::Test {
protected:
    // No frame loop runs here, so the nodes made by create are let go by hand after each test.
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }

    // Clipping nodes nested `depth` deep, the innermost holding a shape that draws.
    eng::Retained<ClippingNodeAlpha> nest(int depth) {
        // Retained so that the tree outlives this function; the nested nodes are held by their
        // parents.
        eng::Retained<ClippingNodeAlpha> top(ClippingNodeAlpha::create(box(Rect(0, 0, 10, 10))));
        ClippingNodeAlpha* at = top.get();
        // Counts from 1 because the top node already exists: depth 3 adds two more, depth 1 none.
        for (int i = 1; i < depth; ++i) {
            ClippingNodeAlpha* next = ClippingNodeAlpha::create(box(Rect(0, 0, 10, 10)));
            at->addChild(next);
            at = next;
        }
        at->addChild(box(Rect(0, 0, 5, 5)));
        return top;
    }
    // Visits the node directly, with no scene around it; a box that gets drawn adds one entry to
    // atDraw.
    void draw(eng::Node* n) {
        eng::VisitContext ctx;
        ctx.renderer = &renderer;
        n->visit(ctx);
    }

    StencilBudgetRenderer renderer;
};

TEST_F(ClippingNodeAlphaBudgetTest, WithoutStencilBitsItSaysSoOnceAndDrawsUnclipped) {
    eng::Retained<ClippingNodeAlpha> clip = nest(1);
    eng::LogCapture log;
    draw(clip.get());
    // The second draw is the one that would repeat the message.
    draw(clip.get());
    size_t said = 0;
    for (const auto& line : log.lines()) said += line == "Stencil buffer is not enabled.";
    EXPECT_EQ(said, 1u);
    ASSERT_EQ(renderer.atDraw.size(), 2u) << "only the content draws, the stencil never does";
    EXPECT_FALSE(renderer.atDraw[0].enabled);
}

TEST_F(ClippingNodeAlphaBudgetTest, EachLevelTakesTheNextBitUntilTheyRunOut) {
    renderer.bits = 2;
    eng::Retained<ClippingNodeAlpha> clip = nest(3);
    eng::LogCapture log;
    draw(clip.get());
    // The stencils of levels 0 and 1 mark their own bit; the third node has none left and
    // draws its stencil nowhere and its content under the second level's test.
    ASSERT_EQ(renderer.atDraw.size(), 3u);
    EXPECT_EQ(renderer.atDraw[0].writeMask, 1u);
    // A test that fails everywhere paints no colour, while the failing pixels can still set the
    // stencil bit.
    EXPECT_EQ(renderer.atDraw[0].func, eng::StencilFunc::Never);
    EXPECT_EQ(renderer.atDraw[1].writeMask, 2u);
    EXPECT_EQ(renderer.atDraw[2].func, eng::StencilFunc::Equal);
    // Bits 1 and 2 together make 3: masked with 3 and compared with 3, a pixel passes just where
    // both outer stencils marked it.
    EXPECT_EQ(renderer.atDraw[2].valueMask, 3u);
    EXPECT_EQ(renderer.atDraw[2].ref, 3);
    EXPECT_TRUE(log.contains("Nesting more than 2 stencils is not supported. Everything will be drawn without "
                             "stencil for this node and its childs."));
    draw(clip.get());
    size_t said = 0;
    // Searching backwards from position 0 can match only at the start of the line. The count spans
    // both draws.
    for (const auto& line : log.lines()) said += line.rfind("Nesting more than", 0) == 0;
    EXPECT_EQ(said, 1u);
    EXPECT_FALSE(renderer.stencilState().enabled) << "the state before the first node is back";
    EXPECT_EQ(eng::ClippingNode::levelsInUse(), 0);
}

} // namespace
