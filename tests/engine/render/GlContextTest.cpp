// The offscreen GL ES 2.0 context: what it offers, and a refusal that says why.

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/GlContext.h"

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

TEST(GlContext, ANonPositiveSizeIsRefusedWithAReason) {
    LogCapture logs;
    EXPECT_EQ(GlContext::createOffscreen(0, 48), nullptr);
    EXPECT_EQ(GlContext::lastError(), "size 0x48 is not positive");
    EXPECT_TRUE(logs.contains("GlContext: size 0x48 is not positive"));
}

} // namespace
