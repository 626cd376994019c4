#pragma once
// A private clock with a root node on stage, for tests of scheduling and actions.
// Every frame ends by draining the frame pool, as the director's frame does, so an
// object that is released too early dies where the sanitizer can see it; at the end
// the fixture checks that everything the test made is gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

namespace engtest {

constexpr float kFrame = 1.0f / 30.0f;

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::AutoreleasePool::instance().drain();
        liveBefore_ = eng::Object::liveCount();
        clock = new eng::Scheduler();
        root = new eng::Node();
        root->setScheduler(clock);
        root->onEnter();
    }

    void TearDown() override {
        root->onExit();
        root->cleanup();
        root->removeAllChildren();
        root->release();
        clock->release();
        eng::AutoreleasePool::instance().drain();
        EXPECT_EQ(eng::Object::liveCount(), liveBefore_) << "objects outlived the test";
    }

    // A node of type T on stage under the root, bound to the test clock.
    template <class T = eng::Node, class... Args>
    T* addNode(Args&&... args) {
        T* n = eng::makeAutoreleased<T>(static_cast<Args&&>(args)...);
        n->setScheduler(clock);
        root->addChild(n);
        return n;
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            clock->update(dt);
            eng::AutoreleasePool::instance().drain();
        }
    }

    eng::Scheduler* clock = nullptr;
    eng::Node* root = nullptr;
    int frame = 0;   // frames run so far; a callback reads it to tell when it ran

private:
    long liveBefore_ = 0;
};

// An interval action written the way game code writes one: it records its calls.
class Probe : public eng::IntervalAction {
public:
    explicit Probe(float duration) : IntervalAction(duration) {}
    static Probe* create(float duration) { return eng::makeAutoreleased<Probe>(duration); }
    void start(eng::Node* target) override {
        IntervalAction::start(target);
        ++starts;
    }
    void update(float progress) override { updates.push_back(progress); }
    void stop() override {
        ++stops;
        IntervalAction::stop();
    }
    int starts = 0, stops = 0;
    std::vector<float> updates;
};

} // namespace engtest
