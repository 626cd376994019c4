/*
 * Checks how the director maps a fixed design area onto a surface of another shape under the
 * ShowAll policy. One scale serves both axes, the smaller of the two ratios, and what is left over
 * becomes equal bars on two opposite sides. The same scale and offset give the viewport for
 * drawing and, turned round, the design position of a touch. A table of surface sizes feeds both
 * directions, so they are tested against the same numbers.
 */
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/base/Log.h"

using eng::Director;
using eng::Rect;
using eng::ResolutionPolicy;
using eng::Size;
using eng::Vec2;

namespace {

class DirectorViewTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = d.frameSize(); savedDesign_ = d.winSize(); }
    // The director is process-wide: put back what other tests may rely on.
    void TearDown() override {
        // A width of zero means no size had been set when the test began. The setters refuse such
        // sizes, so a usable default goes in instead.
        d.setFrameSize(saved_.width > 0 ? saved_ : Size(720, 1280));
        d.setDesignResolution(savedDesign_.width > 0 ? savedDesign_ : Size(720, 1280), ResolutionPolicy::ShowAll);
    }
    Director& d = Director::instance();
    Size saved_, savedDesign_;
};

// One surface and the values expected for it: the frame in pixels, the scale in pixels per design
// unit, and the thickness of the bars in pixels. For 480x800 the ratios are 0.667 and 0.625; the
// smaller gives a picture 720 * 0.625 = 450 wide, and (480 - 450) / 2 leaves bars of 15.
struct ShowAllCase {
    Size frame;
    float scale;
    Vec2 offset;
};

// Design 720x1280 on phones of other shapes: the longer side gets the bars.
const ShowAllCase kCases[] = {
    {{720, 1280}, 1.0f, {0, 0}},
    {{1440, 2560}, 2.0f, {0, 0}},
    {{1080, 1920}, 1.5f, {0, 0}},
    {{720, 1600}, 1.0f, {0, 160}},      // taller: bars top and bottom
    {{1200, 1280}, 1.0f, {240, 0}},     // wider: bars left and right
    {{480, 800}, 0.625f, {15, 0}},      // 480/720 > 800/1280: height decides
    {{1280, 720}, 0.5625f, {437.5f, 0}},// landscape surface
    {{360, 1280}, 0.5f, {0, 320}},
};

TEST_F(DirectorViewTest, ShowAllScaleOffsetAndViewport) {
    for (const auto& c : kCases) {
        // Names the surface in a failure message, as the checks are the same for each row.
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        d.attachView(c.frame);
        d.setDesignResolution(Size(720, 1280), ResolutionPolicy::ShowAll);
        EXPECT_TRUE(d.hasView());
        EXPECT_EQ(d.winSize(), Size(720, 1280));
        EXPECT_FLOAT_EQ(d.viewScale(), c.scale);
        EXPECT_FLOAT_EQ(d.viewOffset().x, c.offset.x);
        EXPECT_FLOAT_EQ(d.viewOffset().y, c.offset.y);
        Rect vp = d.viewportPixels();
        EXPECT_FLOAT_EQ(vp.origin.x, c.offset.x);
        EXPECT_FLOAT_EQ(vp.origin.y, c.offset.y);
        EXPECT_FLOAT_EQ(vp.size.width, 720 * c.scale);
        EXPECT_FLOAT_EQ(vp.size.height, 1280 * c.scale);
        // The letterbox is centred: the bars on both sides are equal.
        EXPECT_FLOAT_EQ(c.frame.width - vp.maxX(), vp.minX());
        EXPECT_FLOAT_EQ(c.frame.height - vp.maxY(), vp.minY());
    }
}

TEST_F(DirectorViewTest, FrameToDesignFlipsYAndRemovesTheLetterbox) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        d.attachView(c.frame);
        d.setDesignResolution(Size(720, 1280), ResolutionPolicy::ShowAll);
        // The edges of the picture inside the bars. The expected design points belong to these,
        // not to the corners of the surface.
        float left = c.offset.x, top = c.offset.y;   // pixels, y down
        float right = c.frame.width - c.offset.x, bottom = c.frame.height - c.offset.y;
        struct { Vec2 pixel, design; } points[] = {
            {{left, top}, {0, 1280}},                // top-left of the picture
            {{right, bottom}, {720, 0}},             // bottom-right
            {{left, bottom}, {0, 0}},
            {{c.frame.width / 2, c.frame.height / 2}, {360, 640}},
        };
        for (const auto& p : points) {
            // The bar is taken off, y is turned round and the result is divided by the scale. The
            // centre of 480x800 gives x = (240 - 15) / 0.625 = 360 and y = (800 - 400) / 0.625 =
            // 640.
            Vec2 got = d.frameToDesign(p.pixel);
            EXPECT_NEAR(got.x, p.design.x, 1e-3) << "pixel " << p.pixel.x << "," << p.pixel.y;
            EXPECT_NEAR(got.y, p.design.y, 1e-3) << "pixel " << p.pixel.x << "," << p.pixel.y;
        }
    }
    // A touch on a bar lands outside the design area.
    d.attachView(Size(720, 1600));
    d.setDesignResolution(Size(720, 1280), ResolutionPolicy::ShowAll);
    // Positions are not clamped to the design area: pixel row 5 gives 1600 - 160 - 5 = 1435, and
    // row 1595 gives -155.
    EXPECT_GT(d.frameToDesign(Vec2(10, 5)).y, 1280);
    EXPECT_LT(d.frameToDesign(Vec2(10, 1595)).y, 0);
}

TEST_F(DirectorViewTest, ResizingTheFrameKeepsTheDesign) {
    d.attachView(Size(720, 1280));
    d.setDesignResolution(Size(360, 640), ResolutionPolicy::ShowAll);
    EXPECT_FLOAT_EQ(d.viewScale(), 2);
    d.setFrameSize(Size(1080, 2400));
    EXPECT_EQ(d.winSize(), Size(360, 640));
    // The ratios are now 1080 / 360 = 3 and 2400 / 640 = 3.75. The smaller one wins, and the
    // picture is 640 * 3 = 1920 high.
    EXPECT_FLOAT_EQ(d.viewScale(), 3);
    EXPECT_FLOAT_EQ(d.viewOffset().y, (2400 - 1920) / 2.0f);
}

TEST_F(DirectorViewTest, NonPositiveSizesAreRefusedLoudly) {
    d.attachView(Size(720, 1280));
    d.setDesignResolution(Size(720, 1280), ResolutionPolicy::ShowAll);
    eng::LogCapture capture;
    d.setFrameSize(Size(0, 1280));
    d.setDesignResolution(Size(720, -1), ResolutionPolicy::ShowAll);
    EXPECT_TRUE(capture.containsSubstring("frame size 0x1280 ignored"));
    EXPECT_TRUE(capture.containsSubstring("design resolution 720x-1 ignored"));
    // A refused call leaves the earlier size as it was, and so the scale worked out from it.
    EXPECT_EQ(d.frameSize(), Size(720, 1280));
    EXPECT_EQ(d.winSize(), Size(720, 1280));
    EXPECT_FLOAT_EQ(d.viewScale(), 1);
}

} // namespace
