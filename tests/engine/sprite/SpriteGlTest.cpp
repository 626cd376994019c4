// Sprites on real pixels: frames stored turned in an atlas look upright, flips mirror,
// the missing-image placeholder shows its checker, and sprites of one texture are drawn
// in one call.

#include <gtest/gtest.h>

#include "engine/render/GlTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"

using namespace eng;
using engtest::Rgba;

namespace {

// A 12x6 picture: red | green over blue | white. y counts down from the top.
Color4B picture(int x, int y) {
    if (y < 3) return x < 6 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    return x < 6 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255);
}

// The picture upright at (0,0), and turned clockwise (6 wide, 12 tall) at (16,0).
Texture* atlas() {
    Texture* t = engtest::makeTexture("atlas", 32, 16, [](int x, int y) {
        if (x < 12 && y < 6) return picture(x, y);
        if (x >= 16 && x < 22 && y < 12) return picture(y, 5 - (x - 16));
        return Color4B(0, 0, 0, 0);
    });
    t->setAntiAlias(false);
    return t;
}

class SpriteGlTest : public engtest::GlFixture {};

TEST_F(SpriteGlTest, AFrameStoredTurnedLooksLikeTheUprightOne) {
    Retained<Texture> tex = atlas();
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated ? "rotated" : "upright");
        Scene* scene = Scene::create();
        SpriteFrame* f = SpriteFrame::create(tex.get(), rotated ? Rect(16, 0, 12, 6) : Rect(0, 0, 12, 6), rotated);
        Sprite* s = Sprite::createWithSpriteFrame(f);
        s->setAnchorPoint(Vec2());
        s->setScale(4);               // 48x24 points from the origin
        scene->addChild(s);
        Image img = drawFrame(scene);
        EXPECT_RGBA_NEAR(designPixel(img, 4, 20), (Rgba{255, 0, 0, 255}), 0);     // top left
        EXPECT_RGBA_NEAR(designPixel(img, 44, 20), (Rgba{0, 255, 0, 255}), 0);    // top right
        EXPECT_RGBA_NEAR(designPixel(img, 4, 4), (Rgba{0, 0, 255, 255}), 0);      // bottom left
        EXPECT_RGBA_NEAR(designPixel(img, 44, 4), (Rgba{255, 255, 255, 255}), 0); // bottom right
        EXPECT_RGBA_NEAR(designPixel(img, 50, 4), (Rgba{0, 0, 0, 255}), 0);       // past its right edge
        EXPECT_RGBA_NEAR(designPixel(img, 4, 26), (Rgba{0, 0, 0, 255}), 0);       // above it
    }
}

TEST_F(SpriteGlTest, FlipsMirrorThePicture) {
    Texture* tex = atlas();
    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(tex, Rect(0, 0, 12, 6));
    s->setAnchorPoint(Vec2());
    s->setScale(4);
    s->setFlipX(true);
    s->setFlipY(true);
    scene->addChild(s);
    Image img = drawFrame(scene);
    EXPECT_RGBA_NEAR(designPixel(img, 4, 20), (Rgba{255, 255, 255, 255}), 0);
    EXPECT_RGBA_NEAR(designPixel(img, 44, 4), (Rgba{255, 0, 0, 255}), 0);
}

TEST_F(SpriteGlTest, AMissingImageShowsAMagentaAndBlackChecker) {
    Scene* scene = Scene::create();
    Sprite* s = Sprite::create("no/such/image.png");
    s->setAnchorPoint(Vec2());
    scene->addChild(s);   // 32x32 pixels from the bottom-left corner, top row first in the image
    Image img = drawFrame(scene);
    const int n = TextureCache::kPlaceholderSize, cell = TextureCache::kPlaceholderCell;
    const int top = img.height - n;   // the image's top row in the read-back
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 0, top), (Rgba{255, 0, 255, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, cell, top), (Rgba{0, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, cell, top + cell), (Rgba{255, 0, 255, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, n - 1, top + n - 1), (Rgba{255, 0, 255, 255}), 0);
}

TEST_F(SpriteGlTest, SpritesOfOneTextureAreDrawnInOneCall) {
    Retained<Texture> tex = atlas();
    Retained<Texture> other = engtest::makeTexture("other", 2, 2, [](int, int) { return Color4B(); });
    const int n = 50;
    struct Case { const char* name; bool interleave; unsigned calls; } cases[] = {
        {"one texture", false, 1},
        {"another texture after each", true, 2 * n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        for (int i = 0; i < n; ++i) {
            Sprite* s = Sprite::createWithTexture(tex.get(), Rect(0, 0, 12, 6));
            s->setPosition(static_cast<float>(i * 3), static_cast<float>(i * 2));
            s->setRotation(static_cast<float>(i * 7));
            scene->addChild(s);
            if (c.interleave) scene->addChild(Sprite::createWithTexture(other.get()));
        }
        scene->addChild(Sprite::create());   // empty: no draw call of its own
        drawFrame(scene);
        EXPECT_EQ(gl().lastFrameStats().drawCalls, c.calls);
        EXPECT_EQ(gl().lastFrameStats().quads, c.interleave ? 2u * n : 1u * n);
    }
}

} // namespace
