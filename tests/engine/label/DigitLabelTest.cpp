/*
 * Checks a label that draws text from a picture cut into equal cells, where a character's cell is
 * its code minus the code of the first character. Two atlases are written before each test, a
 * single row and a grid, so both the index arithmetic and the wrap to the next row are covered.
 * Results are read from the label's own accessors and from the quads a recording renderer
 * receives. The texture cache and autorelease pool are emptied after each test.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/render/Texture.h"
#include "engine/fixtures/PackageDir.h"
#include "engine/fixtures/RecordingRenderer.h"

namespace {

using eng::DigitLabel;
using eng::Rect;
using eng::Size;

class DigitLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's strip: '%' (37) to ':' (58), 22 glyphs of 23 x 37 in one row.
        ASSERT_TRUE(pkg.writePng("fonts/font_DS.png", 22 * 23, 37));
        // Five columns by two rows.
        ASSERT_TRUE(pkg.writePng("fonts/grid.png", 5 * 23, 2 * 37));
    }
    void TearDown() override {
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }
    testfx::PackageDir pkg{"digitlabel"};
};

TEST_F(DigitLabelTest, MapsCharactersToCellsFromTheFirstChar) {
    DigitLabel* l = DigitLabel::create("10", "fonts/font_DS.png", 23, 37, '%');
    EXPECT_EQ(l->cellCount(), 22);
    // '1' is 49 and '0' is 48, so with '%' at 37 they land on cells 12 and 11.
    EXPECT_EQ(l->drawnGlyphs(), (std::vector<int>{12, 11}));
    EXPECT_EQ(l->contentSize(), Size(46, 37));

    const struct {
        // Unsigned, so that 0xE4 stays 228 and falls past the last cell; as a signed char it would
        // be negative. ';' gives 59 - 37 = 22, one past the last index of 21.
        unsigned char c;
        int index;
    } cases[] = {{'%', 0}, {'+', 6}, {'0', 11}, {'9', 20}, {':', 21}, {'$', -1}, {';', -1}, {' ', -1}, {0xE4, -1}};
    for (const auto& c : cases) EXPECT_EQ(l->glyphIndex(c.c), c.index) << "char " << int(c.c);
}

TEST_F(DigitLabelTest, SkipsCharactersTheAtlasLacksButKeepsTheText) {
    DigitLabel* l = DigitLabel::create("+5 %x", "fonts/font_DS.png", 23, 37, '%');
    // The space lies before '%' and 'x' gives 83, beyond the 22 cells. Both are dropped without
    // leaving a gap, so the width below counts three glyphs and not five characters.
    EXPECT_EQ(l->drawnGlyphs(), (std::vector<int>{6, 16, 0}));
    EXPECT_EQ(l->contentSize(), Size(3 * 23, 37));
    EXPECT_EQ(l->string(), "+5 %x");

    l->setString("00:00");
    EXPECT_EQ(l->string(), "00:00");
    EXPECT_EQ(l->contentSize().width, 5 * 23);
    l->setString("");
    EXPECT_EQ(l->contentSize().width, 0);
}

TEST_F(DigitLabelTest, CellsRunAcrossRowsThenDown) {
    DigitLabel* l = DigitLabel::create("", "fonts/grid.png", 23, 37, '0');
    EXPECT_EQ(l->cellCount(), 10);
    EXPECT_EQ(l->glyphRect(0), Rect(0, 0, 23, 37));
    EXPECT_EQ(l->glyphRect(4), Rect(92, 0, 23, 37));
    // With five columns, cell 7 is row 1, column 2: x = 2 * 23 = 46 and y = 37, counted from the
    // top of the atlas.
    EXPECT_EQ(l->glyphRect(7), Rect(46, 37, 23, 37));

    l->setString("7");
    l->setColor(eng::Color3B(0, 255, 0));
    l->setOpacity(100);
    testfx::RecordingRenderer r;
    eng::VisitContext ctx;
    ctx.renderer = &r;
    // Calling draw() directly leaves out the node's own placement, so the glyph starts at (0, 0)
    // and its top-right corner is (23, 37).
    l->draw(ctx);
    ASSERT_EQ(r.calls.size(), 1u);
    ASSERT_EQ(r.calls[0].quads.size(), 1u);
    const eng::Quad& q = r.calls[0].quads[0];
    EXPECT_FLOAT_EQ(q.tl.u, 46.0f / 115);
    EXPECT_FLOAT_EQ(q.tl.v, 0.5f);     // the second row's top
    EXPECT_FLOAT_EQ(q.br.u, 69.0f / 115);
    EXPECT_FLOAT_EQ(q.br.v, 1.0f);
    EXPECT_EQ(q.tr.pos, eng::Vec2(23, 37));
    EXPECT_EQ(q.bl.color, eng::Color4B(0, 255, 0, 100));
}

TEST_F(DigitLabelTest, DrawsEveryGlyphInOneCall) {
    DigitLabel* l = DigitLabel::create("12:30", "fonts/font_DS.png", 23, 37, '%');
    l->setPosition(100, 50);   // anchor in the centre: the row spans 100 +- 57.5
    testfx::RecordingRenderer r;
    eng::VisitContext ctx;
    ctx.renderer = &r;
    l->visit(ctx);
    ASSERT_EQ(r.calls.size(), 1u);
    ASSERT_EQ(r.calls[0].quads.size(), 5u);
    // Five glyphs are 115 wide and 37 high, so the bottom-left corner is (100 - 57.5, 50 - 18.5).
    EXPECT_EQ(r.calls[0].quads[0].bl.pos, eng::Vec2(42.5f, 31.5f));
    EXPECT_EQ(r.calls[0].quads[4].tr.pos, eng::Vec2(157.5f, 68.5f));
}

TEST_F(DigitLabelTest, AMissingAtlasShowsNothingAndSaysWhy) {
    eng::LogCapture log;
    // A label comes back even without its picture and keeps its text, so callers can go on using
    // it; it just has no glyphs and no width.
    DigitLabel* l = DigitLabel::create("123", "fonts/missing.png", 23, 37, '%');
    EXPECT_TRUE(log.containsSubstring("fonts/missing.png"));
    EXPECT_TRUE(l->drawnGlyphs().empty());
    EXPECT_EQ(l->string(), "123");
    EXPECT_EQ(l->contentSize().width, 0);
}

} // namespace
