/*
 * Tests the text and colour helpers on plain values, then builds real widgets in the fixture's
 * running scene and reads back their size, place, colour and children. The scene tests register
 * blank pictures or texts first, because the expected numbers are worked out from those picture
 * sizes. Taps go in through the fixture at world positions, so they travel the same way as a
 * player's touch. The gem box tests also share the current status bar, a global link that decides
 * which buttons the box has and who hears the answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "UI/CreaterEx.h"
#include "UI/NormalTip.h"
#include "UI/StatusbarLink.h"
#include "UI/UtilEx.h"
#include "UI/WidgetCreator.h"
#include "UiSceneFixture.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {

using eng::Color3B;
using eng::Vec2;

const Color3B kCyan(0, 255, 255), kMagenta(255, 0, 255), kGreen(0, 255, 0), kYellow(255, 255, 0),
    kWhite(255, 255, 255);

TEST(UtilExTextTest, RomanNumeralsCommasAndCounts) {
    const struct {
        int n;
        const char* roman;
    } romans[] = {{1994, "MCMXCIV"}, {4, "IV"}, {9, "IX"}, {15, "XV"}, {3999, "MMMCMXCIX"}, {0, ""}, {-3, ""}};
    for (const auto& c : romans) EXPECT_EQ(UtilEx::number2Roman(c.n), c.roman) << c.n;

    // Only the digits before the dot are grouped, so "1234567.123" keeps its last three digits
    // together. A minus sign does not count as a digit, and text too short to group, empty text
    // included, comes back unchanged.
    const struct {
        const char* in;
        const char* out;
    } commas[] = {{"1234567", "1,234,567"}, {"123", "123"},         {"1234567.123", "1,234,567.123"},
                  {"1234.5", "1,234.5"},    {"", ""},               {"1000", "1,000"},
                  {"123456", "123,456"},    {"-1234", "-1,234"},    {"1.2.3456", "1.2.3456"}};
    for (const auto& c : commas) EXPECT_EQ(UtilEx::addCommaToNumber(c.in), c.out) << c.in;

    // Matches may overlap: "aa" starts at positions 0, 1 and 2 of "aaaa", which makes 3. An empty
    // search text gives 0 instead of matching everywhere.
    EXPECT_EQ(UtilEx::countStr("aaaa", "aa"), 3);
    EXPECT_EQ(UtilEx::countStr("abcabc", "bc"), 2);
    EXPECT_EQ(UtilEx::countStr("abc", ""), 0);
    EXPECT_EQ(UtilEx::countStr("", "a"), 0);
}

TEST(UtilExColorTest, RarityColoursOfFragmentsAndFighters) {
    // The hundreds of the id choose the colour: 199 is still in the first group, 301 in the third.
    // From 500 on the cases expect white.
    const struct {
        int id;
        Color3B color;
    } frags[] = {{100, kCyan}, {199, kCyan}, {200, kMagenta}, {301, kGreen}, {401, kYellow}, {500, kWhite}};
    for (const auto& c : frags) EXPECT_EQ(UtilEx::getFragColor(c.id), c.color) << c.id;
    // The text form takes the group straight from the digit in the name, so "frag3" matches 301. A
    // null name falls back to white.
    EXPECT_EQ(UtilEx::getFragColor("frag3"), kGreen);
    EXPECT_EQ(UtilEx::getFragColor("frag5"), kWhite);
    EXPECT_EQ(UtilEx::getFragColor(static_cast<const char*>(nullptr)), kWhite);

    // The index is the rank. Ranks 2 and 3 share magenta, and both ends of the table, 0 and 6, are
    // white.
    const Color3B ranks[] = {kWhite, kCyan, kMagenta, kMagenta, kGreen, kYellow, kWhite};
    for (int rank = 0; rank <= 6; ++rank) EXPECT_EQ(UtilEx::getFighterColor(rank), ranks[rank]) << rank;
}

// Stands in for the station's status bar.
class FakeStatusbar : public StatusbarLink {
public:
    // The box tests look only at the two answers, so there are no nodes to hand out.
    eng::Node* statusbarNode() override { return nullptr; }
    eng::Node* contentBox() override { return nullptr; }
    void showBuyGemUI() override { journal.push_back("buy gems"); }
    void showBuyCancel() override { journal.push_back("declined"); }
    std::vector<std::string> journal;
};

class WidgetFactoriesTest : public uitest::UiSceneTest {
protected:
    // Half the content size is the middle in the item's own space. Converting it to world space
    // gives a point to tap that holds wherever the layout has put the button.
    static Vec2 centreOf(const eng::Node* item) {
        eng::Size s = item->contentSize();
        return item->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
};

TEST_F(WidgetFactoriesTest, AnOutlineIsOneChildBehindTheLabel) {
    eng::Label* label = eng::Label::create("Hangar", "Arial", 28);
    scene->addChild(label);
    const eng::Size s = label->contentSize();
    ASSERT_GT(s.width, 0);
    // The two widths differ on purpose: the picture grows by twice the width, so 2.5 would add 5
    // and 3 adds 6. The size checks below therefore also show that the outline left standing is
    // the second one.
    UtilEx::createStroke(label, 2.5f, Color3B(10, 30, 40));
    UtilEx::createStroke(label, 3, Color3B(10, 30, 40));

    size_t outlines = 0;
    for (eng::Node* c : label->children()) outlines += c->tag() == UtilEx::kStrokeTag;
    EXPECT_EQ(outlines, 1u) << "a second outline replaces the first";
    auto* outline = dynamic_cast<eng::RenderTexture*>(label->getChildByTag(UtilEx::kStrokeTag));
    ASSERT_NE(outline, nullptr);
    // A z-order below zero draws the outline before the label's own glyphs, so it shows only
    // around their edges.
    EXPECT_EQ(outline->zOrder(), -99);
    EXPECT_EQ(outline->pixelWidth(), static_cast<int>(s.width + 6));
    EXPECT_EQ(outline->pixelHeight(), static_cast<int>(s.height + 6));
    // The outline sits half a unit left of and below the label's centre.
    EXPECT_EQ(outline->position(), Vec2(s.width / 2 - 0.5f, s.height / 2 - 0.5f));
    EXPECT_EQ(label->color(), kWhite) << "the label keeps its own colour";
    EXPECT_TRUE(label->isVisible());
}

TEST_F(WidgetFactoriesTest, DigitLabelsUseTheFontStripFromPercent) {
    // Thirty glyphs of 23 x 37 side by side. The cell width matters below: two digits of 23 give
    // the content width of 46.
    picture("fonts/font_DS.png", 23 * 30, 37);
    picture("fonts/font_DS_no_stroke.png", 23 * 30, 37);
    eng::Node* parent = eng::Node::create();
    scene->addChild(parent);
    eng::DigitLabel* stroked =
        CreaterEx::createAtlasText(parent, "10", Vec2(0, 0.5f), Vec2(40, 50), 0.8f, 300, kYellow, true);
    ASSERT_NE(stroked, nullptr);
    EXPECT_EQ(stroked->parent(), parent);
    // The strip starts at '%', character 37, so '1' (49) is glyph 12 and '0' (48) is glyph 11.
    EXPECT_EQ(stroked->drawnGlyphs(), (std::vector<int>{12, 11}));
    EXPECT_EQ(stroked->texture()->name(), "fonts/font_DS.png");
    EXPECT_EQ(stroked->anchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(stroked->position(), Vec2(40, 50));
    EXPECT_FLOAT_EQ(stroked->scale(), 0.8f);
    EXPECT_EQ(stroked->opacity(), 255) << "clamped";
    EXPECT_EQ(stroked->color(), kYellow);
    EXPECT_EQ(stroked->contentSize(), eng::Size(46, 37));

    eng::DigitLabel* plain = CreaterEx::createAtlasText(parent, "%", Vec2(), Vec2(), 1, -5, kWhite, false);
    // The last argument chooses the strip: true took the one above, false takes the strip without
    // a stroke.
    EXPECT_EQ(plain->texture()->name(), "fonts/font_DS_no_stroke.png");
    EXPECT_EQ(plain->drawnGlyphs(), std::vector<int>{0});
    // The lower end is clamped as well: -5 becomes 0 and does not wrap round to a high opacity.
    EXPECT_EQ(plain->opacity(), 0);
}

TEST_F(WidgetFactoriesTest, IconsBobAndGlow) {
    picture("img/icons/icon_gem.png", 40, 30);
    picture("img/icons/icon_diamond.png", 40, 30);
    // A minimal particle description is enough, since the test looks at where the glow sits and
    // not at its particles.
    const char* effect = "<plist><dict><key>capacity</key><integer>8</integer></dict></plist>";
    package.write("effects/gem_effect.plist", effect);
    package.write("effects/diamond_effect.plist", effect);
    // A fixed seed makes durations drawn from this generator the same on every run.
    srand48(7);

    eng::Sprite* gem = CreaterEx::createGemIcon(scene, Vec2(100, 200), true, true);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->parent(), scene);
    EXPECT_EQ(gem->position(), Vec2(100, 200));
    // The empty check keeps a missing glow a failed assertion instead of a read past the end of
    // the children.
    auto* glow = dynamic_cast<eng::ParticleSystem*>(gem->children().empty() ? nullptr : gem->children()[0]);
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->scale(), 0.55f);
    // The middle of the 40 x 30 picture, in the icon's own space, so the glow moves along when the
    // icon bobs.
    EXPECT_EQ(glow->position(), Vec2(20, 15));
    EXPECT_EQ(glow->positionType(), eng::ParticlePositionType::Grouped);

    eng::Sprite* diamond = CreaterEx::createDiamonIcon(scene, Vec2(0, 0), false, true);
    auto* sparkle = dynamic_cast<eng::ParticleSystem*>(diamond->children()[0]);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_FLOAT_EQ(sparkle->scale(), 2.4f);
    EXPECT_EQ(sparkle->position(), Vec2(20, 20)) << "the diamond's glow sits 5 higher";
    // This icon was made without the bob, and its glow must not bring an action with it.
    EXPECT_EQ(diamond->runningActionCount(), 0u);

    // Down to y - 5 first, then up to y + 5, each half within 1.5 to 2.3 s, for ever. A
    // half that ends inside a frame hands the rest of it to the next, so a frame shows a
    // turning point at most one frame's travel (10 / 1.5 / 30) away.
    const float slack = 0.25f;
    // -1 means that the low point has not been reached. If it never is, the value stays negative
    // and fails the lower bound below.
    float lowest = 200, highest = 200, firstLow = -1;
    // Ten seconds of frames. A full bob takes at most 2 x 2.3 = 4.6 s, so both turning points are
    // passed at least twice.
    for (int i = 1; i <= 30 * 10; ++i) {
        frames(1);
        const float y = gem->position().y;
        EXPECT_EQ(gem->position().x, 100);
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        if (firstLow < 0 && y <= 195 + slack) firstLow = i * uitest::kFrame;
    }
    EXPECT_NEAR(lowest, 195, slack);
    EXPECT_NEAR(highest, 205, slack);
    // One frame of tolerance on either side, because the time is noted in whole frames.
    EXPECT_GE(firstLow, 1.5f - uitest::kFrame);
    EXPECT_LE(firstLow, 2.3f + uitest::kFrame);
    // After several bobs there is still one action running: the repeat goes on and has not piled
    // up new ones.
    EXPECT_EQ(gem->runningActionCount(), 1u);
}

TEST_F(WidgetFactoriesTest, CaptionedMenuButtons) {
    int taps = 0;
    // Filled in by the factory through the last argument, so a caller can change the caption later
    // without searching for it.
    eng::Label* caption = nullptr;
    eng::MenuItemSprite* item = CreaterEx::createItemSprite(
        "img/buttons/close.png", Vec2(10, 20), eng::MenuItem::Handler([&](eng::MenuItem*) { ++taps; }), "Go",
        Color3B(1, 2, 3), 24, &caption);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->position(), Vec2(10, 20));
    EXPECT_EQ(item->contentSize(), eng::Size(40, 40));
    // Only the pressed picture is tinted; the normal one keeps its colour, and that difference is
    // what shows the press.
    EXPECT_EQ(item->selectedImage()->color(), CreaterEx::kPressedTint);
    EXPECT_EQ(item->normalImage()->color(), kWhite);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(item->getChildByTag(CreaterEx::kCaptionTag), caption);
    EXPECT_EQ(caption->zOrder(), 9);
    // The middle of the 40 x 40 picture would be (20, 20); this factory puts the caption one unit
    // higher. The scale-9 button below has its caption exactly in the middle, 255 / 2 and 62 / 2.
    EXPECT_EQ(caption->position(), Vec2(20, 21));
    EXPECT_EQ(caption->string(), "Go");
    EXPECT_EQ(caption->color(), Color3B(1, 2, 3));
    EXPECT_FLOAT_EQ(caption->fontSize(), 24);
    // Runs the handler directly, with no touch and without the item being in a menu.
    item->activate();
    EXPECT_EQ(taps, 1);

    eng::MenuItemSprite* wide = CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", eng::Size(255, 62),
                                                              Vec2(0, 0), eng::MenuItem::Handler(), "OK");
    EXPECT_EQ(wide->contentSize(), eng::Size(255, 62));
    EXPECT_NE(dynamic_cast<eng::Scale9Sprite*>(wide->normalImage()), nullptr);
    EXPECT_EQ(wide->selectedImage()->color(), CreaterEx::kPressedTint);
    EXPECT_EQ(wide->getChildByTag(CreaterEx::kCaptionTag)->position(), Vec2(127.5f, 31));

    // Without a text no caption child is made, so looking one up by its tag gives null.
    eng::MenuItemSprite* bare = CreaterEx::createItemSprite("img/buttons/close.png", Vec2(), eng::MenuItem::Handler());
    EXPECT_EQ(bare->getChildByTag(CreaterEx::kCaptionTag), nullptr);
    frames(1);
}

TEST_F(WidgetFactoriesTest, ControlButtonsOnScale9Backgrounds) {
    // A control calls a member function of a node, so the test needs a node class of its own to
    // count the presses.
    struct Target : eng::Node {
        int pressed = 0;
        void onPress(eng::Control*) { ++pressed; }
    };
    auto* target = eng::makeAutoreleased<Target>();
    scene->addChild(target);
    eng::ControlButton* b = WidgetCreator::createButton("img/buttons/bt_common.png", "img/buttons/bt_common_orange.png",
                                                        nullptr, target, &Target::onPress);
    ASSERT_NE(b, nullptr);
    // With no size given, the button takes that of its normal picture, 60 x 30.
    EXPECT_EQ(b->preferredSize(), eng::Size(60, 30));
    EXPECT_FALSE(b->zoomsOnTouchDown());
    // Two separate backgrounds, so the orange one really shows while the button is pressed.
    EXPECT_NE(b->backgroundForState(eng::ControlState::Highlighted), b->backgroundForState(eng::ControlState::Normal));
    // The handler is bound to the release inside the button and not to the press, so a finger that
    // slides off does not fire it.
    EXPECT_EQ(b->targetCount(eng::ControlEvent::UpInside), 1u);
    EXPECT_EQ(b->targetCount(eng::ControlEvent::TouchDown), 0u);
    b->setPosition(200, 200);
    scene->addChild(b);
    tap(Vec2(200, 200));
    EXPECT_EQ(target->pressed, 1);

    // Without a target nothing is registered, and the button can be made first and wired later.
    eng::ControlButton* silent = WidgetCreator::createButton("img/buttons/bt_common.png", nullptr, nullptr);
    EXPECT_EQ(silent->targetCount(eng::ControlEvent::UpInside), 0u);

    // The capture has to exist before the call, or the assertion message would be missed. The cast
    // selects the overload that takes sprites.
    eng::LogCapture log;
    EXPECT_EQ(WidgetCreator::createButton(static_cast<eng::Scale9Sprite*>(nullptr), nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.containsSubstring("Assert failed: WidgetCreator::createButton: the normal background is missing"));
}

TEST_F(WidgetFactoriesTest, FighterNamesCarryTheirLevel) {
    // The numbers are the lengths of the key and of the text, without a closing zero.
    gLanguage.setString("fighter_name_5", 14, "Hawk", 4);
    EXPECT_EQ(UtilEx::getFighterName(5, 4), "Hawk-IV");
    EXPECT_EQ(UtilEx::getFighterName(5, 15), "Hawk-XV");
    // Level 0 has no Roman numeral, and the dash goes with it.
    EXPECT_EQ(UtilEx::getFighterName(5, 0), "Hawk");
}

TEST_F(WidgetFactoriesTest, TheNotEnoughGemsBoxLeadsToTheShop) {
    // The text holds a backslash and an n as two characters, which is why its length is 16. The
    // box must turn them into a real line break, as checked at the end.
    gLanguage.setString("not_enough_gem_tip", 18, "Not enough\\ngems", 16);
    FakeStatusbar statusbar;
    // The link keeps a pointer to this local object, so it has to be cleared before the test
    // returns.
    StatusbarLink::setCurrent(&statusbar);

    UtilEx::showNotEnoughGemTip();
    auto* tip = dynamic_cast<NormalTip*>(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->zOrder(), 999);
    ASSERT_NE(tip->cancelButton(), nullptr);
    tap(centreOf(tip->okButton()));
    UtilEx::showNotEnoughGemTip();
    // Looked up again, because the first box closed with its answer and the old pointer must not
    // be used.
    tip = dynamic_cast<NormalTip*>(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag));
    ASSERT_NE(tip, nullptr);
    tap(centreOf(tip->cancelButton()));
    EXPECT_EQ(statusbar.journal, (std::vector<std::string>{"buy gems", "declined"}));

    // The status bar left while the box was up: the answer reaches no one.
    UtilEx::showNotEnoughGemTip();
    tip = dynamic_cast<NormalTip*>(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag));
    // Cleared between showing and tapping, so the box has to ask for the current status bar when
    // it is answered and cannot rely on one it saw on opening.
    StatusbarLink::setCurrent(nullptr);
    tap(centreOf(tip->okButton()));
    EXPECT_EQ(statusbar.journal.size(), 2u);

    // Without a status bar the box only informs.
    UtilEx::showNotEnoughGemTip();
    tip = dynamic_cast<NormalTip*>(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->cancelButton(), nullptr);
    eng::Label* text = nullptr;
    for (eng::Node* n : tip->window()->children())
        if (auto* l = dynamic_cast<eng::Label*>(n)) text = l;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string(), "Not enough\ngems");
    tap(centreOf(tip->okButton()));
    EXPECT_EQ(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag), nullptr);
}

} // namespace
