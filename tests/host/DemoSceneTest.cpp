// The demo the host shows until the game exists: what it draws (pictures, text, a radar
// clipped to its disc) and how it answers the phone's input.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/draw/ClippingNode.h"
#include "engine/input/InputEvent.h"
#include "engine/label/Label.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "host/DemoScene.h"
#include "host/DesktopHostBridge.h"

using eng::Director;
using eng::InputEvent;
using eng::Size;
using eng::Vec2;
using host::DemoScene;

namespace {

constexpr float kFrame = 1.0f / 30;

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = Director::instance();
        d.attachView(Size(360, 640));   // half the design size: two design points a pixel
        d.setDesignResolution(Size(720, 1280), eng::ResolutionPolicy::ShowAll);
    }
    void TearDown() override {
        Director::instance().end();
        eng::HostBridge::install(nullptr);
        eng::InputQueue::instance().clear();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }
    static DemoScene* start() {
        DemoScene* scene = DemoScene::create(0);
        Director::instance().runWithScene(scene);
        Director::instance().mainLoop(kFrame);   // on stage: its input layer listens from here
        return scene;
    }
    static void post(InputEvent::Kind kind, Vec2 at = Vec2()) {
        InputEvent e;
        e.kind = kind;
        e.point = at;
        eng::InputQueue::instance().post(e);
    }
};

struct Px {
    int r, g, b;
    int sum() const { return r + g + b; }
    bool green() const { return g > r + 40 && g > b + 20; }
};

// The pixel showing design point (x, y), at half scale, y up.
Px designPixel(const eng::Image& img, float x, float y) {
    uint8_t p[4];
    img.pixel(static_cast<int>(x / 2), img.height - 1 - static_cast<int>(y / 2), p);
    return Px{p[0], p[1], p[2]};
}

TEST_F(DemoSceneTest, DrawsPicturesTextAndARadarClippedToItsDisc) {
    auto context = eng::GlContext::createOffscreen(360, 640);
    if (!context) GTEST_SKIP() << "no OpenGL ES 2.0 context (" << eng::GlContext::lastError() << ")";
    auto gl = eng::GlRenderer::create();
    ASSERT_TRUE(gl);
    Director::instance().setRenderer(gl.get());

    DemoScene* scene = start();
    Director::instance().mainLoop(kFrame);
    eng::Image img;
    ASSERT_TRUE(gl->readPixels(img.rgba, img.width, img.height));
    ASSERT_EQ(img.width, 360);

    // Inside the radar the grid lines and the beam show; just outside its disc, where the
    // grid and the beam reach as well, nothing green gets through.
    Vec2 radar = scene->radar()->position();
    int inside = 0, outside = 0;
    for (int a = 0; a < 360; a += 3) {
        float c = std::cos(eng::degToRad(static_cast<float>(a))), s = std::sin(eng::degToRad(static_cast<float>(a)));
        for (float r = 0; r < 100; r += 4)
            if (designPixel(img, radar.x + c * r, radar.y + s * r).green()) ++inside;
        for (float r = 120; r < 140; r += 4)
            if (designPixel(img, radar.x + c * r, radar.y + s * r).green()) ++outside;
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    // The title: light letters on the dark sky, not a block of either.
    Vec2 t = scene->title()->position();
    Size ts = scene->title()->contentSize();
    int light = 0, dark = 0;
    for (float y = t.y - ts.height / 2; y < t.y + ts.height / 2; y += 2)
        for (float x = t.x - ts.width / 2; x < t.x + ts.width / 2; x += 2)
            (designPixel(img, x, y).sum() > 450 ? light : dark) += 1;
    EXPECT_GT(light, 100);
    EXPECT_GT(dark, light);

    // The planet and the ship are pictures, far brighter than the sky around them.
    EXPECT_GT(designPixel(img, 360, 1280 * 0.55f).sum(), 200);
    Vec2 ship = scene->ship()->position();
    EXPECT_GT(designPixel(img, ship.x, ship.y).sum(), 400);
    EXPECT_LT(designPixel(img, 20, 1000).sum(), 200) << "the sky is dark";

    Director::instance().end();
    eng::TextureCache::instance().removeAll();
    eng::AutoreleasePool::instance().drain();
    gl.reset();
}

TEST_F(DemoSceneTest, TheFingerSteersTheShipAndTiltLeansTheStars) {
    eng::NullRenderer null;
    Director::instance().setRenderer(&null);
    DemoScene* scene = start();

    post(InputEvent::Kind::TouchBegan, Vec2(500, 900));
    post(InputEvent::Kind::TouchEnded, Vec2(500, 900));
    Vec2 from = scene->ship()->position();
    for (int i = 0; i < 30; ++i) Director::instance().mainLoop(kFrame);
    EXPECT_NEAR(scene->ship()->position().x, 500, 0.01f);
    EXPECT_NEAR(scene->ship()->position().y, 900, 0.01f);
    // Up and to the right: the nose turns clockwise from straight up.
    float expected = eng::radToDeg(std::atan2(500 - from.x, 900 - from.y));
    EXPECT_NEAR(scene->ship()->rotation(), expected, 0.01f);
    EXPECT_GT(expected, 0);

    InputEvent tilt;
    tilt.kind = InputEvent::Kind::Tilt;
    tilt.tiltX = 0.5f;
    tilt.tiltY = -0.25f;
    eng::InputQueue::instance().post(tilt);
    Director::instance().mainLoop(kFrame);
    EXPECT_NEAR(scene->starfield()->position().x, -20, 0.01f);
    EXPECT_NEAR(scene->starfield()->position().y, 10, 0.01f);
}

TEST_F(DemoSceneTest, TheBackKeyAsksTheHostToQuit) {
    host::DesktopHostBridge bridge;
    eng::HostBridge::install(&bridge);
    start();
    EXPECT_FALSE(bridge.quitRequested());
    post(InputEvent::Kind::BackKey);
    Director::instance().mainLoop(kFrame);
    EXPECT_TRUE(bridge.quitRequested());
    Director::instance().end();
    eng::HostBridge::install(nullptr);
}

} // namespace
