// The offscreen GL ES 2.0 context: what it offers, how its frames end, and a refusal that
// says why.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"

using namespace eng;

namespace {

TEST(GlContext, OffscreenHasTheRequestedSizeAndEightStencilBits) {
    auto c = GlContext::createOffscreen(64, 48);
    if (!c) GTEST_SKIP() << "no OpenGL ES 2.0 context (" << GlContext::lastError() << ")";
    EXPECT_EQ(c->mode(), GlContext::Mode::Offscreen);
    EXPECT_TRUE(c->drawableSize() == Size(64, 48));
    EXPECT_EQ(c->stencilBits(), 8);
    EXPECT_FALSE(c->rendererName().empty());
    EXPECT_TRUE(c->makeCurrent());
}

// The host reads a headless screenshot once, after the run: the last frame must still be
// there after its swap, frame after frame.
TEST(GlContext, AnOffscreenFrameStaysReadableAfterTheSwap) {
    auto c = GlContext::createOffscreen(32, 16);
    if (!c) GTEST_SKIP() << "no OpenGL ES 2.0 context (" << GlContext::lastError() << ")";
    auto r = GlRenderer::create();
    ASSERT_TRUE(r);
    auto& d = Director::instance();
    d.attachView(Size(32, 16));
    d.setDesignResolution(Size(32, 16), ResolutionPolicy::ShowAll);   // no bars, whatever ran before
    const Color4F colours[] = {Color4F(1, 0, 0, 1), Color4F(0, 1, 0, 1), Color4F(0, 0, 1, 1)};
    for (const Color4F& colour : colours) {
        r->setClearColor(colour);
        r->beginFrame(d.frameSize(), d.viewportPixels());
        r->endFrame();
        c->swapBuffers();
        c->swapBuffers();   // a second end changes nothing either
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(r->readPixels(rgba, w, h));
        ASSERT_EQ(w, 32);
        ASSERT_EQ(h, 16);
        const uint8_t want[4] = {static_cast<uint8_t>(colour.r * 255), static_cast<uint8_t>(colour.g * 255),
                                 static_cast<uint8_t>(colour.b * 255), 255};
        for (size_t px = 0; px < rgba.size(); px += 4 * 37)
            ASSERT_TRUE(std::equal(want, want + 4, rgba.begin() + static_cast<long>(px))) << "pixel " << px / 4;
    }
    d.end();
    r.reset();
}

TEST(GlContext, ANonPositiveSizeIsRefusedWithAReason) {
    LogCapture logs;
    EXPECT_EQ(GlContext::createOffscreen(0, 48), nullptr);
    EXPECT_EQ(GlContext::lastError(), "size 0x48 is not positive");
    EXPECT_TRUE(logs.contains("GlContext: size 0x48 is not positive"));
}

} // namespace
