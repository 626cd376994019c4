/*
 * Loads texture atlas sheets, written as plist text, into SpriteFrameCache and checks the frames
 * that come out. Each test works on a package directory that SetUp fills with two images and one
 * good sheet; further sheets are put together with frameEntry() and sheet(). The tests follow a
 * sheet from parsing, through rejection as a whole when an entry is bad, to the rules for when it
 * counts as loaded. The frame and texture caches are shared by the whole process, so they are
 * emptied around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/fixtures/PackageDir.h"

namespace {

using eng::LogCapture;
using eng::Rect;
using eng::Size;
using eng::SpriteFrame;
using eng::SpriteFrameCache;
using eng::TextureCache;
using eng::Vec2;

// Name and body go in unescaped, so they must already be valid XML text.
std::string frameEntry(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>\n";
}

// The tail lands after the frames dictionary but inside the root one, which is where the metadata
// entry belongs. Leaving it out gives a sheet that names no image.
std::string sheet(const std::string& frames, const std::string& tail = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n<key>frames</key><dict>\n" +
           frames + "</dict>\n" + tail + "</dict></plist>\n";
}

// The three entries differ on purpose: ship.png sets every field, wing.png is rotated and has
// spaces inside its braces, and dot.png gives only the rectangle, so the defaults apply.
const std::string kShips = sheet(
    frameEntry("ship.png",
               "<key>frame</key><string>{{2,4},{30,20}}</string><key>rotated</key><false/>"
               "<key>offset</key><string>{1,-2}</string><key>sourceSize</key><string>{34,26}</string>") +
        frameEntry("wing.png", "<key>frame</key><string>{ {40, 0}, {10, 24} }</string><key>rotated</key><true/>") +
        frameEntry("dot.png", "<key>frame</key><string>{{0,30},{4,4}}</string>"),
    "<key>metadata</key><dict><key>textureFileName</key><string>ships_img.png</string></dict>\n");

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteFrameCache::instance().removeAll();
        // The two images differ in size, so a test can tell from the pixel width which one was
        // loaded. If an assertion fails here, Google Test does not run the test body.
        ASSERT_TRUE(pkg.writePng("img/ships_img.png", 64, 48));
        ASSERT_TRUE(pkg.writePng("img/plain.png", 16, 16));
        pkg.write("img/ships.plist", kShips);
    }
    void TearDown() override {
        // Frames refer to textures, so the frame cache is emptied first, and the drain then drops
        // references still waiting in the pool.
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }
    testfx::PackageDir pkg{"atlas"};
};

TEST_F(AtlasTest, ReadsRectanglesRotationAndTrimData) {
    LogCapture log;
    ASSERT_TRUE(SpriteFrameCache::instance().addFramesFromFile("img/ships.plist"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(SpriteFrameCache::instance().count(), 3u);

    SpriteFrame* ship = SpriteFrameCache::instance().get("ship.png");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->rect(), Rect(2, 4, 30, 20));
    EXPECT_FALSE(ship->isRotated());
    EXPECT_EQ(ship->offset(), Vec2(1, -2));
    EXPECT_EQ(ship->originalSize(), Size(34, 26));
    // The image named by the metadata, beside the sheet.
    ASSERT_NE(ship->texture(), nullptr);
    // The sheet is in img/ and its metadata says ships_img.png, which gives img/ships_img.png.
    // Comparing pointers shows that the frame uses the texture cache's own object and not a second
    // copy.
    EXPECT_EQ(ship->texture(), TextureCache::instance().get("img/ships_img.png"));
    EXPECT_EQ(ship->texture()->pixelWidth(), 64);
    EXPECT_EQ(ship->texture()->pixelHeight(), 48);

    SpriteFrame* wing = SpriteFrameCache::instance().get("wing.png");
    ASSERT_NE(wing, nullptr);
    // The rectangle of a rotated frame is kept as the sheet writes it, 10 by 24, with width and
    // height not swapped.
    EXPECT_EQ(wing->rect(), Rect(40, 0, 10, 24));
    EXPECT_TRUE(wing->isRotated());
    EXPECT_EQ(wing->originalSize(), Size(10, 24));   // untrimmed defaults to the frame

    SpriteFrame* dot = SpriteFrameCache::instance().get("dot.png");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->offset(), Vec2(0, 0));
    // Frames of one sheet share one texture object.
    EXPECT_EQ(dot->texture(), ship->texture());

    EXPECT_EQ(SpriteFrameCache::instance().get("missing.png"), nullptr);
}

TEST_F(AtlasTest, WithoutMetadataTheImageIsTheSheetPathAsPng) {
    pkg.write("img/plain.plist", sheet(frameEntry("p.png", "<key>frame</key><string>{{0,0},{8,8}}</string>")));
    LogCapture log;
    ASSERT_TRUE(SpriteFrameCache::instance().addFramesFromFile("img/plain.plist"));
    EXPECT_TRUE(log.lines().empty());
    SpriteFrame* p = SpriteFrameCache::instance().get("p.png");
    ASSERT_NE(p, nullptr);
    // With no image named, the extension is exchanged: img/plain.plist leads to img/plain.png, the
    // 16-pixel image from SetUp.
    EXPECT_EQ(p->texture(), TextureCache::instance().get("img/plain.png"));
    EXPECT_EQ(p->texture()->pixelWidth(), 16);
}

// Loading is all or nothing. Where a sheet contains good.png, that entry stands before the faulty
// one, so a count of 0 shows that a valid frame is not kept when a later entry fails.
TEST_F(AtlasTest, BadSheetsLogOneLineAndAddNothing) {
    const std::string good = frameEntry("good.png", "<key>frame</key><string>{{0,0},{8,8}}</string>");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"malformed xml", "<plist><dict><key>frames</key><dict>"},
        {"root is not plist", "<dict><key>frames</key><dict/></dict>"},
        {"no frames dict", "<plist><dict><key>other</key><dict/></dict></plist>"},
        {"frame without rect", sheet(good + frameEntry("bad.png", "<key>rotated</key><true/>"))},
        {"rect with three numbers", sheet(good + frameEntry("bad.png", "<key>frame</key><string>{{0,0},{8}}</string>"))},
        {"rect not numbers", sheet(good + frameEntry("bad.png", "<key>frame</key><string>{{a,0},{8,8}}</string>"))},
        {"rotated is a string",
         sheet(good + frameEntry("bad.png", "<key>frame</key><string>{{0,0},{8,8}}</string>"
                                            "<key>rotated</key><string>yes</string>"))},
        {"offset bad", sheet(good + frameEntry("bad.png", "<key>frame</key><string>{{0,0},{8,8}}</string>"
                                                          "<key>offset</key><string>{1}</string>"))},
        {"key without value", sheet(good + "<key>lonely</key>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same path. That works because a failed sheet is not remembered
        // as loaded, which the last check of the loop confirms.
        pkg.write("img/bad.plist", c.text);
        // Created inside the loop so that each case counts only its own lines.
        LogCapture log;
        EXPECT_FALSE(SpriteFrameCache::instance().addFramesFromFile("img/bad.plist"));
        // Has to be an ASSERT: the next check reads lines()[0], which must exist.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("img/bad.plist"), std::string::npos) << log.lines()[0];
        EXPECT_EQ(SpriteFrameCache::instance().count(), 0u);
        EXPECT_EQ(SpriteFrameCache::instance().get("good.png"), nullptr);
        EXPECT_FALSE(SpriteFrameCache::instance().isFileLoaded("img/bad.plist"));
    }
}

TEST_F(AtlasTest, MissingSheetLogsOneLine) {
    LogCapture log;
    EXPECT_FALSE(SpriteFrameCache::instance().addFramesFromFile("img/nowhere.plist"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("img/nowhere.plist"), std::string::npos);
    EXPECT_EQ(SpriteFrameCache::instance().count(), 0u);
}

TEST_F(AtlasTest, LoadsOnceAndReloadsWhatWasRemoved) {
    auto& cache = SpriteFrameCache::instance();
    ASSERT_TRUE(cache.addFramesFromFile("img/ships.plist"));
    SpriteFrame* ship = cache.get("ship.png");
    // A second add keeps the frames already there.
    ASSERT_TRUE(cache.addFramesFromFile("img/ships.plist"));
    // The same pointer, not just an equal frame: the second add did not build a new object.
    EXPECT_EQ(cache.get("ship.png"), ship);

    cache.remove("ship.png");
    EXPECT_EQ(cache.get("ship.png"), nullptr);
    EXPECT_NE(cache.get("wing.png"), nullptr);
    // Once a frame has been removed, the sheet is no longer complete, so this add reads it again.
    // The count returns to 3 because frames are stored by name and the other two are not added
    // twice.
    ASSERT_TRUE(cache.addFramesFromFile("img/ships.plist"));
    EXPECT_NE(cache.get("ship.png"), nullptr);
    EXPECT_EQ(cache.count(), 3u);
}

TEST_F(AtlasTest, RemovingBySheetAndUnused) {
    auto& cache = SpriteFrameCache::instance();
    pkg.write("img/plain.plist", sheet(frameEntry("p.png", "<key>frame</key><string>{{0,0},{8,8}}</string>")));
    ASSERT_TRUE(cache.addFramesFromFile("img/ships.plist"));
    ASSERT_TRUE(cache.addFramesFromFile("img/plain.plist"));
    // Three frames from ships.plist and one from plain.plist.
    EXPECT_EQ(cache.count(), 4u);

    cache.removeFramesFromFile("img/plain.plist");
    EXPECT_EQ(cache.get("p.png"), nullptr);
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_FALSE(cache.isFileLoaded("img/plain.plist"));

    // Held elsewhere: survives removeUnused.
    eng::Retained<SpriteFrame> held(cache.get("wing.png"));
    // References waiting in the autorelease pool could make a frame look used, so they are dropped
    // before removeUnused decides.
    eng::AutoreleasePool::instance().drain();
    cache.removeUnused();
    // ship.png and dot.png had no other holder and are gone. The sheet has therefore lost frames
    // and no longer counts as loaded.
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.get("wing.png"), held.get());
    EXPECT_FALSE(cache.isFileLoaded("img/ships.plist"));

    cache.removeAll();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(held->rect(), Rect(40, 0, 10, 24));   // still usable by its holder
}

TEST_F(AtlasTest, LaterSheetReplacesAFrameOfTheSameName) {
    auto& cache = SpriteFrameCache::instance();
    // Uses the name dot.png again with another rectangle, so the rectangle tells which sheet the
    // cached frame came from.
    pkg.write("img/plain.plist", sheet(frameEntry("dot.png", "<key>frame</key><string>{{1,1},{2,2}}</string>")));
    ASSERT_TRUE(cache.addFramesFromFile("img/ships.plist"));
    ASSERT_TRUE(cache.addFramesFromFile("img/plain.plist"));
    EXPECT_EQ(cache.get("dot.png")->rect(), Rect(1, 1, 2, 2));
    // The first sheet lost a frame, so asking for it again brings its own back.
    EXPECT_FALSE(cache.isFileLoaded("img/ships.plist"));
    ASSERT_TRUE(cache.addFramesFromFile("img/ships.plist"));
    EXPECT_EQ(cache.get("dot.png")->rect(), Rect(0, 30, 4, 4));
}

} // namespace
