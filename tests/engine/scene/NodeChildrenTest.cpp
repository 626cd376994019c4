// Taking children out of a node with many of them: whichever goes, from the front, the
// middle or the end, the rest keep their order, and a node that is no child is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {

TEST(NodeChildrenTest, ARemovedChildLeavesTheOthersInTheirOrder) {
    {
        Retained<Node> parent(Node::create());
        std::vector<Node*> kids;
        for (int i = 0; i < 12; ++i) {
            Node* kid = Node::create();
            kid->setTag(i);
            parent->addChild(kid);
            kids.push_back(kid);
        }
        Retained<Node> stranger(Node::create());
        parent->removeChild(stranger.get(), true);
        EXPECT_EQ(12u, parent->childCount());

        // By tag: the last, the first, one in the middle, the new last, the new first.
        for (int leaving : {11, 0, 5, 10, 1}) {
            auto it = std::find_if(kids.begin(), kids.end(), [&](Node* k) { return k->tag() == leaving; });
            ASSERT_NE(kids.end(), it);
            Retained<Node> kid(*it);
            parent->removeChild(kid.get(), true);
            EXPECT_EQ(nullptr, kid->parent()) << leaving;
            kids.erase(it);
            std::vector<Node*> now(parent->children().begin(), parent->children().end());
            EXPECT_EQ(kids, now) << "after child " << leaving << " left";
            parent->removeChild(kid.get(), true);   // twice: nothing more happens
            EXPECT_EQ(kids.size(), parent->childCount());
        }
    }
    AutoreleasePool::instance().drain();
}

} // namespace
