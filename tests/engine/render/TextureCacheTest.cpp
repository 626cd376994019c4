// Loading images into textures by path, headless: sizes are known without a GPU, and a
// missing or broken image gives a placeholder and one log line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/ImageIo.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileSystem.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

// Each test gets its own empty directory as the only search path, so a bare name such as
// "ship.png" can resolve only to what the test wrote there. The null renderer stands in for a GPU.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id plus test name keeps both parallel processes and the tests within one process
        // apart.
        root_ = fs::temp_directory_path() / ("vm-tex-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an interrupted run may carry the same
        // name.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // The search paths are shared by the whole process; they are kept here so that TearDown
        // can restore them for later tests.
        savedPaths_ = FileSystem::instance().searchPaths();
        FileSystem::instance().setSearchPaths({root_.string()});
        Director::instance().setRenderer(&renderer_);
    }
    void TearDown() override {
        // The cache outlives the fixture, so an entry left in it could answer a later test that
        // asks for the same name.
        TextureCache::instance().removeAll();
        Director::instance().end();
        FileSystem::instance().setSearchPaths(savedPaths_);
        fs::remove_all(root_);
    }
    void writeImage(const std::string& name, int w, int h) {
        Image img;
        img.width = w;
        img.height = h;
        // Four bytes per pixel, all 200. The cast comes first so that the whole product is
        // computed as size_t.
        img.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
        ASSERT_TRUE(writePng((root_ / name).string(), img));
    }

    fs::path root_;
    std::vector<std::string> savedPaths_;
    NullRenderer renderer_;
};

TEST_F(TextureCacheTest, SizesAreKnownUnderTheNullRenderer) {
    writeImage("ship.png", 20, 10);
    Texture* t = TextureCache::instance().addImage("ship.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->pixelWidth(), 20);
    EXPECT_EQ(t->pixelHeight(), 10);
    EXPECT_EQ(t->handle(), 0u);
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->name(), "ship.png");
    EXPECT_EQ(TextureCache::instance().addImage("ship.png"), t);   // cached by path
    // A sprite made from a path goes through the same cache, so it gets the very same texture
    // object and takes its size from it.
    Sprite* s = Sprite::create("ship.png");
    EXPECT_EQ(s->texture(), t);
    EXPECT_TRUE(s->contentSize() == Size(20, 10));
}

TEST_F(TextureCacheTest, AMissingFileLogsOnceAndGivesAPlaceholder) {
    LogCapture logs;
    Texture* t = TextureCache::instance().addImage("gone.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->pixelWidth(), TextureCache::kPlaceholderSize);
    EXPECT_EQ(t->pixelHeight(), TextureCache::kPlaceholderSize);
    // The second request returns the cached placeholder without logging again, so the count of one
    // line below covers both calls.
    EXPECT_EQ(TextureCache::instance().addImage("gone.png"), t);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0], "TextureCache: gone.png: no such file; showing a placeholder");
    Sprite* s = Sprite::create("gone.png");
    EXPECT_TRUE(s->contentSize() == Size(32, 32));
}

TEST_F(TextureCacheTest, AnUndecodableFileLogsWhyAndGivesAPlaceholder) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the cache reads it.
    std::ofstream(root_ / "broken.png", std::ios::binary) << "not an image at all";
    LogCapture logs;
    Texture* t = TextureCache::instance().addImage("broken.png");
    EXPECT_TRUE(t->isPlaceholder());
    ASSERT_EQ(logs.lines().size(), 1u);
    // The message names the full path found through the search path, unlike the missing file
    // above, which is logged under the name asked for.
    EXPECT_TRUE(logs.containsSubstring((root_ / "broken.png").string() + ": cannot decode"));
}

TEST_F(TextureCacheTest, RemovingDropsOnlyWhatIsAskedOrUnused) {
    writeImage("a.png", 2, 2);
    writeImage("b.png", 3, 3);
    writeImage("c.png", 4, 4);
    auto& cache = TextureCache::instance();
    // Only "a.png" gets a holder outside the cache. Once the pool is drained, "b.png" has no
    // reference but the cache's own, and that difference is what removeUnused goes by.
    Retained<Texture> held = cache.addImage("a.png");
    cache.addImage("b.png");
    cache.addImage("c.png");
    AutoreleasePool::instance().drain();   // the pool's references are gone; the cache's stay
    EXPECT_EQ(cache.count(), 3u);

    // Removing by name takes out just this entry; "a.png" and "b.png" stay for removeUnused to
    // tell apart.
    cache.remove("c.png");
    EXPECT_EQ(cache.get("c.png"), nullptr);
    cache.removeUnused();
    EXPECT_EQ(cache.get("a.png"), held.get());   // still used elsewhere
    EXPECT_EQ(cache.get("b.png"), nullptr);
    cache.removeAll();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(held->pixelWidth(), 2);             // a holder keeps its texture
}

TEST_F(TextureCacheTest, ATextureNeedsAPositiveSize) {
    LogCapture logs;
    // The height of 4 is fine, so the zero width alone causes the refusal. The name given to the
    // texture appears in the log line.
    EXPECT_EQ(Texture::create(nullptr, 0, 4, "empty"), nullptr);
    EXPECT_TRUE(logs.contains("Texture: empty: size 0x4 is not positive"));
}

} // namespace
