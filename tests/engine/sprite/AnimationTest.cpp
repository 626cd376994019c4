/*
 * Plays frame animations on a sprite and checks which frame is visible after each scheduler step.
 * No real time passes: the tests advance a scheduler of their own by hand. A typical test builds
 * an Animation with make(), wraps it in an Animate, runs it on the sprite and compares record()
 * with the list from expected(). Other tests cover restoring the first frame, composite actions,
 * wrong input and the cache of named animations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"

namespace {

using eng::Animate;
using eng::Animation;
using eng::AnimationCache;
using eng::Rect;
using eng::Retained;
using eng::Scheduler;
using eng::Sprite;
using eng::SpriteFrame;

constexpr float kStep = 1.0f / 60.0f;   // 0.1 s is 6 steps

// Members are public because the case lambdas in RunsInsideCompositeActions call make() through an
// AnimationTest reference, which protected access would not allow from the derived test class.
class AnimationTest : public ::testing::Test {
public:
    void SetUp() override {
        texture = eng::Texture::create(nullptr, 96, 16, "anim-test");
        // The animation frames start at x = 0, 16, 32 and 48, so the home frame at 80 matches none
        // of them and shown() can tell them apart.
        home = SpriteFrame::create(texture.get(), Rect(80, 0, 16, 16));
        for (int i = 0; i < 4; ++i) frames.push_back(SpriteFrame::create(texture.get(), Rect(16.0f * i, 0, 16, 16)));
        scheduler = Scheduler::create();
        sprite = Sprite::createWithSpriteFrame(home.get());
        sprite->setScheduler(scheduler.get());
        sprite->onEnter();
    }
    // The sprite leaves the scene and is cleaned up while its scheduler still exists. The cache
    // and the pool are shared between tests, so both are emptied here.
    void TearDown() override {
        sprite->onExit();
        sprite->cleanup();
        sprite.reset();
        AnimationCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }

    // count must not exceed the 4 frames made in SetUp, as the index is not checked. The result is
    // not retained here, so it has to be used before the autorelease pool is drained.
    Animation* make(size_t count, float delay, unsigned loops, bool restore = false) {
        std::vector<SpriteFrame*> list;
        for (size_t i = 0; i < count; ++i) list.push_back(frames[i].get());
        Animation* a = Animation::create(list, delay, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    // Which of the animation frames the sprite shows: 0..3, 4 for the home frame, -1 else.
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i].get())) return static_cast<int>(i);
        return sprite->isFrameDisplayed(home.get()) ? 4 : -1;
    }

    // The frame shown after each of `steps` steps.
    std::vector<int> record(int steps) {
        std::vector<int> out;
        for (int k = 1; k <= steps; ++k) {
            scheduler->update(step);
            out.push_back(shown());
        }
        return out;
    }

    // k starts at 1 to line up with record(), whose first entry is taken after the first update.
    static std::vector<int> expected(int steps, const std::function<int(int)>& frameAtStep) {
        std::vector<int> out;
        for (int k = 1; k <= steps; ++k) out.push_back(frameAtStep(k));
        return out;
    }

    // Used by record(). One test changes it to try other frame rates; each test gets a new
    // fixture, so the change does not spread.
    float step = kStep;
    Retained<eng::Texture> texture;
    Retained<SpriteFrame> home;
    std::vector<Retained<SpriteFrame>> frames;
    Retained<Scheduler> scheduler;
    Retained<Sprite> sprite;
};

TEST_F(AnimationTest, ShowsFrameKDuringItsSlotAcrossLoops) {
    // Frame rates whose float step sums land a little over (60, 30) or under (50) 0.1 s.
    for (int perFrame : {6, 5, 3}) {
        SCOPED_TRACE(testing::Message() << perFrame << " steps a frame");
        step = 0.1f / static_cast<float>(perFrame);
        // Back to the home frame, so that seeing frame 0 right after runAction proves the action
        // itself set it and not the previous round.
        sprite->setSpriteFrame(home.get());
        sprite->runAction(Animate::create(make(4, 0.1f, 2)));
        EXPECT_EQ(shown(), 0);   // from the start, not only after the first step
        // Step k is at k * step; frame k / perFrame of the loop shows during [0.1k, 0.1(k+1)).
        const int last = 8 * perFrame;
        // With 6 steps a frame, step 5 still shows frame 0, step 6 shows frame 1, step 24 starts
        // the second loop at frame 0, and step 47, the last one recorded, shows 47 / 6 % 4 = 3.
        EXPECT_EQ(record(last - 1), expected(last - 1, [perFrame](int k) { return (k / perFrame) % 4; }));
        EXPECT_EQ(sprite->runningActionCount(), 1u);
        scheduler->update(step);   // 0.8 s
        EXPECT_EQ(sprite->runningActionCount(), 0u);
        // Without restore, the last frame stays on the sprite after the action ends.
        EXPECT_EQ(shown(), 3);
    }
}

TEST_F(AnimationTest, RestoresTheOriginalFrameAtTheEndOrWhenStopped) {
    sprite->runAction(Animate::create(make(3, 0.1f, 1, true)));
    // 17 / 6 = 2, so the third frame is showing; step 18 completes the 0.3 s and brings the home
    // frame back.
    record(17);
    EXPECT_EQ(shown(), 2);
    scheduler->update(kStep);   // 0.3 s
    EXPECT_EQ(sprite->runningActionCount(), 0u);
    EXPECT_EQ(shown(), 4);

    sprite->runAction(Animate::create(make(3, 0.1f, 1, true)));
    record(7);
    EXPECT_EQ(shown(), 1);
    // Stopping in the middle of frame 1 has to restore the home frame just as a normal end does.
    sprite->stopAllActions();
    EXPECT_EQ(shown(), 4);
}

// An animation of zero loops lasts 0 s: it never shows its own frames, and one step is enough to
// remove it.
TEST_F(AnimationTest, ZeroLoopsEndsAtOnceAndLeavesTheFrame) {
    Animation* a = make(4, 0.1f, 0);
    EXPECT_EQ(a->duration(), 0.0f);
    sprite->runAction(Animate::create(a));
    EXPECT_EQ(shown(), 4);
    scheduler->update(kStep);
    EXPECT_EQ(sprite->runningActionCount(), 0u);
    EXPECT_EQ(shown(), 4);
}

TEST_F(AnimationTest, RunsInsideCompositeActions) {
    struct Case {
        const char* what;
        std::function<eng::Action*(AnimationTest&, int& calls)> build;
        int steps;
        // In the sequence the delay takes 3 steps, so frame 0 shows from step 3, frame 1 from step
        // 9, and the end comes at step 15. In the repeat, step 36 is a special case: 36 / 6 % 2
        // would give 0, but the action has finished and keeps frame 1.
        std::function<int(int)> frameAtStep;
    } cases[] = {
        {"sequence after a delay",
         [](AnimationTest& t, int& calls) {
             return eng::Sequence::create({eng::DelayTime::create(0.05f), Animate::create(t.make(2, 0.1f, 1)),
                                           eng::CallFunc::create(eng::Callback<>([&calls] { ++calls; }))});
         },
         20, [](int k) { return k < 3 ? 4 : (k < 15 ? (k - 3) / 6 : 1); }},
        {"repeat", [](AnimationTest& t, int&) { return eng::Repeat::create(Animate::create(t.make(2, 0.1f, 1)), 3); },
         36, [](int k) { return k == 36 ? 1 : (k / 6) % 2; }},
        {"repeat forever",
         [](AnimationTest& t, int&) { return eng::RepeatForever::create(Animate::create(t.make(3, 0.1f, 1))); }, 130,
         [](int k) { return (k / 6) % 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends what the previous case left running, so that only the new action sets frames.
        sprite->stopAllActions();
        sprite->setSpriteFrame(home.get());
        // The CallFunc holds a reference to this variable, so the sequence must finish within this
        // loop round; it needs 15 of its 20 steps.
        int calls = 0;
        sprite->runAction(c.build(*this, calls));
        EXPECT_EQ(record(c.steps), expected(c.steps, c.frameAtStep));
        if (std::string(c.what) == "sequence after a delay") {
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(sprite->runningActionCount(), 0u);
        }
        if (std::string(c.what) == "repeat") {
            EXPECT_EQ(sprite->runningActionCount(), 0u);
        }
    }
}

TEST_F(AnimationTest, AnimateNeedsAnAnimationAndASprite) {
    eng::LogCapture log;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);

    log.clear();
    Retained<eng::Node> plain(eng::Node::create());
    plain->setScheduler(scheduler.get());
    plain->onEnter();
    // The log was cleared before this, so the single line may come from starting the action or
    // from the step after it.
    plain->runAction(Animate::create(make(2, 0.1f, 1)));
    scheduler->update(kStep);   // no crash, one line
    EXPECT_EQ(log.lines().size(), 1u);
    // TearDown looks after the fixture's sprite only, so this node has to be taken down here.
    plain->onExit();
    plain->cleanup();
}

TEST_F(AnimationTest, CacheAddsReplacesAndRemovesByName) {
    auto& cache = AnimationCache::instance();
    // Taken after SetUp, so the fixture's own objects are part of the baseline.
    long before = eng::Object::liveCount();
    Animation* first = make(2, 0.1f, 1);
    cache.add(first, "boom");
    EXPECT_EQ(cache.get("boom"), first);
    EXPECT_EQ(cache.get("nothing"), nullptr);

    Animation* second = make(3, 0.2f, 1);
    cache.add(second, "boom");
    EXPECT_EQ(cache.get("boom"), second);
    EXPECT_EQ(cache.count(), 1u);

    cache.add(make(1, 0.1f, 1), "other");
    cache.remove("boom");
    EXPECT_EQ(cache.get("boom"), nullptr);
    EXPECT_EQ(cache.count(), 1u);
    cache.removeAll();
    EXPECT_EQ(cache.count(), 0u);
    // The cache has let go of its animations, but the pool can still hold what make() created; the
    // live count is comparable only after draining.
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(eng::Object::liveCount(), before);
}

} // namespace
