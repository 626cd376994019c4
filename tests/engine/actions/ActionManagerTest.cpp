// The action manager with many targets coming and going between updates, as in a battle
// frame where bullets and blasts leave by the dozen: the removed stop for good, the rest
// go on, a target that comes back starts afresh, and nothing stays retained.
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {

TEST(ActionManagerTest, ManyTargetsRemovedBetweenUpdatesStopAndTheOthersGoOn) {
    const long before = Object::liveCount();
    {
        ActionManager manager;
        std::vector<Retained<Node>> nodes;
        for (int i = 0; i < 400; ++i) {
            nodes.emplace_back(Node::create());
            manager.add(MoveBy::create(1, Vec2(30, 0)), nodes.back().get(), false);
        }
        manager.update(0);   // they first step in the next update
        manager.update(0.1f);
        for (int i = 0; i < 400; i += 2) manager.removeAllFrom(nodes[i].get());
        manager.removeByTag(Action::kInvalidTag, nodes[1].get());
        manager.update(0.1f);
        for (int i = 0; i < 400; ++i) {
            bool removed = i % 2 == 0 || i == 1;
            EXPECT_FLOAT_EQ(nodes[i]->position().x, removed ? 3 : 6) << i;
            EXPECT_EQ(manager.hasTarget(nodes[i].get()), !removed) << i;
        }
        // A removed target that gets a new action runs it from its start.
        manager.add(MoveBy::create(1, Vec2(0, 10)), nodes[0].get(), false);
        manager.update(0.1f);
        manager.update(0.5f);
        EXPECT_FLOAT_EQ(nodes[0]->position().y, 6);
        EXPECT_EQ(manager.runningCount(nodes[0].get()), 1u);
        manager.removeAll();
        for (auto& n : nodes) EXPECT_FALSE(manager.hasTarget(n.get()));
    }
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Object::liveCount(), before) << "the manager keeps no action it stopped";
}

} // namespace
