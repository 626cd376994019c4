/*
 * Checks that a parallax node moves each child by its own ratio of the node's movement, plus a
 * fixed offset. Children are placed when they are added and again when the node is visited, so the
 * tests set a position, draw once with the null renderer and then read the children. Other tests
 * cover which children have a ratio entry, and that the entry goes when the child does.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/ParallaxNode.h"

namespace {

using eng::Node;
using eng::ParallaxNode;
using eng::Vec2;

class ParallaxNodeTest : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }
    // The drawing itself produces nothing to look at; the visit is needed because it is what
    // repositions the children.
    void drawOnce(Node* n) {
        eng::VisitContext ctx;
        ctx.renderer = &renderer;
        n->visit(ctx);
    }
    eng::NullRenderer renderer;
};

TEST_F(ParallaxNodeTest, ChildrenMoveByTheirRatioOfTheNodesMove) {
    ParallaxNode* p = ParallaxNode::create();
    const struct {
        Vec2 ratio, offset;
    } layers[] = {
        {Vec2(0, 0), Vec2(0, 0)},        // pinned to the screen
        {Vec2(1, 1), Vec2(10, 20)},      // moves with the node
        {Vec2(0.5f, 1.2f), Vec2(-5, 7)},
    };
    Node* children[3];
    for (int i = 0; i < 3; ++i) {
        children[i] = Node::create();
        p->addChild(children[i], i, layers[i].ratio, layers[i].offset);
    }
    EXPECT_EQ(children[1]->position(), Vec2(10, 20));   // placed as it is added

    // Two positions in turn show that the placement follows the current position and does not add
    // up from draw to draw.
    for (Vec2 at : {Vec2(100, -50), Vec2(-30, 240)}) {
        p->setPosition(at);
        drawOnce(p);
        for (int i = 0; i < 3; ++i) {
            // The child's position is relative to the node, so the node's own position is taken
            // off again. For the third layer at (100, -50): x is -5 + 50 - 100 = -55 and y is 7 -
            // 60 + 50 = -3, which appears on screen at (45, -53).
            Vec2 want = layers[i].offset + Vec2(at.x * layers[i].ratio.x, at.y * layers[i].ratio.y) - at;
            EXPECT_NEAR(children[i]->position().x, want.x, 1e-4) << "child " << i;
            EXPECT_NEAR(children[i]->position().y, want.y, 1e-4) << "child " << i;
            // On screen: offset + position * ratio.
            Vec2 world = children[i]->convertToWorldSpace(Vec2());
            EXPECT_NEAR(world.x, layers[i].offset.x + at.x * layers[i].ratio.x, 1e-3);
            EXPECT_NEAR(world.y, layers[i].offset.y + at.y * layers[i].ratio.y, 1e-3);
        }
    }
}

TEST_F(ParallaxNodeTest, PlainAndRemovedChildrenAreLeftAlone) {
    ParallaxNode* p = ParallaxNode::create();
    Node* plain = Node::create();
    plain->setPosition(3, 4);
    // Added without a ratio, this child gets no entry, so drawing must leave it where it was put.
    p->addChild(plain);
    // The extra reference keeps the node alive after its removal, so its position can still be
    // checked.
    eng::Retained<Node> gone(Node::create());
    p->addChild(gone.get(), 0, Vec2(2, 2), Vec2());
    Vec2 ratio, offset;
    EXPECT_TRUE(p->ratioOf(gone.get(), ratio, offset));
    EXPECT_EQ(ratio, Vec2(2, 2));
    EXPECT_FALSE(p->ratioOf(plain, ratio, offset));

    gone->removeFromParent();
    EXPECT_FALSE(p->ratioOf(gone.get(), ratio, offset));
    gone->setPosition(1, 1);
    // Had the entry survived, drawing here would have moved the removed node to 0 + 50 * 2 - 50 =
    // 50 on both axes instead of leaving it at (1, 1).
    p->setPosition(50, 50);
    drawOnce(p);
    EXPECT_EQ(plain->position(), Vec2(3, 4));
    EXPECT_EQ(gone->position(), Vec2(1, 1));

    // Removed all at once, then re-added elsewhere: nothing of the old entries remains.
    Node* again = Node::create();
    p->addChild(again, 0, Vec2(1, 0), Vec2());
    p->removeAllChildren();
    EXPECT_FALSE(p->ratioOf(again, ratio, offset));
    drawOnce(p);
}

TEST_F(ParallaxNodeTest, AChildThatHasAParentIsRefused) {
    Node* other = Node::create();
    Node* child = Node::create();
    other->addChild(child);
    ParallaxNode* p = ParallaxNode::create();
    eng::LogCapture log;
    // A refusal must change nothing: the child stays with its first parent and no ratio is
    // recorded for it.
    p->addChild(child, 0, Vec2(1, 1), Vec2());
    EXPECT_TRUE(log.containsSubstring("already has a parent"));
    EXPECT_EQ(child->parent(), other);
    Vec2 ratio, offset;
    EXPECT_FALSE(p->ratioOf(child, ratio, offset));
}

} // namespace
