// Sprite batches: only sprites of the batch's texture join, and the whole subtree is one
// draw call that looks exactly like the sprites drawn on their own.

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatch.h"

using namespace eng;

namespace {

// A rejected child is reported only through the log and an unchanged child count, so both are
// checked. The two textures have different names because the message quotes them.
TEST(SpriteBatchRules, OnlySpritesOfTheBatchTextureJoin) {
    Retained<Texture> mine = Texture::create(nullptr, 4, 4, "mine.png");
    Retained<Texture> theirs = Texture::create(nullptr, 4, 4, "theirs.png");
    // The batch is not retained here, so it may be used only until the pool is drained at the end
    // of the test.
    SpriteBatch* batch = SpriteBatch::createWithTexture(mine.get(), 10);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->capacity(), 10u);

    LogCapture logs;
    batch->addChild(Sprite::createWithTexture(theirs.get()));
    EXPECT_TRUE(logs.contains("SpriteBatch: a sprite showing \"theirs.png\" was rejected; the batch draws \"mine.png\""));
    batch->addChild(Node::create());
    EXPECT_TRUE(logs.contains("SpriteBatch: only sprites can be added; the child was rejected"));
    EXPECT_EQ(batch->childCount(), 0u);

    // 3 is the z order and 7 the tag; the lookup by tag below depends on this order.
    batch->addChild(Sprite::createWithTexture(mine.get()), 3, 7);
    ASSERT_EQ(batch->childCount(), 1u);
    EXPECT_EQ(batch->getChildByTag(7)->zOrder(), 3);

    EXPECT_EQ(SpriteBatch::createWithTexture(nullptr), nullptr);
    AutoreleasePool::instance().drain();
}

// Both scenes are filled by the same populate(), so batching is the only intended difference
// between the two pictures.
class SpriteBatchTest : public engtest::GlFixture {
protected:
    // Sprites at various places, tints and z orders, some with sprite children, under `root`.
    void populate(Node* root, Texture* tex) {
        for (int i = 0; i < 12; ++i) {
            Sprite* s = Sprite::createWithTexture(tex);
            // Four columns 45 apart and rows 60 apart: sprite 5 is in column 1, row 1, at (65,
            // 90).
            s->setPosition(20.0f + (i % 4) * 45.0f, 30.0f + (i / 4) * 60.0f);
            s->setRotation(i * 20.0f);
            s->setScale(1.0f + (i % 3) * 0.5f);
            // i stops at 11, so i * 20 reaches 220 and the opacity falls to 145; both fit in a
            // byte. From i = 13 the green value would wrap.
            s->setColor(Color3B(255, static_cast<uint8_t>(i * 20), 255));
            s->setOpacity(static_cast<uint8_t>(255 - i * 10));
            // True for 0, 3, 6 and 9. Their children have z -1 and 1, so one is drawn before the
            // parent and one after it.
            if (i % 3 == 0) {
                Sprite* under = Sprite::createWithTexture(tex);
                under->setPosition(8, 8);
                under->setColor(Color3B(0, 255, 0));
                s->addChild(under, -1);
                Sprite* over = Sprite::createWithTexture(tex);
                over->setPosition(24, 24);
                over->setColor(Color3B(0, 0, 255));
                s->addChild(over, 1);
            }
            // Sprite 5 has no children, so hiding it removes exactly one quad.
            if (i == 5) s->setVisible(false);
            // Odd sprites get a negative z, so the drawing order is 11, 9, ... 1, 0, 2, ... 10 and
            // differs from the order of adding.
            root->addChild(s, i % 2 ? -i : i);
        }
    }
    Texture* texture() {
        return engtest::makeTexture("disc", 16, 16, [](int x, int y) {
            int dx = x - 8, dy = y - 8;
            // Opaque inside radius 6, half transparent up to radius 8 and clear beyond. The soft
            // edge makes a wrong blending order visible where sprites overlap.
            uint8_t a = dx * dx + dy * dy < 36 ? 255 : (dx * dx + dy * dy < 64 ? 128 : 0);
            return Color4B(static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128, a);
        });
    }
};

TEST_F(SpriteBatchTest, TheSubtreeIsOneDrawCallThatLooksTheSameAsSpritesOnTheirOwn) {
    Retained<Texture> tex = texture();

    Scene* plain = Scene::create();
    populate(plain, tex.get());
    // Another texture between the sprites, so the unbatched scene needs several calls.
    Retained<Texture> other = engtest::makeTexture("dot", 1, 1, [](int, int) { return Color4B(255, 255, 255, 0); });
    for (int z = -12; z <= 12; z += 2) plain->addChild(Sprite::createWithTexture(other.get()), z);
    Image expected = drawFrame(plain);
    EXPECT_GT(gl().lastFrameStats().drawCalls, 1u);

    Scene* batched = Scene::create();
    // The capacity of 4 is below the 19 quads needed, so the batch also has to cope with more
    // sprites than it was created for.
    SpriteBatch* batch = SpriteBatch::createWithTexture(tex.get(), 4);
    populate(batch, tex.get());
    batched->addChild(batch);
    Image actual = drawFrame(batched);
    EXPECT_EQ(gl().lastFrameStats().drawCalls, 1u);
    EXPECT_EQ(gl().lastFrameStats().quads, 11u + 4 * 2);   // one hidden, four with two children

    int worst = 0;
    // A tolerance of 0: every pixel has to match exactly.
    EXPECT_EQ(engtest::countDifferent(expected, actual, 0, &worst), 0u) << "worst channel difference " << worst;
}

} // namespace
