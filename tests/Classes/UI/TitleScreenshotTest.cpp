// The opening, the title and the loading scene drawn for real, offscreen, with the
// repository's pictures. A few places of each frame are checked; with VM_SCREENSHOT_DIR
// set the frames are also written there as PNG files, to be looked at.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "TitleFixture.h"
#include "UI/InitGameAnimationLayer.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/sprite/Sprite.h"

namespace {

class TitleScreenshotTest : public titletest::TitleTest {
protected:
    static constexpr int kWidth = 640, kHeight = 1136;

    static void SetUpTestSuite() {
        context() = eng::GlContext::createOffscreen(kWidth, kHeight);
        if (context()) renderer() = eng::GlRenderer::create();
    }
    static void TearDownTestSuite() {
        renderer().reset();
        context().reset();
    }
    static std::unique_ptr<eng::GlContext>& context() {
        static std::unique_ptr<eng::GlContext> c;
        return c;
    }
    static std::unique_ptr<eng::GlRenderer>& renderer() {
        static std::unique_ptr<eng::GlRenderer> r;
        return r;
    }

    void SetUp() override {
        TitleTest::SetUp();
        if (!renderer()) GTEST_SKIP() << "no OpenGL ES 2.0 context: " << eng::GlContext::lastError();
        d.setRenderer(renderer().get());
    }
    void TearDown() override {
        d.setRenderer(nullptr);
        TitleTest::TearDown();
    }

    eng::Image frame(const char* name) {
        eng::Image img;
        EXPECT_TRUE(renderer()->readPixels(img.rgba, img.width, img.height));
        if (const char* dir = std::getenv("VM_SCREENSHOT_DIR")) {
            EXPECT_TRUE(eng::writePng(std::string(dir) + "/" + name + ".png", img));
        }
        return img;
    }
    // The colour at a design point (y up).
    static std::array<int, 3> at(const eng::Image& img, float x, float y) {
        uint8_t p[4];
        img.pixel(static_cast<int>(x), img.height - 1 - static_cast<int>(y), p);
        return {p[0], p[1], p[2]};
    }
    static int brightest(const std::array<int, 3>& c) { return std::max(c[0], std::max(c[1], c[2])); }
};

TEST_F(TitleScreenshotTest, TheOpeningShowsTheStudioLogoOnALightBackdrop) {
    d.runWithScene(InitGameAnimationLayer::scene());
    frames(40);
    const eng::Image img = frame("opening");
    ASSERT_EQ(img.width, kWidth);
    EXPECT_EQ(at(img, 40, 600), (std::array<int, 3>{235, 235, 235})) << "the backdrop";
    // The logo's letters and the maker's logo in the corner stand out from it.
    bool logo = false;
    for (float x = 180; x < 460 && !logo; x += 2) logo = at(img, x, kHeight * 0.7f) != at(img, 40, 600);
    EXPECT_TRUE(logo) << "the studio logo";
    bool maker = false;
    for (float x = 420; x < 640 && !maker; x += 2) maker = at(img, x, 120) != at(img, 40, 600);
    EXPECT_TRUE(maker) << "the maker's logo";
}

TEST_F(TitleScreenshotTest, TheTitleShowsItsLogoInvitationAndOptionsOverSpace) {
    showTitle();
    frames(45);
    const eng::Image img = frame("title");
    EXPECT_LT(brightest(at(img, 20, kHeight - 20)), 60) << "space is dark at the top";
    EXPECT_GT(brightest(at(img, 320, kHeight * 0.715f)), 100) << "the planet behind the logo";
    EXPECT_GT(brightest(at(img, 640 - 65, 65 + 20)), 150) << "the options button's gear";
    bool invitation = false;
    for (float x = 200; x < 440 && !invitation; x += 2) invitation = brightest(at(img, x, kHeight * 0.3f)) > 100;
    EXPECT_TRUE(invitation) << "the enter-station text";
}

TEST_F(TitleScreenshotTest, TheLoadingSceneShowsItsBarFillingUnderTheLogo) {
    MainLoading* loading = MainLoading::scene(kLoadHome, 1);
    ASSERT_NE(loading, nullptr);
    d.runWithScene(loading);
    frames(31);   // ten ticks: half the bar
    ASSERT_EQ(loading->percent(), 50);
    const eng::Image img = frame("loading");
    const float barY = kHeight * 0.715f - 300;
    const eng::Node* bar = loading->cells()[0]->parent();
    const float left = bar->position().x - bar->contentSize().width / 2;
    const float right = bar->position().x + bar->contentSize().width / 2;
    EXPECT_GT(brightest(at(img, left + 20, barY)), 150) << "a lit cell";
    EXPECT_LT(brightest(at(img, right - 20, barY)), 100) << "an unlit one";
    EXPECT_GT(brightest(at(img, 320, kHeight * 0.715f)), 100) << "the logo";
    const auto top = at(img, 10, kHeight - 2), bottom = at(img, 10, 2);
    EXPECT_GT(top[2], bottom[2] + 40) << "the backdrop darkens downwards";
}

} // namespace
