// A small scene drawn offscreen and compared with a stored image (tolerance 1 per
// channel): sprites turned, scaled, tinted and faded, additive blending, a render
// texture shown through its sprite, a scissor rectangle, and a stencil mask drawn with
// the alpha-test program. ENG_WRITE_REFERENCE=1 rewrites the stored image.

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/render/GlTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

using namespace eng;
using engtest::Rgba;

namespace {

// Draws its children only inside a design rectangle.
class ScissorNode : public Node {
public:
    explicit ScissorNode(Rect r) : rect_(r) {}
    void visit(VisitContext& ctx) override {
        Renderer* r = ctx.renderer;
        bool was = r->scissorEnabled();
        Rect old = r->scissorRect();
        r->setScissor(rect_);
        Node::visit(ctx);
        if (was) r->setScissor(old);
        else r->disableScissor();
    }

private:
    Rect rect_;
};

// Draws its children only where the mask sprite is opaque enough: the mask writes 1 into
// the stencil through the alpha test, without touching colour; the children test for it.
class MaskNode : public Node {
public:
    MaskNode(Sprite* mask, float threshold) : mask_(mask), test_(ShaderProgram::createAlphaTest(threshold)) {
        mask_->setProgram(test_.get());
    }
    void visit(VisitContext& ctx) override {
        Renderer* r = ctx.renderer;
        const Affine parentWorld = ctx.world;
        const StencilState saved = r->stencilState();
        StencilState write;
        write.enabled = true;
        write.func = StencilFunc::Always;
        write.ref = 1;
        write.pass = StencilOp::Replace;
        r->setStencilState(write);
        r->clearStencil();
        r->setColorWriteMask(false);
        ctx.world = parentWorld * nodeToParentTransform();
        mask_->visit(ctx);
        r->setColorWriteMask(true);
        StencilState test = write;
        test.func = StencilFunc::Equal;
        test.pass = StencilOp::Keep;
        r->setStencilState(test);
        ctx.world = parentWorld;
        Node::visit(ctx);
        r->setStencilState(saved);
    }

private:
    Retained<Sprite> mask_;
    Retained<ShaderProgram> test_;
};

// Quadrants: red top left, green top right, blue bottom left, white bottom right.
Texture* pattern() {
    return engtest::makeTexture("pattern", 16, 16, [](int x, int y) {
        if (y < 8) return x < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
        return x < 8 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255);
    });
}

// White; opaque inside radius 6, half transparent out to 8, clear beyond.
Texture* disc() {
    return engtest::makeTexture("disc", 16, 16, [](int x, int y) {
        float dx = x + 0.5f - 8, dy = y + 0.5f - 8, d2 = dx * dx + dy * dy;
        return Color4B(255, 255, 255, d2 < 36 ? 255 : (d2 < 64 ? 128 : 0));
    });
}

// The disc as light for additive drawing: what is transparent is also black, since
// (one, one) adds the colour of every texel whatever its alpha.
Texture* glow() {
    return engtest::makeTexture("glow", 16, 16, [](int x, int y) {
        float dx = x + 0.5f - 8, dy = y + 0.5f - 8, d2 = dx * dx + dy * dy;
        uint8_t v = d2 < 36 ? 255 : (d2 < 64 ? 128 : 0);
        return Color4B(v, v, v, v);
    });
}

Sprite* at(Sprite* s, float x, float y, float scale = 1, float rotation = 0) {
    s->setPosition(x, y);
    s->setScale(scale);
    s->setRotation(rotation);
    return s;
}

class RenderSceneTest : public engtest::GlFixture {};

TEST_F(RenderSceneTest, TheSceneMatchesTheStoredImage) {
    setView(Size(360, 480), Size(160, 240));   // scale 2, bars of 20 pixels left and right
    gl().setClearColor(Color4F(20 / 255.f, 20 / 255.f, 50 / 255.f, 1));
    Retained<Texture> pat = pattern();
    Retained<Texture> dot = disc();
    Retained<Texture> light = glow();

    Scene* scene = Scene::create();
    scene->addChild(at(Sprite::createWithTexture(pat.get()), 40, 200, 2, 30));
    Sprite* faded = at(Sprite::createWithTexture(dot.get()), 100, 200, 2);
    faded->setColor(Color3B(255, 128, 0));
    faded->setOpacity(128);
    scene->addChild(faded);
    Sprite* added = at(Sprite::createWithTexture(light.get()), 112, 192, 2);
    added->setColor(Color3B(0, 128, 255));
    added->setBlendFunc(BlendFunc::additive());
    scene->addChild(added);

    // Drawn before any frame: the disc's alpha cuts the pattern out through
    // (destination alpha, zero); a faded corner is copied in as it is, alpha and all.
    RenderTexture* rt = RenderTexture::create(48, 48);
    ASSERT_NE(rt, nullptr);
    rt->setPosition(40, 130);
    rt->beginWithClear(Color4F(0, 0, 0, 0));
    rt->visitInto(at(Sprite::createWithTexture(dot.get()), 24, 24, 3));
    Sprite* cut = at(Sprite::createWithTexture(pat.get()), 24, 24, 3);
    cut->setBlendFunc(BlendFunc(BlendFactor::DstAlpha, BlendFactor::Zero));
    rt->visitInto(cut);
    Sprite* copied = at(Sprite::createWithTexture(pat.get()), 40, 40, 0.5f);
    copied->setOpacity(128);
    copied->setBlendFunc(BlendFunc::copy());
    rt->visitInto(copied);
    rt->end();
    scene->addChild(rt);

    auto* clip = makeAutoreleased<ScissorNode>(Rect(90, 110, 50, 40));
    clip->addChild(at(Sprite::createWithTexture(pat.get()), 115, 130, 4, 45));
    scene->addChild(clip);

    auto* masked = makeAutoreleased<MaskNode>(at(Sprite::createWithTexture(dot.get()), 0, 0, 3), 0.6f);
    masked->setPosition(40, 50);
    masked->addChild(at(Sprite::createWithTexture(pat.get()), 0, 0, 3));
    scene->addChild(masked);

    Sprite* turned = at(Sprite::createWithTexture(pat.get(), Rect(0, 0, 16, 16), true), 120, 50, 3);
    turned->setFlipX(true);
    scene->addChild(turned);

    Image img = drawFrame(scene);
    ASSERT_EQ(img.width, 360);
    ASSERT_EQ(img.height, 480);

    // What the picture must show, whatever the stored image says.
    const Rgba clear{20, 20, 50, 255};
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 5, 240), (Rgba{0, 0, 0, 255}), 0);      // bars
    EXPECT_RGBA_NEAR(engtest::pixelAt(img, 354, 240), (Rgba{0, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(designPixel(img, 150, 10), clear, 0);
    EXPECT_RGBA_NEAR(designPixel(img, 87, 130), clear, 0);                         // clipped away
    EXPECT_FALSE(engtest::near(designPixel(img, 92, 130), clear, 0));               // inside the clip
    EXPECT_RGBA_NEAR(designPixel(img, 34, 56), (Rgba{255, 0, 0, 255}), 1);         // inside the mask
    EXPECT_RGBA_NEAR(designPixel(img, 60, 50), clear, 0);                          // mask ring: discarded
    EXPECT_RGBA_NEAR(designPixel(img, 92, 206), (Rgba{138, 74, 25, 255}), 1);      // faded tint
    EXPECT_RGBA_NEAR(designPixel(img, 120, 186), (Rgba{20, 148, 255, 255}), 1);    // added
    for (size_t i = 3; i < img.rgba.size(); i += 4) {
        if (img.rgba[i] != 255) {
            ADD_FAILURE() << "pixel " << i / 4 << " is not opaque";
            break;
        }
    }

    const std::string ref = engtest::referencePath("scene.png");
    if (engtest::writingReferences()) {
        ASSERT_TRUE(writePng(ref, img));
        GTEST_SKIP() << "wrote " << ref;
    }
    Image stored;
    std::string error;
    ASSERT_TRUE(loadImage(ref, stored, &error)) << ref << ": " << error << " (ENG_WRITE_REFERENCE=1 writes it)";
    int worst = 0;
    size_t off = engtest::countDifferent(img, stored, 1, &worst);
    if (off != 0) {
        std::string actual = ::testing::TempDir() + "scene-actual-" + std::to_string(::getpid()) + ".png";
        writePng(actual, img);
        ADD_FAILURE() << off << " pixels differ from " << ref << " by more than 1 (worst " << worst
                      << "); this run's image is " << actual;
    }
}

} // namespace
