// What a sprite submits: geometry from its frame (trim, rotation, flips), its displayed
// colour, and how it is made from files, textures and named frames. Headless.

#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

using namespace eng;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = Director::instance();
        d.attachView(Size(100, 100));
        d.setDesignResolution(Size(100, 100), ResolutionPolicy::ShowAll);
        d.setRenderer(&renderer_);
        atlas_ = Texture::create(nullptr, 32, 16, "atlas");
    }
    void TearDown() override {
        SpriteFrameCache::instance().removeAll();
        Director::instance().end();
    }
    // One frame of a scene holding `node`; the quads the renderer was given.
    unsigned quadsDrawn(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        auto& d = Director::instance();
        if (d.runningScene()) d.replaceScene(scene);
        else d.runWithScene(scene);
        d.mainLoop(1.0f / 30);
        return renderer_.lastFrameStats().quads;
    }

    NullRenderer renderer_;
    Retained<Texture> atlas_;
};

struct UV {
    float u, v;
};
void expectUV(const Vertex& v, UV e, const char* corner) {
    EXPECT_FLOAT_EQ(v.u, e.u) << corner;
    EXPECT_FLOAT_EQ(v.v, e.v) << corner;
}

TEST_F(SpriteTest, TextureCoordinatesFollowRectRotationAndFlips) {
    // The atlas is 32x16. Upright rect (8,4) 8x4; the same picture stored turned clockwise
    // covers 4x8 pixels at (16,0).
    const float L = 8 / 32.f, R = 16 / 32.f, T = 4 / 16.f, B = 8 / 16.f;
    const float rl = 16 / 32.f, rr = 20 / 32.f, rt = 0.f, rb = 8 / 16.f;
    struct Case {
        const char* name;
        Rect rect;
        bool rotated, flipX, flipY;
        UV bl, br, tl, tr;
    } cases[] = {
        {"upright", Rect(8, 4, 8, 4), false, false, false, {L, B}, {R, B}, {L, T}, {R, T}},
        {"flip x", Rect(8, 4, 8, 4), false, true, false, {R, B}, {L, B}, {R, T}, {L, T}},
        {"flip y", Rect(8, 4, 8, 4), false, false, true, {L, T}, {R, T}, {L, B}, {R, B}},
        // The upright top-left corner is the stored top-right one, and so on round.
        {"rotated", Rect(16, 0, 8, 4), true, false, false, {rl, rt}, {rl, rb}, {rr, rt}, {rr, rb}},
        {"rotated, flip x", Rect(16, 0, 8, 4), true, true, false, {rl, rb}, {rl, rt}, {rr, rb}, {rr, rt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* s = Sprite::createWithTexture(atlas_.get(), c.rect, c.rotated);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        EXPECT_TRUE(s->contentSize() == Size(8, 4));   // upright either way
        Quad q = s->worldQuad(Affine());
        expectUV(q.bl, c.bl, "bl");
        expectUV(q.br, c.br, "br");
        expectUV(q.tl, c.tl, "tl");
        expectUV(q.tr, c.tr, "tr");
        EXPECT_EQ(q.bl.pos, Vec2(0, 0));
        EXPECT_EQ(q.tr.pos, Vec2(8, 4));
    }
}

TEST_F(SpriteTest, ATrimmedFrameKeepsTheUntrimmedSizeAndSitsAtItsOffset) {
    // 10x6 picture trimmed out of a 16x12 one, its centre 1 right and 1 down of the centre.
    SpriteFrame* f = SpriteFrame::create(atlas_.get(), Rect(2, 3, 10, 6), false, Vec2(1, -1), Size(16, 12));
    Sprite* s = Sprite::createWithSpriteFrame(f);
    EXPECT_TRUE(s->contentSize() == Size(16, 12));
    Quad q = s->worldQuad(Affine());
    EXPECT_EQ(q.bl.pos, Vec2(4, 2));
    EXPECT_EQ(q.tr.pos, Vec2(14, 8));
    // Flipped, the picture mirrors inside the content box, offset and all.
    s->setFlipX(true);
    q = s->worldQuad(Affine());
    EXPECT_EQ(q.bl.pos, Vec2(2, 2));
    EXPECT_EQ(q.tr.pos, Vec2(12, 8));
    // The world transform places it: anchor in the middle, at (50, 50), scaled by 2.
    s->setFlipX(false);
    s->setPosition(50, 50);
    s->setScale(2);
    q = s->worldQuad(s->nodeToWorldTransform());
    EXPECT_EQ(q.bl.pos, Vec2(50 - 16 + 8, 50 - 12 + 4));

    SpriteFrame* shown = s->displayFrame();
    EXPECT_TRUE(s->isFrameDisplayed(f));
    EXPECT_TRUE(shown->rect() == f->rect());
    EXPECT_EQ(shown->offset(), f->offset());
    EXPECT_TRUE(shown->originalSize() == f->originalSize());
    EXPECT_FALSE(s->isFrameDisplayed(SpriteFrame::create(atlas_.get(), Rect(0, 0, 10, 6))));
}

TEST_F(SpriteTest, VerticesCarryTheDisplayedColourAndOpacity) {
    Node* parent = Node::create();
    parent->setCascadeOpacity(true);
    parent->setCascadeColor(true);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 255));
    Sprite* s = Sprite::createWithTexture(atlas_.get());
    s->setColor(Color3B(255, 255, 0));
    s->setOpacity(255);
    parent->addChild(s);
    Quad q = s->worldQuad(Affine());
    EXPECT_TRUE(q.bl.color == Color4B(255, 0, 0, 128));
    EXPECT_TRUE(q.tr.color == q.bl.color);
}

TEST_F(SpriteTest, FramesByNameComeFromTheFrameCache) {
    SpriteFrameCache::instance().addFrame(SpriteFrame::create(atlas_.get(), Rect(0, 0, 4, 4)), "dot");
    Sprite* s = Sprite::createWithSpriteFrameName("dot");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture(), atlas_.get());
    EXPECT_TRUE(s->textureRect() == Rect(0, 0, 4, 4));

    LogCapture logs;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope"), nullptr);
    EXPECT_TRUE(logs.contains("Sprite: no sprite frame named \"nope\""));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_TRUE(logs.contains("Sprite: no sprite frame given"));
}

TEST_F(SpriteTest, AFrameKeepsItsTextureAlive) {
    SpriteFrame* f = SpriteFrame::create(Texture::create(nullptr, 8, 8, "frame-only"), Rect(0, 0, 8, 8));
    Retained<Sprite> s = Sprite::createWithSpriteFrame(f);
    AutoreleasePool::instance().drain();   // the texture's and the frame's creators let go
    ASSERT_NE(s->texture(), nullptr);
    EXPECT_EQ(s->texture()->pixelWidth(), 8);
}

TEST_F(SpriteTest, AnEmptySpriteDrawsNothing) {
    EXPECT_EQ(quadsDrawn(Sprite::create()), 0u);
    Sprite* emptied = Sprite::createWithTexture(atlas_.get());
    emptied->setTexture(nullptr);
    EXPECT_TRUE(emptied->contentSize() == Size());
    EXPECT_EQ(quadsDrawn(emptied), 0u);
    EXPECT_EQ(quadsDrawn(Sprite::createWithTexture(atlas_.get())), 1u);
}

} // namespace
