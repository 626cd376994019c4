/*
 * Checks the layout values a CropLayer takes from the window and the clip that cuts its page. A
 * page starts with a default clip rectangle. When it enters a tree where its grandparent is the
 * status bar's node, the clip is fitted to the status bar's content box instead. The status bar is
 * reached through StatusbarLink's current object, which the tests replace with a fake and set back
 * to null when done.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UI/ClippingNodeAlpha.h"
#include "UI/CropLayer.h"
#include "UI/StatusbarLink.h"
#include "UiSceneFixture.h"
#include "engine/base/Log.h"
#include "engine/draw/DrawNode.h"

namespace {

using eng::Vec2;

// A page as the station makes them.
class Page : public CropLayer {
public:
    static Page* create() {
        auto* p = new Page();
        p->init();
        p->autorelease();
        return p;
    }
    float top() const { return layoutTop; }
    float shift() const { return layoutShift; }
    float width() const { return layoutWidth; }
    float height() const { return layoutHeight; }
    bool small() const { return smallFrame; }
    bool is960() const { return winHeight960; }
    bool doubled() const { return doubleFrame; }
    // Puts a plain node in place of the clipping container, to reach the path of a page that has
    // no clip.
    void dropClip() { replacePageContainer(eng::Node::create()); }
};

// The bounds of what a draw node holds.
eng::Rect bounds(const eng::DrawNode* d) {
    // The limits start inside out, so the first vertex sets all four. With no triangles the size
    // comes out negative and matches no expected rectangle.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const eng::Vertex& v : d->triangles()) {
        x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
        x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Compares edges with a small tolerance, because the vertices are computed in floating point.
void expectRectNear(const eng::Rect& r, const eng::Rect& expected) {
    EXPECT_NEAR(r.minX(), expected.minX(), 1e-3);
    EXPECT_NEAR(r.minY(), expected.minY(), 1e-3);
    EXPECT_NEAR(r.maxX(), expected.maxX(), 1e-3);
    EXPECT_NEAR(r.maxY(), expected.maxY(), 1e-3);
}

// Hands out whatever nodes a test assigns; a null box plays a status bar that has not built its
// content yet.
class FakeStatusbar : public StatusbarLink {
public:
    eng::Node* statusbarNode() override { return node; }
    eng::Node* contentBox() override { return box; }
    void showBuyGemUI() override {}
    void showBuyCancel() override {}
    eng::Node* node = nullptr;
    eng::Node* box = nullptr;
};

class CropLayerTest : public uitest::UiSceneTest {};

TEST_F(CropLayerTest, LayoutValuesFollowTheDesignWindow) {
    // Rows 1 and 2 share a window and differ in the frame, which changes only the doubled flag;
    // rows 3 and 4 do the same for the small flag. The measures follow the window, the flags small
    // and doubled the frame.
    const struct {
        eng::Size frame, window;
        float top, shift, width, height;
        bool small, is960, doubled;
    } cases[] = {
        {{640, 1136}, {640, 1136}, 44, 327, 550, 663, false, false, false},
        {{1536, 2048}, {640, 1136}, 44, 327, 550, 663, false, false, true},
        {{640, 960}, {640, 960}, 44, 150, 550, 663, false, true, false},
        {{320, 480}, {640, 960}, 44, 150, 550, 663, true, true, false},
        {{768, 1024}, {640, 1024}, 108, 215, 550, 663, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frame " << c.frame.width << "x" << c.frame.height);
        // View and design size must be set before the page is made, since it works out its layout
        // values while being created.
        d.attachView(c.frame);
        d.setDesignResolution(c.window, eng::ResolutionPolicy::ShowAll);
        Page* page = Page::create();
        EXPECT_EQ(page->top(), c.top);
        EXPECT_EQ(page->shift(), c.shift);
        EXPECT_EQ(page->width(), c.width);
        EXPECT_EQ(page->height(), c.height);
        EXPECT_EQ(page->small(), c.small);
        EXPECT_EQ(page->is960(), c.is960);
        EXPECT_EQ(page->doubled(), c.doubled);
    }
    frames(1);
}

TEST_F(CropLayerTest, APageOutsideTheStatusbarKeepsItsDefaultClip) {
    FakeStatusbar statusbar;
    statusbar.node = eng::Node::create();
    statusbar.box = eng::Node::create();
    // The link points at a local object, so it has to be cleared before the test returns.
    StatusbarLink::setCurrent(&statusbar);
    Page* page = Page::create();
    eng::Node* stand = eng::Node::create();
    stand->addChild(page);
    scene->addChild(stand);   // the grandparent is the scene, not the status bar

    auto* clip = dynamic_cast<ClippingNodeAlpha*>(page->getPageContainer());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->contentSize(), eng::Size(550, 668));
    EXPECT_EQ(clip->zOrder(), 10);
    EXPECT_FALSE(clip->isInverted());
    EXPECT_EQ(clip->getAlphaThreshold(), 1);
    auto* stencil = dynamic_cast<eng::DrawNode*>(clip->getStencil());
    ASSERT_NE(stencil, nullptr);
    // The corners (40, -658) and (588, 10), and half the border of 1 around them.
    expectRectNear(bounds(stencil), eng::Rect(39.5f, -658.5f, 549, 669));
    StatusbarLink::setCurrent(nullptr);
}

TEST_F(CropLayerTest, InsideTheStatusbarTheClipFitsItsContentBox) {
    FakeStatusbar statusbar;
    eng::Node* bar = eng::Node::create();
    // With its anchor at the top middle, the box starts at x 314 - 284 = 30 and y 20 - 684 = -664
    // within the bar, and the bar's own 900 makes that 236.
    bar->setPosition(0, 900);
    eng::Node* box = eng::Node::create();
    box->setContentSize(eng::Size(568, 684));
    box->setAnchorPoint(Vec2(0.5f, 1));
    box->setPosition(314, 20);                  // lower-left in the world: (30, 236)
    bar->addChild(box);
    statusbar.node = bar;
    statusbar.box = box;
    StatusbarLink::setCurrent(&statusbar);
    scene->addChild(bar);

    Page* page = Page::create();
    page->setPosition(100, 50);
    eng::Node* stand = eng::Node::create();
    stand->addChild(page);
    eng::LogCapture log;
    // The page is already in its stand, so this step makes the bar its grandparent and sets off
    // the fitting. The log has to be capturing by then.
    bar->addChild(stand);

    auto* clip = dynamic_cast<ClippingNodeAlpha*>(page->getPageContainer());
    auto* stencil = dynamic_cast<eng::DrawNode*>(clip->getStencil());
    ASSERT_NE(stencil, nullptr);
    // (30, 236) in the world is (30 - 100, 236 - 950) in the page's container, then 6 to the right.
    EXPECT_EQ(stencil->position(), Vec2(-64, -714));
    // The fitted stencil is drawn from its own origin and placed by the node's position, so only
    // half the border lies below zero: 550 x 668 becomes 551 x 669.
    expectRectNear(bounds(stencil), eng::Rect(-0.5f, -0.5f, 551, 669));
    EXPECT_TRUE(log.containsSubstring("CropLayer Parent: "));
    EXPECT_TRUE(log.containsSubstring("ContentBox: "));

    // Before the status bar has its box, and on a page without a clip, nothing changes.
    statusbar.box = nullptr;
    // With a null box the page keeps the default corners, even though its grandparent is the bar.
    Page* early = Page::create();
    eng::Node* stand2 = eng::Node::create();
    stand2->addChild(early);
    bar->addChild(stand2);
    auto* earlyStencil = dynamic_cast<eng::DrawNode*>(
        dynamic_cast<ClippingNodeAlpha*>(early->getPageContainer())->getStencil());
    expectRectNear(bounds(earlyStencil), eng::Rect(39.5f, -658.5f, 549, 669));
    // The box is back, so the missing clip is the only thing that sets the next page apart.
    statusbar.box = box;
    Page* plain = Page::create();
    plain->dropClip();
    EXPECT_EQ(dynamic_cast<ClippingNodeAlpha*>(plain->getPageContainer()), nullptr);
    EXPECT_EQ(plain->getPageContainer()->zOrder(), 10);
    // The new container took the old one's place; it was not added beside it.
    EXPECT_EQ(plain->childCount(), 1u);
    eng::Node* stand3 = eng::Node::create();
    stand3->addChild(plain);
    // No expectation follows: the point is that entering the bar's tree runs through without a
    // clipping container.
    bar->addChild(stand3);
    StatusbarLink::setCurrent(nullptr);
}

} // namespace
