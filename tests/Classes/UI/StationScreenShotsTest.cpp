// The captain screen, its skill window and the shop drawn offscreen with the real
// pictures and fonts. Each frame is kept as a PNG file (in $VM_SCREENSHOT_DIR, else
// ./screenshots) for a person to look at, and a few places of it are checked: what should
// be there is drawn, and what should be dark is dark.
#include <gtest/gtest.h>

#include <string>

#include "StationScreenFixture.h"
#include "UI/CaptainInfo.h"
#include "UI/CaptainSkillUpgradeTip.h"
#include "UI/IAPLayer.h"
#include "UI/NormalTip.h"
#include "engine/render/GlTestSupport.h"
#include "engine/ui/MenuItem.h"

namespace {

class StationScreenShotsTest : public engtest::ScreenshotTest<stationtest::StationScreenTest, 640, 960> {
protected:
    // Draws one frame and keeps it, also for the pixel checks.
    void shoot(const std::string& name) {
        d.mainLoop(stationtest::kFrame);
        frame_ = ScreenshotTest::shoot(name);
    }
    engtest::Rgb at(float x, float y) const { return ScreenshotTest::at(frame_, x, y); }

    void tapRight(CaptainInfo* screen) {
        tap(screen->rightArrow());
        seconds(0.5f);
    }

    eng::Image frame_;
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
