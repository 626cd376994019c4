// The captain screen, its skill window and the shop drawn offscreen with the real
// pictures and fonts. Each frame is written to station-shots/ in the working folder (or
// $VM_SHOT_DIR) for a person to look at, and a few places of it are checked: what should
// be there is drawn, and what should be dark is dark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "StationScreenFixture.h"
#include "UI/CaptainInfo.h"
#include "UI/CaptainSkillUpgradeTip.h"
#include "UI/IAPLayer.h"
#include "UI/NormalTip.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/ui/MenuItem.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    int brightest() const { return std::max(r, std::max(g, b)); }
};

class StationScreenShotsTest : public stationtest::StationScreenTest {
protected:
    void SetUp() override {
        context_ = eng::GlContext::createOffscreen(640, 960);
        if (context_) renderer_ = eng::GlRenderer::create();
        if (!renderer_)
            GTEST_SKIP() << "no OpenGL ES 2.0 context (" << eng::GlContext::lastError() << "); nothing is drawn";
        StationScreenTest::SetUp();
        d.setRenderer(renderer_.get());
        renderer_->setClearColor(eng::Color4F(0, 0, 0, 1));
    }
    void TearDown() override {
        if (!renderer_) return;
        StationScreenTest::TearDown();
        renderer_.reset();
        context_.reset();
    }

    // Draws one frame and writes it; the frame is kept for pixel checks.
    void shoot(const std::string& name) {
        d.mainLoop(stationtest::kFrame);
        ASSERT_TRUE(renderer_->readPixels(frame_.rgba, frame_.width, frame_.height));
        const char* dir = std::getenv("VM_SHOT_DIR");
        const fs::path folder = dir && *dir ? fs::path(dir) : fs::current_path() / "station-shots";
        fs::create_directories(folder);
        const fs::path file = folder / (name + ".png");
        std::string why;
        ASSERT_TRUE(eng::writePng(file.string(), frame_, &why)) << why;
        std::printf("screenshot: %s\n", file.string().c_str());
    }
    // The colour at a design point (the frame is the design size, first row at the top).
    Rgb at(float x, float y) const {
        uint8_t p[4];
        frame_.pixel(static_cast<int>(x), frame_.height - 1 - static_cast<int>(y), p);
        return Rgb{p[0], p[1], p[2]};
    }

    void tapRight(CaptainInfo* screen) {
        tap(screen->rightArrow());
        seconds(0.5f);
    }

    eng::Image frame_;

private:
    std::unique_ptr<eng::GlContext> context_;
    std::unique_ptr<eng::GlRenderer> renderer_;
};

TEST_F(StationScreenShotsTest, CaptainScreen) {
    gData.updateDiamon(2468);
    CaptainInfo* screen = CaptainInfo::initLayer();
    scene->addChild(screen, -1);
    seconds(1.2f);
    shoot("captain-screen");
    EXPECT_GT(at(450, 880).brightest(), 60) << "the yellow name strip";
    EXPECT_GT(at(20, 935).brightest(), 20) << "the top bar's diamond";
    EXPECT_GT(at(100, 770).brightest(), 30) << "the portrait";
    EXPECT_LT(at(320, 40).brightest(), 10) << "below the screen nothing is drawn";

    // A locked captain bought with money.
    tapRight(screen);
    tapRight(screen);
    shoot("captain-screen-locked");
    EXPECT_EQ(screen->shownCaptainId(), 3);
}

TEST_F(StationScreenShotsTest, SkillWindow) {
    gData.setCaptainLevel(1, 10);
    gData.setCaptainSkills(1, {3, 0, 0});
    gData.setCaptainSkillsExperience(1, {20, 0, 0});
    loadCaptainsForTheScreen();
    CaptainInfo* screen = CaptainInfo::initLayer();
    scene->addChild(screen, -1);
    seconds(1);
    tap(screen->skillButton(1));
    seconds(0.5f);
    ASSERT_NE(CaptainSkillUpgradeTip::getInstance(), nullptr);
    shoot("skill-window");
    EXPECT_GT(at(320, 480).brightest(), 20) << "the window";
    EXPECT_LT(at(10, 30).brightest(), 60) << "the shade over the screen";

    // A skill of a captain not bought yet.
    CaptainSkillUpgradeTip::getInstance()->touchCloseButton();
    seconds(0.2f);
    tapRight(screen);
    tapRight(screen);
    tap(screen->skillButton(1));
    seconds(0.5f);
    ASSERT_TRUE(CaptainSkillUpgradeTip::getInstance()->isLocked());
    shoot("skill-window-locked");
}

TEST_F(StationScreenShotsTest, Shop) {
    IAPLayer* shop = IAPLayer::initLayer();
    scene->addChild(shop, -1);
    shop->showGemUI();
    seconds(0.6f);
    shoot("shop-gems");
    EXPECT_GT(at(320, 800).brightest(), 30) << "the first pack row";
    EXPECT_LT(at(320, 40).brightest(), 10) << "below the panel nothing is drawn";

    shop->showEnergyUI();
    seconds(0.6f);
    tap(shop->countButton());
    frames(1);
    shoot("shop-energy");
    EXPECT_GT(at(320, 850).brightest(), 30) << "the exchange box";

    // A purchase waiting for the host.
    struct Quiet final : eng::HostBridge {
        void openWebBrowser(const std::string&) override {}
        void quitGame() override {}
        std::string getVersion() override { return ""; }
        std::optional<eng::HostTable> checkAppVersion() override { return std::nullopt; }
        bool startIAPay(const eng::PaymentRequest&) override { return true; }
        bool isNetReachable() override { return true; }
    } quiet;
    eng::HostBridge::install(&quiet);
    tap(shop->countButton());
    tap(shop->buyButton(true, 1));
    dynamic_cast<NormalTip*>(shop->getChildByTag(IAPLayer::kConfirmTag))->touchOK();
    seconds(0.5f);
    shoot("shop-waiting");
    EXPECT_LT(at(320, 800).brightest(), 120) << "the mask darkens the panel";
    eng::HostBridge::install(nullptr);
}

TEST_F(StationScreenShotsTest, ShopInChinese) {
    useLanguage(kLangZh);
    IAPLayer* shop = IAPLayer::initLayer();
    scene->addChild(shop, -1);
    shop->showGemUI();
    seconds(0.6f);
    shoot("shop-gems-zh");
    EXPECT_GT(at(320, 800).brightest(), 30) << "the first pack row";
}

} // namespace
