// The hangar, its level-up and reform windows and the fragment list drawn offscreen from
// the shipped pictures, with a few pixels checked. Each frame is also written as a PNG
// (into $VM_SCREENSHOT_DIR, else ./screenshots) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "HangarFixture.h"
#include "Model/CommonSave.h"
#include "UI/PlainReformTip.h"
#include "UI/PlainUpgradeTip.h"
#include "UI/TatterCollectionList.h"
#include "engine/label/Label.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {

using hangartest::HangarTest;

struct Rgb {
    int r, g, b;
};

class HangarScreenshotTest : public HangarTest {
public:
    static void SetUpTestSuite() {
        context() = eng::GlContext::createOffscreen(static_cast<int>(hangartest::kWindow.width),
                                                    static_cast<int>(hangartest::kWindow.height));
        if (context()) renderer() = eng::GlRenderer::create();
    }
    static void TearDownTestSuite() {
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        renderer().reset();
        context().reset();
    }

protected:
    static std::unique_ptr<eng::GlContext>& context() {
        static std::unique_ptr<eng::GlContext> c;
        return c;
    }
    static std::unique_ptr<eng::GlRenderer>& renderer() {
        static std::unique_ptr<eng::GlRenderer> r;
        return r;
    }

    void SetUp() override {
        if (!renderer())
            GTEST_SKIP() << "no OpenGL ES 2.0 context (" << eng::GlContext::lastError() << "); nothing is drawn";
        HangarTest::SetUp();
        d.setRenderer(renderer().get());
        renderer()->setClearColor(eng::Color4F(0.02f, 0.03f, 0.08f, 1));
        loadFighters();
        loadCaptain();
        loadGalaxies();
        // The status bar's content box behind the page.
        eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/main_under.png");
        box->setPreferredSize(eng::Size(568, 684));
        box->setAnchorPoint(eng::Vec2(0.5f, 1));
        box->setPosition(314, 20);
        stand->addChild(box, -1);
    }

    // Draws the scene now and writes it as <name>.png.
    eng::Image shoot(const std::string& name) {
        d.mainLoop(hangartest::kFrame);
        eng::Image frame;
        EXPECT_TRUE(renderer()->readPixels(frame.rgba, frame.width, frame.height));
        const char* dir = std::getenv("VM_SCREENSHOT_DIR");
        const std::filesystem::path folder = dir && *dir ? dir : "screenshots";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::filesystem::path file = folder / (name + ".png");
        std::string why;
        EXPECT_TRUE(eng::writePng(file.string(), frame, &why)) << why;
        std::printf("screenshot: %s\n", std::filesystem::absolute(file).c_str());
        return frame;
    }
    // The pixel at a point of the window (y up), as drawn.
    static Rgb at(const eng::Image& frame, float x, float y) {
        uint8_t p[4];
        frame.pixel(static_cast<int>(x), frame.height - 1 - static_cast<int>(y), p);
        return Rgb{p[0], p[1], p[2]};
    }
    static eng::Vec2 world(const eng::Node* node, eng::Vec2 local = eng::Vec2()) {
        return node->convertToWorldSpace(local);
    }
};

TEST_F(HangarScreenshotTest, TheHangar) {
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
    EXPECT_GT(on.g + on.b, off.g + off.b + 150) << "lit " << on.r << "," << on.g << "," << on.b << " unlit " << off.r
                                                 << "," << off.g << "," << off.b;
    EXPECT_GT(on.b, on.r + 60);
}

TEST_F(HangarScreenshotTest, TheHangarInChinese) {
    const std::string chinese = packagefiles::resource("Lang/lang.zh");
    gLanguage.load(chinese.data(), static_cast<unsigned>(chinese.size()), kLangZh);
    setLevel(81, 12);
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
    for (eng::Node* child : page->contentLayer()->children())
        if (auto* w = dynamic_cast<PlainUpgradeTip*>(child)) window = w;
    ASSERT_NE(nullptr, window);
    // The shade darkens the page outside the box.
    const eng::Vec2 corner = world(page->contentLayer(), eng::Vec2(60, -670));
    const Rgb shaded = at(frame, corner.x, corner.y);
    EXPECT_LT(shaded.r + shaded.g + shaded.b, 120);
}

TEST_F(HangarScreenshotTest, TheReformWindowAndItsResult) {
    setLevel(1, 15);
    setGems(30000);
    ASSERT_TRUE(gData.setTatterNumber(100, 9));
    PlainInfoLayer* page = openHangarAndSettle();
    page->touchReformPlain();
    frames(20);
    shoot("hangar-reform-short");
    PlainReformTip* window = nullptr;
    for (eng::Node* child : page->contentLayer()->children())
        if (auto* w = dynamic_cast<PlainReformTip*>(child)) window = w;
    ASSERT_NE(nullptr, window);
    window->touchClose();

    ASSERT_TRUE(gData.setTatterNumber(100, 12));
    page->touchReformPlain();
    frames(20);
    const eng::Image offer = shoot("hangar-reform");
    window = nullptr;
    for (eng::Node* child : page->contentLayer()->children())
        if (auto* w = dynamic_cast<PlainReformTip*>(child)) window = w;
    ASSERT_NE(nullptr, window);
    const eng::Vec2 bar = world(window->fragmentBarText()->parent(), eng::Vec2(20, 22));
    const Rgb green = at(offer, bar.x, bar.y);
    EXPECT_GT(green.g, green.r + 40) << "enough fragments: a green bar";

    window->touchReform();
    frames(30);
    shoot("hangar-reform-done");
}

TEST_F(HangarScreenshotTest, TheFragmentList) {
    ASSERT_TRUE(gCommonSave.setInt(kSettingHaveTatter, 1));
    ASSERT_TRUE(gData.setTatterNumber(100, 12));
    ASSERT_TRUE(gData.setTatterNumber(301, 3));
    PlainInfoLayer* page = openHangarAndSettle();
    page->showTatterCollection();
    frames(20);
    shoot("hangar-fragments");
    EXPECT_NE(nullptr, TatterCollectionList::getInstance());
}

} // namespace
