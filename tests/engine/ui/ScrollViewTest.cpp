/*
 * Checks the scroll view's offset rules, its response to drags and flicks, and its clipping. The
 * offset is the position of the container inside the view, so it runs from view size minus
 * container size up to zero. Touch tests move a finger and read the offset, then run frames to let
 * a glide or spring finish. A delegate records the offset at each notice, and probe nodes record
 * the scissor in force when they are drawn.
 */
#include "UiFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/ScrollView.h"

using namespace eng;
using namespace uitest;

namespace {

class CountingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* v) override { offsets.push_back(v->contentOffset()); }
    std::vector<Vec2> offsets;
};

// Notes the scissor state the renderer is in when it is drawn.
class ScissorProbe : public Node {
public:
    // Keeps only the latest state, so a test reads it after the frame it is interested in.
    void draw(VisitContext& ctx) override {
        on = ctx.renderer->scissorEnabled();
        rect = ctx.renderer->scissorRect();
        ++draws;
    }
    bool on = false;
    Rect rect;
    int draws = 0;
};

// A 200 x 300 view at (100, 200) over a 600 x 900 container.
class ScrollViewTest : public UiTest {
protected:
    ScrollView* addView(Size container = Size(600, 900)) {
        ScrollView* v = ScrollView::create(Size(200, 300));
        v->setPosition(100, 200);
        v->setContainerSize(container);
        // The delegate is set after the container size, so offset changes made during set-up are
        // not in its list.
        v->setDelegate(&delegate);
        scene->addChild(v);
        return v;
    }
    void settle() { frames(60); }
    CountingDelegate delegate;
};

TEST_F(ScrollViewTest, LimitsFollowTheContentAndShortContentRestsAtTheTop) {
    ScrollView* v = addView();
    // The lower limit is view minus container: 200 - 600 = -400 and 300 - 900 = -600.
    EXPECT_EQ(v->minContainerOffset(), Vec2(-400, -600));
    EXPECT_EQ(v->maxContainerOffset(), Vec2(0, 0));
    v->setContainerSize(Size(100, 100));
    // Content shorter than the view has a single resting place: 300 - 100 = 200 lifts it to the
    // top, and both limits agree on that.
    EXPECT_EQ(v->minContainerOffset(), Vec2(0, 200));
    EXPECT_EQ(v->maxContainerOffset(), Vec2(0, 200));
    EXPECT_EQ(v->contentOffset(), Vec2(0, 200));   // moved into range when the size changed
    EXPECT_EQ(v->clampOffset(Vec2(-50, -50)), Vec2(0, 200));
}

TEST_F(ScrollViewTest, OffsetsAreClampedOnlyWithoutBounce) {
    ScrollView* v = addView();
    v->setContentOffset(Vec2(50, -700));
    EXPECT_EQ(v->contentOffset(), Vec2(50, -700));
    v->setBounceable(false);
    v->setContentOffset(Vec2(50, -700));
    EXPECT_EQ(v->contentOffset(), Vec2(0, -600));
    // Each call gives one notice, whether its offset was clamped or not.
    EXPECT_EQ(delegate.offsets.size(), 2u);
}

TEST_F(ScrollViewTest, AnAnimatedOffsetMovesOverItsDurationAndEndsExactly) {
    ScrollView* v = addView();
    v->setContentOffsetInDuration(Vec2(-300, -600), 0.4f);
    EXPECT_TRUE(v->isAnimating());
    EXPECT_EQ(v->contentOffset(), Vec2(0, 0));
    frames(6);   // 0.2 s
    EXPECT_NEAR(v->contentOffset().x, -150, 0.01);
    EXPECT_NEAR(v->contentOffset().y, -300, 0.01);
    // At 30 frames a second, 0.4 s takes 12 frames. This makes 13 in all, and the spare one must
    // neither move the content nor send a notice.
    frames(7);
    EXPECT_EQ(v->contentOffset(), Vec2(-300, -600));
    EXPECT_FALSE(v->isAnimating());
    EXPECT_EQ(delegate.offsets.size(), 12u);   // one notice per frame of the move
    EXPECT_EQ(delegate.offsets.back(), Vec2(-300, -600));
}

TEST_F(ScrollViewTest, ADragMovesTheContentWithTheFingerAlongItsDirection) {
    ScrollView* v = addView();
    v->setDirection(ScrollDirection::Vertical);
    began(Vec2(200, 300));
    moved(Vec2(202, 304));   // within the slop: a tap so far
    EXPECT_EQ(v->contentOffset(), Vec2(0, 0));
    EXPECT_FALSE(v->isTouchMoved());
    // The slop only delays the drag and is not taken off it: the content moves by the full 250 -
    // 300 = -50 from where the finger went down. The 30 points of sideways travel are dropped.
    moved(Vec2(230, 250));
    EXPECT_TRUE(v->isTouchMoved());
    EXPECT_EQ(v->contentOffset(), Vec2(0, -50));
    moved(Vec2(260, 200));
    EXPECT_EQ(v->contentOffset(), Vec2(0, -100));
    // A move that goes nowhere brings the finger's speed to zero, so the release starts no glide.
    moved(Vec2(260, 200));
    ended(Vec2(260, 200));
    EXPECT_FALSE(v->isDragging());
    EXPECT_FALSE(v->isDecelerating());   // the finger stopped before it lifted
    EXPECT_EQ(v->contentOffset(), Vec2(0, -100));

    v->setDirection(ScrollDirection::Horizontal);
    began(Vec2(200, 300));
    moved(Vec2(150, 400));
    moved(Vec2(150, 400));
    ended(Vec2(150, 400));
    // Now only x follows, and y keeps the -100 of the vertical drag.
    EXPECT_EQ(v->contentOffset(), Vec2(-50, -100));
}

TEST_F(ScrollViewTest, AFlickGlidesOnAndSlowsToAStop) {
    ScrollView* v = addView();
    // Starts halfway down the range, so the glide has room before it meets a limit.
    v->setContentOffset(Vec2(0, -300));
    began(Vec2(200, 300));
    moved(Vec2(200, 310));
    moved(Vec2(200, 330));
    ended(Vec2(200, 330));
    EXPECT_EQ(v->contentOffset(), Vec2(0, -270));
    EXPECT_TRUE(v->isDecelerating());
    frames(1);
    float afterOne = v->contentOffset().y;
    EXPECT_GT(afterOne, -270);
    settle();
    EXPECT_FALSE(v->isDecelerating());
    EXPECT_GT(v->contentOffset().y, afterOne);
    EXPECT_LE(v->contentOffset().y, 0);
    // A new touch stops a glide where it is.
    v->setContentOffset(Vec2(0, -300));
    began(Vec2(200, 300));
    moved(Vec2(200, 320));
    moved(Vec2(200, 340));
    ended(Vec2(200, 340));
    frames(1);
    // The finger goes down and stays still, so any change over the next frames could only come
    // from a glide that was not stopped.
    began(Vec2(200, 300));
    Vec2 held = v->contentOffset();
    frames(5);
    EXPECT_EQ(v->contentOffset(), held);
    ended(Vec2(200, 300));
}

TEST_F(ScrollViewTest, PulledPastAnEndItSpringsBack) {
    ScrollView* v = addView();
    began(Vec2(200, 300));
    moved(Vec2(200, 350));
    moved(Vec2(200, 400));
    moved(Vec2(200, 400));
    ended(Vec2(200, 400));
    // With bounce on, the content follows the finger past the limit of 0 by the full 100 points.
    EXPECT_EQ(v->contentOffset(), Vec2(0, 100));
    settle();
    EXPECT_EQ(v->contentOffset(), Vec2(0, 0));

    v->setBounceable(false);
    // Without bounce the same pull is held at the limit during the drag, so there is nothing to
    // spring back from.
    began(Vec2(200, 300));
    moved(Vec2(200, 400));
    ended(Vec2(200, 400));
    EXPECT_EQ(v->contentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, TakesOnlyTouchesInsideItsViewAndLetsThemThrough) {
    addCatcher("below", 5);
    ScrollView* v = addView();
    began(Vec2(50, 50));   // outside the view
    EXPECT_FALSE(v->isDragging());
    ended(Vec2(50, 50));
    // The view covers x 100 to 300 and y 200 to 500, so this point is inside. The catcher still
    // hears of the touch, as the view does not swallow it.
    began(Vec2(150, 250));
    EXPECT_TRUE(v->isDragging());
    ended(Vec2(150, 250));
    EXPECT_EQ(journal, (Journal{"below:began", "below:ended", "below:began", "below:ended"}));
    v->setVisible(false);
    began(Vec2(150, 250));
    EXPECT_FALSE(v->isDragging());
    ended(Vec2(150, 250));
}

TEST_F(ScrollViewTest, ClipsItsContentToTheViewWithTheScissor) {
    NullRenderer renderer;
    d.setRenderer(&renderer);
    ScrollView* v = addView();
    auto* probe = new ScissorProbe();
    probe->autorelease();
    v->container()->addChild(probe);
    // A sibling of the view, there to show that the scissor does not leak to nodes drawn outside
    // it.
    auto* outside = new ScissorProbe();
    outside->autorelease();
    scene->addChild(outside);
    frames(1);
    EXPECT_TRUE(probe->on);
    EXPECT_EQ(probe->rect, Rect(100, 200, 200, 300));
    EXPECT_FALSE(outside->on);
    EXPECT_FALSE(renderer.scissorEnabled());

    // Inside another scissor only the overlap shows, and the outer one comes back after.
    ScrollView* inner = ScrollView::create(Size(200, 300));
    // In screen terms the inner view starts at (250, 250) and would reach (450, 550). The outer
    // one ends at (300, 500), so the overlap is 50 x 250.
    inner->setPosition(150, 50);
    v->container()->addChild(inner);
    auto* deep = new ScissorProbe();
    deep->autorelease();
    inner->container()->addChild(deep, 0);
    auto* after = new ScissorProbe();
    after->autorelease();
    // Its higher z makes it draw after the inner view, when the outer scissor must be back in
    // force.
    v->container()->addChild(after, 5);
    frames(1);
    EXPECT_EQ(deep->rect, Rect(250, 250, 50, 250));
    EXPECT_EQ(after->rect, Rect(100, 200, 200, 300));

    v->setClippingToBounds(false);
    frames(1);
    EXPECT_FALSE(probe->on);
    // Takes the renderer out again before it is destroyed at the end of this test.
    d.setRenderer(nullptr);
}

TEST_F(ScrollViewTest, TellsWhichContentNodesShow) {
    ScrollView* v = addView();
    auto* near = Node::create();
    near->setContentSize(Size(50, 50));
    near->setPosition(180, 280);   // overlaps the view's top-right corner
    auto* far = Node::create();
    far->setContentSize(Size(50, 50));
    far->setPosition(400, 400);
    v->container()->addChild(near);
    v->container()->addChild(far);
    EXPECT_TRUE(v->isNodeVisible(near));
    EXPECT_FALSE(v->isNodeVisible(far));
    // The view now shows x 300 to 500 and y 300 to 600 of the container, which holds the node at
    // (400, 400) and misses the one ending at (230, 330).
    v->setContentOffset(Vec2(-300, -300));
    EXPECT_FALSE(v->isNodeVisible(near));
    EXPECT_TRUE(v->isNodeVisible(far));
}

} // namespace
