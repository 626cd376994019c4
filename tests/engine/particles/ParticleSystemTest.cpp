/*
 * Drives particle systems by hand and checks how many particles live, where they are drawn and
 * when a system ends. Each test adds a system to a running stage node, advances a private
 * scheduler by fixed steps and reads either the particle count or the quads a recording renderer
 * receives. No window or real clock takes part, so the numbers can be worked out from rate, life
 * and step. The stage must be entered before systems are added, and the engine's random generator
 * is seeded before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineRandom.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/fixtures/RecordingRenderer.h"

namespace {

using eng::Node;
using eng::ParticleConfig;
using eng::ParticlePositionType;
using eng::ParticleSystem;
using eng::Retained;
using eng::Scheduler;
using eng::Vec2;

// One still particle that lives long: what the position tests need.
ParticleConfig stillConfig() {
    // At rate 1000 one 0.1 s step is due 100 particles, and capacity 1 cuts that to one. A life of
    // 100 s outlasts the tests that use it.
    ParticleConfig c;
    c.capacity = 1;
    c.rate = 1000;
    c.life = 100;
    c.startSize = 4;
    return c;
}

// The mean of the four corners is the middle of the quad even when the particle is spun, so no
// corner order or angle has to be known.
Vec2 centre(const eng::Quad& q) {
    return Vec2((q.bl.pos.x + q.br.pos.x + q.tl.pos.x + q.tr.pos.x) / 4,
                (q.bl.pos.y + q.br.pos.y + q.tl.pos.y + q.tr.pos.y) / 4);
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Objects left by earlier tests are released now; if they went during a test, its count of
        // live objects would be wrong.
        eng::AutoreleasePool::instance().drain();
        eng::EngineRandom::shared().seed(1);
        scheduler = Scheduler::create();
        stage = Node::create();
        // Entered by hand because the stage is in no scene; a system runs only while it is on a
        // running node.
        stage->onEnter();
    }
    void TearDown() override {
        // Leave, clean up, then release: the stage must be taken down before the last reference
        // goes. The drain afterwards frees what the pool still holds.
        stage->onExit();
        stage->cleanup();
        stage.reset();
        eng::AutoreleasePool::instance().drain();
    }

    // Adds a system under the stage, or under parent when one is given. The scheduler is set
    // before addChild so that the system is driven by the test's scheduler from its first update.
    // The returned pointer is not retained: once the system has left the tree it may be freed.
    ParticleSystem* add(const ParticleConfig& c, Node* parent = nullptr) {
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        p->setScheduler(scheduler.get());
        (parent ? parent : stage.get())->addChild(p);
        return p;
    }

    void run(int steps, float dt) {
        for (int i = 0; i < steps; ++i) scheduler->update(dt);
    }

    // Visits the tree without advancing time, so drawing twice in a row shows the same particles.
    // The calls are returned by value because the renderer ends with this function.
    std::vector<testfx::RecordingRenderer::Call> drawStage() {
        testfx::RecordingRenderer r;
        eng::VisitContext ctx;
        ctx.renderer = &r;
        stage->visit(ctx);
        return r.calls;
    }

    Retained<Scheduler> scheduler;
    Retained<Node> stage;
};

// The part of a particle left over from a step has to be carried to the next. At rate 10 and dt
// 0.05 a step is worth half a particle, so nine steps are worth 4.5 and give 4. At rate 1000 the
// first step is already worth 100, and the capacity of 50 holds.
TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsCapacity) {
    struct Case {
        float rate;
        unsigned capacity;
        float dt;
        int steps;
        size_t expected;
    } cases[] = {
        {10, 100, 0.1f, 10, 10},
        {10, 100, 0.05f, 9, 4},       // one every other step
        {30, 100, 1.0f / 60, 60, 30},
        {1000, 50, 0.1f, 3, 50},      // capped
        {0, 100, 0.1f, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " dt " << c.dt);
        ParticleConfig cfg;
        cfg.capacity = c.capacity;
        cfg.rate = c.rate;
        cfg.life = 100;
        ParticleSystem* p = add(cfg);
        run(c.steps, c.dt);
        EXPECT_EQ(p->particleCount(), c.expected);
        // No duration is set, so the system is endless and stays active even when full or when its
        // rate is 0.
        EXPECT_TRUE(p->isActive());
        // Taken off the stage so that the next case does not go on updating it.
        p->removeFromParent();
    }
}

// The particle ages in the very step that emits it: five steps of 0.1 s use up its 0.5 s. Emission
// ends with the first step, so isActive turns false while the particle still lives; the two are
// separate states.
TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifeAndAFiniteSystemStops) {
    ParticleConfig cfg;
    cfg.capacity = 10;
    cfg.rate = 10;
    cfg.duration = 0.1f;
    cfg.life = 0.5f;
    ParticleSystem* p = add(cfg);
    run(1, 0.1f);
    EXPECT_EQ(p->particleCount(), 1u);
    EXPECT_FALSE(p->isActive());
    run(3, 0.1f);   // 0.4 s
    EXPECT_EQ(p->particleCount(), 1u);
    run(1, 0.1f);   // 0.5 s
    EXPECT_EQ(p->particleCount(), 0u);
    // Without auto-remove it stays, and a reset starts it again.
    EXPECT_EQ(p->parent(), stage.get());
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    run(1, 0.1f);
    EXPECT_EQ(p->particleCount(), 1u);
}

TEST_F(ParticleSystemTest, AFinishedSystemRemovesItselfAndIsFreed) {
    // Taken before the system exists, so the count can be equal again only if the system and
    // whatever it created are gone.
    long before = eng::Object::liveCount();
    ParticleConfig cfg;
    cfg.capacity = 20;
    cfg.rate = 50;
    cfg.duration = 0.2f;
    cfg.life = 0.3f;
    ParticleSystem* p = add(cfg);
    p->setAutoRemoveOnFinish(true);
    run(10, 0.02f);   // 0.2 s: emission over, particles live on
    // Checked with ASSERT before p is used again: if the system had already removed itself, p
    // could point to freed memory.
    ASSERT_EQ(stage->childCount(), 1u);
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->particleCount(), 0u);
    run(15, 0.02f);   // the last one, born at 0.2 s, dies by 0.5 s
    // From here on p must not be touched, which is why the stage's child count is asked and not
    // the system.
    EXPECT_EQ(stage->childCount(), 0u);
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(eng::Object::liveCount(), before);
}

// 20 per second at 0.05 s is one particle a step, and 0.25 s is five steps, so the count settles
// instead of filling the capacity. After the stop six steps, 0.3 s, outlast every particle.
TEST_F(ParticleSystemTest, AStoppedEndlessSystemAlsoRemovesItself) {
    ParticleConfig cfg;
    cfg.capacity = 20;
    cfg.rate = 20;
    cfg.life = 0.25f;
    ParticleSystem* p = add(cfg);
    p->setAutoRemoveOnFinish(true);
    run(20, 0.05f);
    // A whole second without removal: auto-remove waits for the end of emission, which an endless
    // system reaches only through stopSystem.
    EXPECT_EQ(stage->childCount(), 1u);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    size_t alive = p->particleCount();
    EXPECT_GT(alive, 0u);
    run(1, 0.05f);
    EXPECT_LE(p->particleCount(), alive);   // no new ones
    run(5, 0.05f);
    EXPECT_EQ(stage->childCount(), 0u);
}

// The particle is born at 100 in a parent at 10, so at 110 on the stage. Then the emitter goes to
// 200 and the parent to 20. Free keeps 110, Relative gives 100 + 20 = 120, and Grouped gives 200 +
// 20 = 220.
TEST_F(ParticleSystemTest, PositionTypesWhenEmitterAndParentMove) {
    struct Case {
        ParticlePositionType type;
        Vec2 expected;
    } cases[] = {
        {ParticlePositionType::Free, Vec2(110, 100)},      // where it was emitted
        {ParticlePositionType::Relative, Vec2(120, 100)},  // follows the parent only
        {ParticlePositionType::Grouped, Vec2(220, 100)},   // follows the emitter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Node* parent = Node::create();
        parent->setPosition(10, 0);
        stage->addChild(parent);
        ParticleConfig cfg = stillConfig();
        cfg.position = c.type;
        ParticleSystem* p = add(cfg, parent);
        // Placed before the first step, since a particle takes its starting point from where the
        // emitter is when it is born.
        p->setPosition(100, 100);
        run(1, 0.1f);
        ASSERT_EQ(p->particleCount(), 1u);

        // Both nodes move with no update before the draw, so the position type alone must account
        // for the difference.
        p->setPosition(200, 100);
        parent->setPosition(20, 0);
        auto calls = drawStage();
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].quads.size(), 1u);
        Vec2 at = centre(calls[0].quads[0]);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3);
        // Otherwise the next case would find this system's draw call on the stage as well.
        parent->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, MovesUnderGravityAndDrawsOneBatch) {
    ParticleConfig cfg;
    cfg.capacity = 5;
    cfg.rate = 50;     // one per 0.02 s step
    cfg.life = 10;
    cfg.speed = 100;
    cfg.heading = 90;  // to the right
    cfg.gravity = Vec2(0, -10);
    cfg.startSize = 8;
    cfg.endSize = 8;
    cfg.startColor = eng::Color4F(1, 0.5f, 0, 1);
    cfg.endColor = cfg.startColor;
    cfg.blend = eng::BlendFunc::additive();
    ParticleSystem* p = add(cfg);
    run(1, 0.02f);
    auto calls = drawStage();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].quads.size(), 1u);
    const eng::Quad& q = calls[0].quads[0];
    // One Euler step: velocity (100, -0.2), moved by it for 0.02 s.
    Vec2 at = centre(q);
    EXPECT_NEAR(at.x, 2.0f, 1e-4);
    // Tells the order of the step: had the position moved before gravity changed the velocity, y
    // would still be 0, outside the tolerance.
    EXPECT_NEAR(at.y, -0.004f, 1e-4);
    EXPECT_NEAR(q.br.pos.x - q.bl.pos.x, 8.0f, 1e-4);
    EXPECT_NEAR(q.tl.pos.y - q.bl.pos.y, 8.0f, 1e-4);
    // 0.5 * 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(q.bl.color, eng::Color4B(255, 128, 0, 255));
    EXPECT_EQ(calls[0].blend, eng::BlendFunc::additive());

    run(4, 0.02f);
    calls = drawStage();
    ASSERT_EQ(calls.size(), 1u);   // all particles in one call
    EXPECT_EQ(calls[0].quads.size(), 5u);
    EXPECT_EQ(p->particleCount(), 5u);
}

// At rate 10 each 0.1 s step adds one particle, so the counts show exactly which steps reached the
// system. After the pause one step brings 2 to 3: the paused half second is not made up.
TEST_F(ParticleSystemTest, PausesWithItsNodeAndFollowsItsScheduler) {
    ParticleConfig cfg;
    cfg.capacity = 100;
    cfg.rate = 10;
    cfg.life = 100;
    ParticleSystem* p = add(cfg);
    run(2, 0.1f);
    EXPECT_EQ(p->particleCount(), 2u);
    p->pauseSchedulerAndActions();
    run(5, 0.1f);
    EXPECT_EQ(p->particleCount(), 2u);
    p->resumeSchedulerAndActions();
    run(1, 0.1f);
    EXPECT_EQ(p->particleCount(), 3u);

    Retained<Scheduler> other(Scheduler::create());
    p->setScheduler(other.get());
    // The old scheduler must have let go of the system; if both drove it, the count would rise
    // here.
    run(5, 0.1f);
    EXPECT_EQ(p->particleCount(), 3u);
    other->update(0.1f);
    EXPECT_EQ(p->particleCount(), 4u);

    // Off stage it does not run at all.
    Retained<ParticleSystem> keep(p);
    // The stage drops its reference here, so keep is what holds the system for the last check.
    // Passing false skips the cleanup, so the stop has to come from leaving the stage.
    p->removeFromParent(false);
    other->update(0.1f);
    EXPECT_EQ(p->particleCount(), 4u);
}

TEST_F(ParticleSystemTest, UsesTheEngineGeneratorNotTheGames) {
    ParticleConfig cfg;
    cfg.capacity = 30;
    cfg.rate = 100;
    cfg.life = 5;
    cfg.lifeVar = 1;
    cfg.speed = 50;
    cfg.speedVar = 20;
    cfg.headingVar = 180;
    cfg.startSize = 6;
    cfg.startSizeVar = 2;
    cfg.spawnArea = Vec2(10, 10);
    cfg.startColorVar = eng::Color4F(0.5f, 0.5f, 0.5f, 0);

    // Seeds, plays and draws one effect from scratch. The old system is removed so that the second
    // run draws just its own particles.
    auto runOnce = [&]() {
        eng::EngineRandom::shared().seed(99);
        ParticleSystem* p = add(cfg);
        run(10, 0.02f);
        auto calls = drawStage();
        p->removeFromParent();
        std::vector<float> xs;
        // Adds the red byte to the x position, so that one number per particle changes with either
        // the place or the colour drawn for it.
        for (const eng::Quad& q : calls.at(0).quads) xs.push_back(centre(q).x + q.bl.color.r);
        return xs;
    };

    // Draws once to learn the next value, then seeds again. If anything in the run used the C
    // generator, the draw after it would be a later number of the sequence.
    srand48(4242);
    long expectedGameDraw = lrand48();
    srand48(4242);
    std::vector<float> first = runOnce();
    EXPECT_EQ(lrand48(), expectedGameDraw);   // the game's sequence is untouched
    std::vector<float> second = runOnce();
    // 10 steps of 0.02 s at rate 100 give 20, below the capacity of 30; the shortest life is 4 s,
    // so none has died.
    EXPECT_EQ(first.size(), 20u);
    EXPECT_EQ(first, second);                 // same seed, same effect
    // The spread is real: not every particle starts alike.
    EXPECT_NE(first.front(), first.back());
}

} // namespace
