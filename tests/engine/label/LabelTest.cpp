/*
 * Checks text labels from layout down to pixels. The layout cases create a label from a string, a
 * font name, a size and sometimes a box, then compare its content size, lines and positioned runs
 * with other labels or with the box, so few exact font metrics are built in. Later cases render a
 * label to an image, record the quads it submits, and draw a whole scene to read pixels back. A
 * run's top grows downward from the top of the label, while node positions in the scene grow
 * upward.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/label/FontRegistry.h"
#include "engine/label/Label.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/fixtures/RecordingRenderer.h"

namespace {

using eng::FontRegistry;
using eng::Label;
using eng::Size;
using eng::TextHAlign;
using eng::TextVAlign;

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so a missing font file is reported here
        // and not as a series of odd measurements.
        ASSERT_TRUE(std::filesystem::exists(FontRegistry::kLatinFile));
        ASSERT_TRUE(std::filesystem::exists(FontRegistry::kChineseFile));
    }
    // Lets go of whatever the test autoreleased, so it does not pile up across tests.
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }
};

// The bar makes one comparison cover both the text and the break positions: "Wide" and "W" become
// "Wide|W".
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : "|") + l;
    return s;
}

TEST_F(LabelTest, MeasuresTheTextItShows) {
    Label* one = Label::create("W", "Helvetica", 20);
    Label* three = Label::create("WWW", "Helvetica", 20);
    EXPECT_GT(one->contentSize().width, 5);
    EXPECT_GT(one->contentSize().height, 15);
    // Three glyphs should advance three times as far as one; the tolerance of 2 leaves room for
    // rounding.
    EXPECT_NEAR(three->contentSize().width, 3 * one->contentSize().width, 2);
    EXPECT_EQ(three->contentSize().height, one->contentSize().height);

    Label* big = Label::create("W", "Helvetica", 40);
    EXPECT_GT(big->contentSize().width, 1.5f * one->contentSize().width);

    one->setString("WWW");
    // Changing the string must measure again, so the old label now matches one created with the
    // same text.
    EXPECT_EQ(one->contentSize(), three->contentSize());
    EXPECT_EQ(one->string(), "WWW");
    one->setString("");
    // Empty text collapses to a zero size, without even a line height, and leaves no runs to draw.
    EXPECT_EQ(one->contentSize(), Size());
    EXPECT_TRUE(one->runs().empty());
}

TEST_F(LabelTest, NewlinesStackLines) {
    Label* single = Label::create("Wide", "Helvetica", 20);
    Label* two = Label::create("Wide\nW", "Helvetica", 20);
    EXPECT_EQ(joined(two->lines()), "Wide|W");
    // The widest line alone decides the width, so the short second line adds nothing to it.
    EXPECT_EQ(two->contentSize().width, single->contentSize().width);
    EXPECT_EQ(two->contentSize().height, 2 * single->contentSize().height);
    ASSERT_EQ(two->runs().size(), 2u);
    EXPECT_EQ(two->runs()[1].line, 1);
    // The second line starts exactly one line height below the top, with no extra gap.
    EXPECT_EQ(two->runs()[1].top, single->contentSize().height);

    // An empty line still takes its height; CRLF counts as one break.
    EXPECT_EQ(Label::create("A\n\nB", "Helvetica", 20)->lines().size(), 3u);
    EXPECT_EQ(joined(Label::create("A\r\nB", "Helvetica", 20)->lines()), "A|B");
}

TEST_F(LabelTest, ABoxSetsTheContentSizeAndWrapsInsideItsWidth) {
    const std::string text = "The fleet returns to the station before dawn";
    Label* boxed = Label::create(text, "Helvetica", 20, Size(150, 160), TextHAlign::Left);
    EXPECT_EQ(boxed->contentSize(), Size(150, 160));
    ASSERT_GT(boxed->lines().size(), 2u);
    std::string rejoined;
    // The space at a wrap point belongs to neither line, so putting one space back between lines
    // must restore the text exactly.
    for (const std::string& l : boxed->lines()) rejoined += (rejoined.empty() ? "" : " ") + l;
    EXPECT_EQ(rejoined, text);
    // Checks the right edge and not just the width, since a run may start part way along its line.
    for (const Label::Run& r : boxed->runs()) EXPECT_LE(r.x + r.width, 150) << r.text;

    // Width only: the height fits the wrapped lines.
    Label* fitted = Label::create(text, "Helvetica", 20, Size(150, 0), TextHAlign::Left);
    Label* oneLine = Label::create("The", "Helvetica", 20);
    EXPECT_EQ(fitted->contentSize().width, 150);
    // A box height of 0 means the height follows the text: four wrapped lines would give four
    // times the height of one line.
    EXPECT_EQ(fitted->contentSize().height, fitted->lines().size() * oneLine->contentSize().height);
}

TEST_F(LabelTest, WrapsLongWordsAndCjkWhereItMust) {
    Label* word = Label::create("WWWWWWWWWWWW", "Helvetica", 20, Size(60, 0), TextHAlign::Left);
    ASSERT_GT(word->lines().size(), 2u);
    std::string all;
    for (const std::string& l : word->lines()) all += l;
    // Joining without a separator shows that splitting inside a word neither drops a letter nor
    // inserts a hyphen.
    EXPECT_EQ(all, "WWWWWWWWWWWW");
    for (const Label::Run& r : word->runs()) EXPECT_LE(r.width, 60);

    // Chinese has no spaces: lines break between characters.
    Label* cjk = Label::create("矿石不足请稍后再试一次", "font_name_zh", 20, Size(70, 0), TextHAlign::Left);
    ASSERT_GT(cjk->lines().size(), 2u);
    // At size 20 an ideograph is about 20 wide: three take about 60 and fit in 70, while a fourth
    // would need about 80.
    EXPECT_EQ(cjk->lines()[0], "矿石不");
    for (const Label::Run& r : cjk->runs()) EXPECT_LE(r.width, 70);
}

TEST_F(LabelTest, AlignsTheTextInsideTheBox) {
    const Size box(200, 100);
    const float w = Label::create("Hi", "Helvetica", 20)->contentSize().width;
    const float h = Label::create("Hi", "Helvetica", 20)->contentSize().height;
    // Expected offsets come from the free space around the text. With w = 20 and h = 24 in the 200
    // by 100 box, centring gives x = 90 and top = 38, and right with bottom gives x = 180 and top
    // = 76.
    const struct {
        TextHAlign ha;
        TextVAlign va;
        float x, top;
    } cases[] = {
        {TextHAlign::Left, TextVAlign::Top, 0, 0},
        {TextHAlign::Center, TextVAlign::Center, (200 - w) / 2, (100 - h) / 2},
        {TextHAlign::Right, TextVAlign::Bottom, 200 - w, 100 - h},
    };
    for (const auto& c : cases) {
        Label* l = Label::create("Hi", "Helvetica", 20, box, c.ha, c.va);
        ASSERT_EQ(l->runs().size(), 1u);
        EXPECT_NEAR(l->runs()[0].x, c.x, 1) << static_cast<int>(c.ha);
        EXPECT_NEAR(l->runs()[0].top, c.top, 1) << static_cast<int>(c.va);
    }
    // Each line is aligned on its own.
    Label* centred = Label::create("Wide line\nW", "Helvetica", 20, box, TextHAlign::Center, TextVAlign::Top);
    ASSERT_EQ(centred->runs().size(), 2u);
    // Half of the box width is 100. Both lines must have their middle there although their widths
    // differ, which would fail if the block were moved as a whole.
    EXPECT_NEAR(centred->runs()[0].x + centred->runs()[0].width / 2, 100, 1);
    EXPECT_NEAR(centred->runs()[1].x + centred->runs()[1].width / 2, 100, 1);
}

TEST_F(LabelTest, CjkRunsUseTheChineseFontAndTheRestKeepsItsOwn) {
    Label* mixed = Label::create("HP 生命 99", "Helvetica", 20);
    // The string splits where the font has to change: Latin text, two ideographs, then the digits.
    // The space after "HP" stays with the Latin run.
    ASSERT_EQ(mixed->runs().size(), 3u);
    EXPECT_EQ(mixed->runs()[0].text, "HP ");
    EXPECT_EQ(mixed->runs()[0].fontFile, FontRegistry::kLatinFile);
    EXPECT_EQ(mixed->runs()[1].text, "生命");
    EXPECT_EQ(mixed->runs()[1].fontFile, FontRegistry::kChineseFile);
    EXPECT_EQ(mixed->runs()[2].fontFile, FontRegistry::kLatinFile);
    // The runs sit side by side.
    EXPECT_EQ(mixed->runs()[1].x, mixed->runs()[0].x + mixed->runs()[0].width);
    EXPECT_GT(mixed->runs()[1].width, 30);   // two ideographs, not two missing-glyph boxes
}

TEST_F(LabelTest, DrawsWhiteCoverageInTopDownRows) {
    // An upper half block at an odd size: the ink is a rectangle in the upper rows.
    Label* l = Label::create(u8"\u2580", "Helvetica", 23);
    eng::Image img;
    // The image has whole pixels, so a fractional content size is rounded up; rounding down could
    // cut off the last row or column.
    ASSERT_TRUE(l->renderImage(img));
    EXPECT_EQ(img.width, static_cast<int>(std::ceil(l->contentSize().width)));
    EXPECT_EQ(img.height, static_cast<int>(std::ceil(l->contentSize().height)));
    int firstInkRow = -1, lastInkRow = -1, left = -1;
    bool straight = true;
    for (int y = 0; y < img.height; ++y) {
        int rowLeft = -1;
        for (int x = 0; x < img.width && rowLeft < 0; ++x) {
            uint8_t p[4];
            img.pixel(x, y, p);
            // The colour stays white even where nothing is inked, and the shape lives in alpha
            // alone. The tint can then come from the quad's colour.
            EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "colour at " << x << "," << y;
            // The scan stops at the first strongly covered pixel, so rowLeft is the left edge of
            // the ink in this row, or -1 for an empty row.
            if (p[3] > 200) rowLeft = x;
        }
        if (rowLeft < 0) continue;
        if (firstInkRow < 0) firstInkRow = y, left = rowLeft;
        lastInkRow = y;
        // If rows were copied with the wrong length, each would be shifted sideways against the
        // one before and the edge would slant.
        straight = straight && rowLeft == left;
    }
    ASSERT_GE(firstInkRow, 0);
    EXPECT_TRUE(straight) << "the ink's left edge moves from row to row";
    EXPECT_LT(lastInkRow, img.height / 2 + 2);   // only the upper half is inked
    EXPECT_GT(lastInkRow - firstInkRow, 4);
}

TEST_F(LabelTest, IsOneTintedQuadWhoseTextureIsMadeOncePerChange) {
    Label* l = Label::create("Score", "Helvetica", 20);
    // With the anchor at the lower left corner, the position is where the quad's bottom left
    // vertex must land.
    l->setAnchorPoint(eng::Vec2(0, 0));
    l->setPosition(10, 20);
    l->setColor(eng::Color3B(255, 0, 0));
    l->setOpacity(128);
    testfx::RecordingRenderer r;
    eng::VisitContext ctx;
    ctx.renderer = &r;
    l->visit(ctx);
    // The second visit changes nothing, so it must submit the same texture again.
    l->visit(ctx);
    ASSERT_EQ(r.calls.size(), 2u);
    ASSERT_EQ(r.calls[0].quads.size(), 1u);
    const eng::Quad& q = r.calls[0].quads[0];
    EXPECT_EQ(q.bl.pos, eng::Vec2(10, 20));
    EXPECT_EQ(q.tr.pos, eng::Vec2(10 + l->contentSize().width, 20 + l->contentSize().height));
    EXPECT_EQ(q.tl.color, eng::Color4B(255, 0, 0, 128));
    // The top of the quad shows the first image row.
    EXPECT_EQ(q.tl.v, 0);
    EXPECT_EQ(q.bl.v, 1);
    ASSERT_NE(r.calls[0].texture, nullptr);
    EXPECT_EQ(r.calls[1].texture, r.calls[0].texture);

    const eng::Texture* before = r.calls[0].texture;
    // Holding the old texture keeps its address in use. If it were freed, the new texture could be
    // allocated at the same address and the comparison below would fail by chance.
    eng::Retained<eng::Texture> keep(const_cast<eng::Texture*>(before));
    l->setString("Score 100");
    l->visit(ctx);
    EXPECT_NE(r.calls[2].texture, before);
    EXPECT_EQ(r.calls[2].texture->pixelWidth(), static_cast<int>(std::ceil(l->contentSize().width)));
}

class LabelPixelTest : public engtest::GlFixture {};

TEST_F(LabelPixelTest, ShowsTheTextInItsTintTheRightWayUp) {
    eng::Scene* scene = eng::Scene::create();
    Label* l = Label::create(u8"\u2580", "Helvetica", 60);
    l->setAnchorPoint(eng::Vec2(0, 0));
    l->setPosition(20, 20);
    l->setColor(eng::Color3B(255, 0, 0));
    scene->addChild(l);
    const Size s = l->contentSize();
    eng::Image frame = drawFrame(scene);
    // Upper half inked, lower half not: a flipped upload would show it the other way round.
    EXPECT_RGBA_NEAR(designPixel(frame, 20 + s.width / 2, 20 + s.height * 0.7f), (engtest::Rgba{255, 0, 0, 255}), 8);
    EXPECT_RGBA_NEAR(designPixel(frame, 20 + s.width / 2, 20 + s.height * 0.1f), (engtest::Rgba{0, 0, 0, 255}), 8);
}

} // namespace
