// Render textures: drawn into outside a frame, shown upright through their sprite, read
// back and saved; harmless (and honest about it) without a GPU.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileSystem.h"

namespace fs = std::filesystem;
using namespace eng;
using engtest::Rgba;

namespace {

// A 2x2 texture is enough for a flat colour, since the tests stretch it: scaled by 20 and 5 it
// covers 40x10, half of the render texture.
Texture* solid(Color4B c) {
    return engtest::makeTexture("solid", 2, 2, [c](int, int) { return c; });
}

class RenderTextureTest : public engtest::GlFixture {
protected:
    // 40x20: red over the top half, blue under it, drawn outside any frame.
    RenderTexture* halves() {
        // The two sprites split the height by position. The top one sits at y 10 and fills 10 to
        // 20, while the bottom one keeps its default position and fills 0 to 10. Both need the
        // zero anchor, or they would be placed by another point and miss these bounds.
        RenderTexture* rt = RenderTexture::create(40, 20);
        Sprite* top = Sprite::createWithTexture(solid(Color4B(255, 0, 0, 255)));
        top->setAnchorPoint(Vec2());
        top->setScale(20, 5);
        top->setPosition(0, 10);
        Sprite* bottom = Sprite::createWithTexture(solid(Color4B(0, 0, 255, 255)));
        bottom->setAnchorPoint(Vec2());
        bottom->setScale(20, 5);
        rt->beginWithClear(Color4F(0, 0, 0, 1));
        rt->visitInto(top);
        rt->visitInto(bottom);
        rt->end();
        return rt;
    }
};

TEST_F(RenderTextureTest, ItsSpriteShowsTheDrawingUpright) {
    RenderTexture* rt = halves();
    EXPECT_TRUE(rt->contentSize() == Size(40, 20));
    EXPECT_TRUE(rt->sprite()->isFlipY());
    Scene* scene = Scene::create();
    // Centred at (100, 100), the 40x20 drawing covers x 80 to 120 and y 90 to 110. So y 105 falls
    // in the red half, y 95 in the blue half, and y 111 just above the top edge, where only the
    // black background shows.
    rt->setPosition(100, 100);   // centred there
    scene->addChild(rt);
    Image img = drawFrame(scene);
    EXPECT_RGBA_NEAR(designPixel(img, 100, 105), (Rgba{255, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(designPixel(img, 100, 95), (Rgba{0, 0, 255, 255}), 0);
    EXPECT_RGBA_NEAR(designPixel(img, 100, 111), (Rgba{0, 0, 0, 255}), 0);
}

TEST_F(RenderTextureTest, ReadBackAndSavedPngShowTheTopRowFirst) {
    RenderTexture* rt = halves();
    Image pixels;
    ASSERT_TRUE(rt->readPixels(pixels));
    ASSERT_EQ(pixels.width, 40);
    ASSERT_EQ(pixels.height, 20);
    // Row 0 is the top of an image, while red was drawn at the higher y. Finding red in row 0 and
    // blue in row 19 therefore proves the rows come back in image order.
    EXPECT_RGBA_NEAR(engtest::pixelAt(pixels, 5, 0), (Rgba{255, 0, 0, 255}), 0);
    EXPECT_RGBA_NEAR(engtest::pixelAt(pixels, 5, 19), (Rgba{0, 0, 255, 255}), 0);

    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("vm-rt-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    FileSystem::instance().setWritableDir(dir.string());
    EXPECT_TRUE(rt->saveToPng("shot.png"));   // relative: into the writable dir
    // The writable directory belongs to a process-wide object, so it is put back before the next
    // ASSERT, which could leave the test early.
    FileSystem::instance().setWritableDir("");
    Image saved;
    ASSERT_TRUE(loadImage((dir / "shot.png").string(), saved));
    // PNG is lossless, so the saved file must match the pixels read back exactly, with no
    // tolerance.
    EXPECT_EQ(engtest::countDifferent(pixels, saved, 0), 0u);
    fs::remove_all(dir);

    LogCapture logs;
    // An absolute path into a directory that does not exist makes the write fail. Only the start
    // of the message is compared, because the reason follows the colon.
    EXPECT_FALSE(rt->saveToPng("/no/such/dir/shot.png"));
    EXPECT_TRUE(logs.containsSubstring("RenderTexture: cannot save /no/such/dir/shot.png: "));
}

TEST(RenderTextureHeadless, KeepsItsSizeAndSaysItCannotSave) {
    NullRenderer null;
    Director::instance().setRenderer(&null);
    LogCapture logs;
    // One side of zero is enough for a refusal, even though the height of 8 is valid.
    EXPECT_EQ(RenderTexture::create(0, 8), nullptr);
    EXPECT_TRUE(logs.contains("RenderTexture: size 0x8 is not positive"));

    RenderTexture* rt = RenderTexture::create(16, 8);
    ASSERT_NE(rt, nullptr);
    EXPECT_TRUE(rt->contentSize() == Size(16, 8));
    EXPECT_TRUE(rt->sprite()->contentSize() == Size(16, 8));
    EXPECT_EQ(rt->texture()->handle(), 0u);
    // Drawing must run through quietly without a GPU; the lack of one is reported only by the
    // results of reading and saving below.
    rt->beginWithClear(Color4F(1, 0, 0, 1));
    rt->visitInto(Sprite::create());
    rt->end();
    Image img;
    EXPECT_FALSE(rt->readPixels(img));
    EXPECT_FALSE(rt->saveToPng("/tmp/never.png"));
    EXPECT_TRUE(logs.contains("RenderTexture: cannot save /tmp/never.png: there is no GPU to read from"));
    Director::instance().end();
}

} // namespace
