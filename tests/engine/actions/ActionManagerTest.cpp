// The action manager with many targets coming and going between updates, as in a battle
// frame where bullets and blasts leave by the dozen: the removed stop for good, the rest
// go on, a target that comes back starts afresh, and nothing stays retained.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

using namespace eng;

namespace {

// Writes its name to a shared log at each step and ends after a number of them; with a
// follow-up, it starts that on a target of its choice from inside its last step.
class Logged : public Action {
public:
    Logged(std::vector<int>* log, int name, int steps) : log_(log), name_(name), left_(steps) {}
    void step(float) override {
        log_->push_back(name_);
        if (--left_ == 0 && then_) then_();
    }
    bool isDone() const override { return left_ <= 0; }
    std::function<void()> then_;

private:
    std::vector<int>* log_;
    int name_;
    int left_;
};

Logged* logged(std::vector<int>* log, int name, int steps) {
    Logged* a = new Logged(log, name, steps);
    a->autorelease();
    return a;
}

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

// Frames in which actions end by themselves and new ones start, some from inside a step,
// against a model of the rules: each update steps the targets in the order of their first
// running action (a target whose actions all ended joins at the end when it gets a new
// one), each target's actions in the order they were added; an action added during an
// update first steps in the next one; and targets that came and went leave nothing.
TEST(ActionManagerTest, TargetsStepInTheOrderOfTheirFirstActionAsTheyComeAndGo) {
    struct Planned {
        int name;
        int steps;
        bool fresh;
        int chainTo;   // -1 for none
    };
    constexpr int kNodes = 120;
    const long before = Object::liveCount();
    {
        ActionManager manager;
        std::vector<int> log;
        std::vector<Retained<Node>> nodes;
        for (int i = 0; i < kNodes; ++i) nodes.emplace_back(Node::create());
        std::vector<int> order;                        // the model: targets in stepping order
        std::vector<std::vector<Planned>> plan(kNodes);
        auto modelAdd = [&](int target, Planned p) {
            if (std::find(order.begin(), order.end(), target) == order.end()) order.push_back(target);
            plan[static_cast<size_t>(target)].push_back(p);
        };
        for (int frame = 0; frame < 90; ++frame) {
            for (int i = 0; i < kNodes; ++i) {
                if ((i * 3 + frame) % 11 != 0) continue;
                const int name = frame * 1000 + i;
                const int steps = 1 + (i + frame) % 4;
                const int chainTo = i % 5 == 0 ? (i + 7) % kNodes : -1;
                Logged* a = logged(&log, name, steps);
                if (chainTo >= 0) {
                    Node* next = nodes[static_cast<size_t>(chainTo)].get();
                    a->then_ = [&manager, &log, next, name] { manager.add(logged(&log, -name - 1, 1), next, false); };
                }
                manager.add(a, nodes[static_cast<size_t>(i)].get(), false);
                modelAdd(i, Planned{name, steps, false, chainTo});
            }
            // The model's update.
            std::vector<int> expected;
            const size_t count = order.size();
            for (size_t k = 0; k < count; ++k) {
                std::vector<Planned>& list = plan[static_cast<size_t>(order[k])];
                for (size_t j = 0; j < list.size();) {
                    Planned& p = list[j];
                    if (p.fresh) { ++j; continue; }
                    expected.push_back(p.name);
                    if (--p.steps > 0) { ++j; continue; }
                    const Planned done = p;
                    list.erase(list.begin() + static_cast<long>(j));
                    if (done.chainTo >= 0) modelAdd(done.chainTo, Planned{-done.name - 1, 1, true, -1});
                }
            }
            for (auto& list : plan)
                for (Planned& p : list) p.fresh = false;
            order.erase(std::remove_if(order.begin(), order.end(),
                                       [&](int t) { return plan[static_cast<size_t>(t)].empty(); }),
                        order.end());

            log.clear();
            manager.update(1.0f / 30);
            ASSERT_EQ(expected, log) << "frame " << frame;
        }
        for (int f = 0; f < 6; ++f) manager.update(1.0f / 30);
        for (auto& n : nodes) EXPECT_FALSE(manager.hasTarget(n.get())) << "every action ended";
    }
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Object::liveCount(), before) << "the manager keeps no action that ended";
}

} // namespace
