// The opening, the title and the loading scene drawn for real, offscreen, with the
// repository's pictures. A few places of each frame are checked; the frames are kept as
// PNG files (in $VM_SCREENSHOT_DIR, else ./screenshots) to be looked at.
#include <gtest/gtest.h>

#include "TitleFixture.h"
#include "UI/InitGameAnimationLayer.h"
#include "engine/render/GlTestSupport.h"
#include "engine/sprite/Sprite.h"

namespace {

using engtest::Rgb;

class TitleScreenshotTest : public engtest::ScreenshotTest<titletest::TitleTest, 640, 1136> {};

TEST_F(TitleScreenshotTest, TheOpeningShowsTheStudioLogoOnALightBackdrop) {
    d.runWithScene(InitGameAnimationLayer::scene());
    frames(40);
    const eng::Image img = shoot("opening");
    ASSERT_EQ(img.width, kWidth);
    EXPECT_EQ(at(img, 40, 600), (Rgb{235, 235, 235})) << "the backdrop";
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
    const eng::Image img = shoot("title");
    EXPECT_LT(at(img, 20, kHeight - 20).brightest(), 60) << "space is dark at the top";
    EXPECT_GT(at(img, 320, kHeight * 0.715f).brightest(), 100) << "the planet behind the logo";
    EXPECT_GT(at(img, 640 - 65, 65 + 20).brightest(), 150) << "the options button's gear";
    bool invitation = false;
    for (float x = 200; x < 440 && !invitation; x += 2) invitation = at(img, x, kHeight * 0.3f).brightest() > 100;
    EXPECT_TRUE(invitation) << "the enter-station text";
}

TEST_F(TitleScreenshotTest, TheLoadingSceneShowsItsBarFillingUnderTheLogo) {
    MainLoading* loading = MainLoading::scene(kLoadHome, 1);
    ASSERT_NE(loading, nullptr);
    d.runWithScene(loading);
    frames(31);   // ten ticks: half the bar
    ASSERT_EQ(loading->percent(), 50);
    const eng::Image img = shoot("loading");
    const float barY = kHeight * 0.715f - 300;
    const eng::Node* bar = loading->cells()[0]->parent();
    const float left = bar->position().x - bar->contentSize().width / 2;
    const float right = bar->position().x + bar->contentSize().width / 2;
    EXPECT_GT(at(img, left + 20, barY).brightest(), 150) << "a lit cell";
    EXPECT_LT(at(img, right - 20, barY).brightest(), 100) << "an unlit one";
    EXPECT_GT(at(img, 320, kHeight * 0.715f).brightest(), 100) << "the logo";
    const auto top = at(img, 10, kHeight - 2), bottom = at(img, 10, 2);
    EXPECT_GT(top.b, bottom.b + 40) << "the backdrop darkens downwards";
}

} // namespace
