// The beam weapon's body: its column of sprites, how each one shrinks, spins and fades, and
// the end of the beam once its lifetime has passed on stage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Animation/BeamModel.h"
#include "Classes/Animation/AnimationFixture.h"
#include "Components/BeamEffect.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatch.h"

namespace {

// Keeps one entry per callback, so a test can check both how often the end was reported and for
// which beam.
class Watcher : public eng::Object {
public:
    void ended(BeamEffect* beam) { ends.push_back(beam); }
    std::vector<BeamEffect*> ends;
};

class BeamEffectTest : public AnimationFixture {
protected:
    // The base class goes first because it ends the director and reads the baseline; whatever is
    // made after that must be gone again by its TearDown.
    void SetUp() override {
        AnimationFixture::SetUp();
        d.attachView(eng::Size(640, 960));
        d.setRenderer(&renderer);
        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.mainLoop(1.0f / 32);
        eng::SpriteFrameCache::instance().addFramesFromFile("img/anim/ring.plist");
        model.sheetFile = "img/anim/ring.png";
        model.light = "ring_01.png";
        model.density = 6;
        model.blend = eng::BlendFunc::additive();
        model.color = eng::Color3B(0, 200, 255);
        model.lifetime = 0.5f;
        model.timeStep = 0.05f;
        // A fixed seed makes numbers drawn from the drand48 family repeat from run to run; the
        // tests still check ranges, not exact values.
        srand48(77);
    }
    // The scene and its children count as live objects, so the director ends and the pool drains
    // before the base class compares the counts.
    void TearDown() override {
        d.end();
        eng::AutoreleasePool::instance().drain();
        AnimationFixture::TearDown();
    }
    // The model is read from the fixture, so a test changes its fields before calling this. EXPECT
    // is used because the ASSERT macros cannot appear in a function that returns a value.
    BeamEffect* beam(float length, const eng::Color3B* color = nullptr) {
        BeamEffect* effect = BeamEffect::create();
        EXPECT_TRUE(effect->init(&model, length, color));
        return effect;
    }
    void run(BeamEffect* effect, float seconds, float step = 0.01f) {
        // The small allowance absorbs rounding in the summed t. Ten steps of 0.01 may add up to
        // slightly less than 0.1, and without it an eleventh update would run.
        for (float t = 0; t + 1e-4f < seconds; t += step) effect->update(step);
    }

    eng::Director& d = eng::Director::instance();
    eng::NullRenderer renderer;
    eng::Scene* scene = nullptr;
    BeamModel model;
};

TEST_F(BeamEffectTest, SpritesStandAlongTheBeamInOneBatch) {
    const eng::Color3B red(255, 0, 0);
    BeamEffect* effect = beam(200, &red);
    const auto& sprites = effect->sprites();
    // The bounds follow from gaps of 6 or 7 over a length of 200. With gaps of 7 the sprites stand
    // at 0 to 196, which makes 29, more than 200 / 7 = 28; with gaps of 6 they stand at 0 to 198,
    // which makes 34 = 200 / 6 + 1.
    ASSERT_GT(sprites.size(), 200u / 7);
    ASSERT_LE(sprites.size(), 200u / 6 + 1);
    float last = -1;
    for (size_t i = 0; i < sprites.size(); ++i) {
        eng::Sprite* s = sprites[i];
        EXPECT_FLOAT_EQ(0, s->position().x);
        if (i == 0) {
            EXPECT_FLOAT_EQ(0, s->position().y);
        } else {
            EXPECT_TRUE(s->position().y - last == 6 || s->position().y - last == 7) << i;
        }
        EXPECT_LT(s->position().y, 200);
        last = s->position().y;
        EXPECT_GE(s->scale(), 0.6f);
        EXPECT_LE(s->scale(), 1.3f);
        EXPECT_EQ(red, s->color()) << "the weapon's colour wins";
        EXPECT_EQ(eng::BlendFunc::additive(), s->blendFunc());
        EXPECT_TRUE(s->isFrameDisplayed(eng::SpriteFrameCache::instance().get("ring_01.png")));
    }
    ASSERT_EQ(1u, effect->childCount());
    auto* batch = dynamic_cast<eng::SpriteBatch*>(effect->children()[0]);
    ASSERT_NE(nullptr, batch);
    EXPECT_EQ(sprites.size(), batch->childCount());
    EXPECT_EQ(eng::BlendFunc::additive(), batch->blendFunc());

    // Without a colour the model's; without a sheet the light is an image.
    model.sheetFile.clear();
    model.light = "img/Bullet/shield_light.png";
    BeamEffect* plain = beam(20);
    ASSERT_FALSE(plain->sprites().empty());
    EXPECT_EQ(model.color, plain->sprites()[0]->color());
    EXPECT_EQ(eng::TextureCache::instance().get("img/Bullet/shield_light.png"), plain->sprites()[0]->texture());

    eng::LogCapture log;
    EXPECT_FALSE(plain->init(&model, 20, nullptr)) << "made once";
    EXPECT_TRUE(log.containsSubstring("function:init"));
}

TEST_F(BeamEffectTest, RunsFromTheStageUntilItsLifetimeAndTellsItsObserversOnce) {
    // A beam of length 0 has no sprites, yet it still runs and ends, so the end depends on the
    // lifetime and not on the sprites.
    BeamEffect* effect = beam(0);
    EXPECT_EQ(0u, effect->spriteCount());
    EXPECT_FALSE(effect->isRunning()) << "not before it is on stage";
    auto* watcher = new Watcher();
    effect->addObserver(watcher, eng::Callback<BeamEffect*>(watcher, &Watcher::ended));
    // Registered a second time on purpose: the single entry found later shows that the repeat
    // brings no second call.
    effect->addObserver(watcher, eng::Callback<BeamEffect*>(watcher, &Watcher::ended));
    scene->addChild(effect);
    EXPECT_TRUE(effect->isRunning());
    // With a lifetime of 0.5 s the beam is checked on both sides of the limit, at 0.49 s and at
    // 0.51 s; the further second below must not report the end again.
    run(effect, 0.49f);
    EXPECT_TRUE(effect->isRunning());
    run(effect, 0.02f);
    EXPECT_FALSE(effect->isRunning());
    ASSERT_EQ(1u, watcher->ends.size());
    EXPECT_EQ(effect, watcher->ends[0]);
    run(effect, 1);
    EXPECT_EQ(1u, watcher->ends.size());
    effect->removeFromParent();
    // Drops the reference held since new; the watcher would otherwise show up as left alive in
    // TearDown.
    watcher->release();
}

TEST_F(BeamEffectTest, LaterSpritesFadeLaterAndEverySpriteShrinksSpinsAndFadesToItsEnd) {
    // The four runs below add up to 1.81 s, so a lifetime of 2 keeps the beam from ending before
    // the sprites are checked.
    model.lifetime = 2;
    BeamEffect* effect = beam(60);
    ASSERT_GE(effect->spriteCount(), 5u);
    scene->addChild(effect);
    eng::Sprite* first = effect->sprites()[0];
    eng::Sprite* fifth = effect->sprites()[4];
    run(effect, 0.1f);
    EXPECT_EQ(0, first->opacity()) << "the first fades within 0.1 s";
    EXPECT_FLOAT_EQ(0, first->scale());
    // Sprites start to fade one timeStep apart, so index 4 starts at 4 * 0.05 = 0.2 s. The checks
    // fall just outside its fade, at 0.19 s and 0.31 s.
    run(effect, 0.09f);
    EXPECT_GT(fifth->opacity(), 0) << "the fifth fades over 0.2 to 0.3 s";
    EXPECT_GT(fifth->scale(), 0);
    run(effect, 0.12f);
    EXPECT_EQ(0, fifth->opacity());
    run(effect, 1.5f);
    for (eng::Sprite* s : effect->sprites()) {
        EXPECT_EQ(0, s->opacity());
        EXPECT_FLOAT_EQ(0, s->scale()) << "never below nothing";
        EXPECT_GE(s->rotation(), 1);
        EXPECT_LE(s->rotation(), 1001) << "never beyond its turn";
        EXPECT_EQ(s->rotation(), static_cast<float>(static_cast<int>(s->rotation()))) << "it stops on its whole target";
    }

    // A reset starts the same sprites over, which is why the pointer taken before it can still be
    // used: full opacity, no rotation and a scale back in the starting range.
    effect->reset();
    EXPECT_TRUE(effect->isRunning());
    EXPECT_EQ(255, first->opacity());
    EXPECT_FLOAT_EQ(0, first->rotation());
    EXPECT_GE(first->scale(), 0.6f);
    effect->removeFromParent();
}

TEST_F(BeamEffectTest, SpacingThatGoesBackwardsIsTakenAsNone) {
    eng::LogCapture log;
    // A negative spacing is logged but does not make init fail, and the beam still gets sprites; a
    // null model, by contrast, makes init return false.
    model.density = -3;
    BeamEffect* effect = beam(30);
    EXPECT_TRUE(log.containsSubstring("Beam Density"));
    EXPECT_GT(effect->spriteCount(), 0u);
    EXPECT_FALSE(BeamEffect::create()->init(nullptr, 10, nullptr));
}

} // namespace
