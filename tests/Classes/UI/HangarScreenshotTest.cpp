// The hangar, its level-up and reform windows and the fragment list drawn offscreen from
// the shipped pictures, with a few pixels checked. Each frame is also kept as a PNG file
// (in $VM_SCREENSHOT_DIR, else ./screenshots) for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "HangarFixture.h"
#include "Model/CommonSave.h"
#include "UI/PlainReformTip.h"
#include "UI/PlainUpgradeTip.h"
#include "UI/TatterCollectionList.h"
#include "engine/label/Label.h"
#include "engine/render/GlTestSupport.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {

using engtest::Rgb;

// Joins the hangar's content fixture to the offscreen screenshot base. Levels, gems and fragments
// are set before the page or window that shows them is opened; then enough frames run for the
// animations before the picture is taken. Pixel checks compare sums or differences of channels
// with a wide margin rather than exact colours.
class HangarScreenshotTest : public engtest::ScreenshotTest<hangartest::HangarTest, 640, 960> {
protected:
    void SetUp() override {
        ScreenshotTest::SetUp();
        // A skip inside the base SetUp only returns from that call, so without this check the
        // lines below would go on to use the surface and load content for a test that is not going
        // to run.
        if (IsSkipped()) return;
        surface()->setClearColor(eng::Color4F(0.02f, 0.03f, 0.08f, 1));
        loadFighters();
        loadCaptain();
        loadGalaxies();
        // The status bar's content box behind the page.
        eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/main_under.png");
        // Anchored at the middle of its top edge, the box covers x 30 to 598 and y 20 down to -664
        // in the stand's coordinates. Its z order of -1 keeps it behind the page, which is added
        // later at the default order.
        box->setPreferredSize(eng::Size(568, 684));
        box->setAnchorPoint(eng::Vec2(0.5f, 1));
        box->setPosition(314, 20);
        stand->addChild(box, -1);
    }

    // Draws the scene once more and keeps it as <name>.png.
    eng::Image shoot(const std::string& name) {
        // Runs a frame first, so that changes made since the last one are in the picture.
        frames(1);
        return ScreenshotTest::shoot(name);
    }
    // Turns a point in the node's own coordinates into the scene's, where pixels are sampled; left
    // out, the point is the node's origin.
    static eng::Vec2 world(const eng::Node* node, eng::Vec2 local = eng::Vec2()) {
        return node->convertToWorldSpace(local);
    }
};

TEST_F(HangarScreenshotTest, TheHangar) {
    // Level 6 is what puts the border between lit and unlit at pips 6 and 7, the two sampled at
    // their centres below.
    setLevel(1, 6);
    setGems(5000);
    ASSERT_TRUE(gCommonSave.setInt(kSettingHaveTatter, 1));
    ASSERT_TRUE(gData.setCaptainLevel(1, 5));
    PlainInfoLayer* page = openHangarAndSettle();
    frames(20);
    const eng::Image frame = shoot("hangar");

    // Six lit pips in cyan, the seventh unlit.
    const eng::Vec2 lit = world(page->litPip(6), eng::Vec2(page->litPip(6)->contentSize().width / 2,
                                                           page->litPip(6)->contentSize().height / 2));
    const eng::Vec2 unlit = world(page->litPip(7), eng::Vec2(page->litPip(7)->contentSize().width / 2,
                                                             page->litPip(7)->contentSize().height / 2));
    const Rgb on = at(frame, lit.x, lit.y), off = at(frame, unlit.x, unlit.y);
    // Cyan is green and blue together, so their sum has to rise by more than 150 from the unlit
    // pip to the lit one. The check after it, blue well above red, rules out a pip that is merely
    // white.
    EXPECT_GT(on.g + on.b, off.g + off.b + 150) << "lit " << on.r << "," << on.g << "," << on.b << " unlit " << off.r
                                                 << "," << off.g << "," << off.b;
    EXPECT_GT(on.b, on.r + 60);
}

TEST_F(HangarScreenshotTest, TheHangarInChinese) {
    const std::string chinese = packagefiles::resource("Lang/lang.zh");
    gLanguage.load(chinese.data(), static_cast<unsigned>(chinese.size()), kLangZh);
    setLevel(81, 12);
    // SetUp loaded the galaxies while English was the language, so they are loaded again now that
    // the Chinese texts are in, before the page is built.
    loadGalaxies();
    PlainInfoLayer* page = openHangarAndSettle();
    page->displayPlainAnimation(page->fighterMenu()->getChildByTag(5));
    page->touchLockedPlain(page->fighterMenu()->getChildByTag(4));
    frames(12);
    shoot("hangar-zh");
    EXPECT_EQ(28, page->titleLabel()->fontSize()) << "Chinese sizes";
}

TEST_F(HangarScreenshotTest, TheLevelUpWindow) {
    setLevel(21, 9);
    setGems(5000);
    PlainInfoLayer* page = openHangarAndSettle();
    page->displayPlainAnimation(page->fighterMenu()->getChildByTag(2));
    page->touchUpgradePlain();
    frames(20);
    const eng::Image frame = shoot("hangar-level-up");

    PlainUpgradeTip* window = nullptr;
    // The page is not asked for its window; it is found by type among the content layer's
    // children, and stays null if the upgrade call opened none.
    for (eng::Node* child : page->contentLayer()->children())
        if (auto* w = dynamic_cast<PlainUpgradeTip*>(child)) window = w;
    ASSERT_NE(nullptr, window);
    // The shade darkens the page outside the box.
    const eng::Vec2 corner = world(page->contentLayer(), eng::Vec2(60, -670));
    const Rgb shaded = at(frame, corner.x, corner.y);
    // The three channels together must stay below 120, about 40 each.
    EXPECT_LT(shaded.r + shaded.g + shaded.b, 120);
}

TEST_F(HangarScreenshotTest, TheReformWindowAndItsResult) {
    setLevel(1, 15);
    setGems(30000);
    // Nine fragments give the window for a player who is short of them; the same window is opened
    // again below with twelve, which is enough.
    ASSERT_TRUE(gData.setTatterNumber(100, 9));
    PlainInfoLayer* page = openHangarAndSettle();
    page->touchReformPlain();
    frames(20);
    shoot("hangar-reform-short");
    PlainReformTip* window = nullptr;
    for (eng::Node* child : page->contentLayer()->children())
        if (auto* w = dynamic_cast<PlainReformTip*>(child)) window = w;
    ASSERT_NE(nullptr, window);
    // The first window is closed before the count changes, so the second one is built from the new
    // number.
    window->touchClose();

    ASSERT_TRUE(gData.setTatterNumber(100, 12));
    page->touchReformPlain();
    frames(20);
    const eng::Image offer = shoot("hangar-reform");
    // Cleared because it still points at the closed window; otherwise the assertion below could
    // pass without a new one.
    window = nullptr;
    for (eng::Node* child : page->contentLayer()->children())
        if (auto* w = dynamic_cast<PlainReformTip*>(child)) window = w;
    ASSERT_NE(nullptr, window);
    // The text's parent is the bar itself. The point lies 20 from its left edge, inside the part
    // that is filled when there are enough fragments.
    const eng::Vec2 bar = world(window->fragmentBarText()->parent(), eng::Vec2(20, 22));
    const Rgb green = at(offer, bar.x, bar.y);
    EXPECT_GT(green.g, green.r + 40) << "enough fragments: a green bar";

    window->touchReform();
    // Gives the reform time to play out before the last picture, which is kept for viewing and has
    // no pixel check.
    frames(30);
    shoot("hangar-reform-done");
}

TEST_F(HangarScreenshotTest, TheFragmentList) {
    ASSERT_TRUE(gCommonSave.setInt(kSettingHaveTatter, 1));
    // Two different fragments are owned before the page opens, 12 of number 100 and 3 of number
    // 301, so the list has more than one entry to draw.
    ASSERT_TRUE(gData.setTatterNumber(100, 12));
    ASSERT_TRUE(gData.setTatterNumber(301, 3));
    PlainInfoLayer* page = openHangarAndSettle();
    page->showTatterCollection();
    frames(20);
    shoot("hangar-fragments");
    EXPECT_NE(nullptr, TatterCollectionList::getInstance());
}

} // namespace
