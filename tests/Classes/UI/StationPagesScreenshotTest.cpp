// The station pages drawn for real, offscreen, in both languages, with the package's own
// pictures and data: each frame must show the page (not the bare background), and the two
// languages must differ where the page's words are. The frames are kept as PNG files (in
// $VM_SCREENSHOT_DIR, else ./screenshots) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>

#include "Classes/Model/TestDataLoader.h"
#include "Model/AchievementLoader.h"
#include "Model/CollectionLoader.h"
#include "Model/DataManager.h"
#include "StationPageFixture.h"
#include "UI/AboutLayer.h"
#include "UI/Achievement.h"
#include "UI/Collection.h"
#include "UI/HelpLayer.h"
#include "UI/Options.h"
#include "UI/RateGameTip.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

using eng::Vec2;

class StationPagesScreenshotTest : public engtest::ScreenshotTest<stationtest::StationPageTest, 640, 960> {
protected:
    void SetUp() override {
        ScreenshotTest::SetUp();
        if (IsSkipped()) return;
        // The real pictures, not the blank stand-ins of the widget tests.
        eng::TextureCache::instance().removeAll();
        loadPlayerFighters();
        reloadAchievements();
        const std::string collections = packagefiles::resource("Units/Collection");
        ASSERT_TRUE(CollectionLoader().parseFromXml(collections.data(), collections.size()));
        holdArticles(1, {1, 2, 1, 1, 3});
        holdArticles(6, {1, 0, 1});

        // The station around the stand: its backdrop and the stand's own pictures.
        eng::Sprite* backdrop = eng::Sprite::create("img/background_main.png");
        backdrop->setPosition(320, 480);
        scene->addChild(backdrop, -100);
        for (const auto& [image, y, z] : {std::tuple{"img/main_ui_stand_up.png", 45.0f, 9990},
                                          std::tuple{"img/main_ui_stand_down.png", 0.0f, 9999}}) {
            eng::Scale9Sprite* piece = eng::Scale9Sprite::create(image);
            piece->setPreferredSize(eng::Size(628, 142));
            piece->setAnchorPoint(eng::Vec2(0, 0));
            piece->setPosition(0, y);
            stand->addChild(piece, z);
        }
    }
    void TearDown() override {
        ScreenshotTest::TearDown();
        eng::TextureCache::instance().removeAll();
    }

    // The package's achievements, with some progress to show: a win to claim (1), gems
    // gained (2), kills under way (4), a captain goal claimed (10).
    static void reloadAchievements() {
        gMainInterfaceManager.removeAllAchievementGalaxy();
        gData.setAchievementType(1, 1, 0, 1);
        gData.setAchievementType(2, 1, 0, 200);
        gData.setAchievementType(4, 1, 0, 37);
        gData.setAchievementType(10, 1, 1, 5);
        const std::string achievements = packagefiles::resource("Units/Achievement");
        ASSERT_TRUE(AchievementLoader().parseFromXml(achievements.data(), achievements.size()));
    }

    void language(int lan) {
        ASSERT_TRUE(testDataLoader().loadBuiltinLanguage(lan));
    }

    // Runs the frames, then reads the last one back and keeps it.
    eng::Image shoot(const std::string& name, int settle = 40) {
        frames(settle);
        return ScreenshotTest::shoot(name);
    }

    // Pixels (sampled every 4th in each direction) that differ between two frames in a
    // band of window rows, counted from the top.
    static int differing(const eng::Image& a, const eng::Image& b, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; y += 4)
            for (int x = 0; x < a.width; x += 4) {
                uint8_t p[4], q[4];
                a.pixel(x, y, p);
                b.pixel(x, y, q);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
            }
        return n;
    }

    // One page in both languages: built by `make` on a fresh scene each time.
    void both(const std::string& name, const std::function<void()>& make, int wordsTop, int wordsBottom) {
        eng::Image bare = shoot(name + "-bare", 1);
        language(0);
        make();
        eng::Image en = shoot(name + "-en");
        clearPages();
        language(1);
        make();
        eng::Image zh = shoot(name + "-zh");
        clearPages();
        EXPECT_GT(differing(bare, en, 100, 900), 500) << name << ": the page is drawn";
        EXPECT_GT(differing(en, zh, wordsTop, wordsBottom), 20) << name << ": the words follow the language";
    }
    void clearPages() {
        for (eng::Node* n : std::vector<eng::Node*>(stand->children().begin(), stand->children().end()))
            if (dynamic_cast<eng::Layer*>(n)) n->removeFromParent();
        for (eng::Node* n : std::vector<eng::Node*>(scene->children().begin(), scene->children().end()))
            if (n != stand && dynamic_cast<eng::Layer*>(n)) n->removeFromParent();
        frames(1);
    }
};

TEST_F(StationPagesScreenshotTest, Achievements) {
    both("achievements", [this] { stand->addChild(Achievement::initLayer()); }, 150, 830);
}

TEST_F(StationPagesScreenshotTest, AchievementClaimWithItsDialogAndAToast) {
    gMainInterfaceManager.registerEventObserve();
    both(
        "achievement-claim",
        [this] {
            reloadAchievements();
            Achievement* page = Achievement::initLayer();
            stand->addChild(page);
            frames(20);
            tap(centreOf(page->getList()->getChildByTag(Achievement::kRowTag + 1)->getChildByTag(1)));
            // 800 gems more complete the gem collector, whose toast slides in.
            gDataManager.gainGem(800, false);
        },
        300, 700);
}

TEST_F(StationPagesScreenshotTest, Collection) {
    both("collection", [this] { stand->addChild(Collection::initLayer()); }, 150, 830);
}

TEST_F(StationPagesScreenshotTest, CollectionWithAFragmentReward) {
    holdArticles(1, {1, 0, 1, 1, 1});   // nothing to exchange: the page of the current galaxy
    gData.setCurrentGalaxy(2);
    both("collection-fragment", [this] { stand->addChild(Collection::initLayer()); }, 150, 830);
}

TEST_F(StationPagesScreenshotTest, OptionsPage) {
    both("options", [this] { stand->addChild(Options::initLayer(false)); }, 150, 830);
}

TEST_F(StationPagesScreenshotTest, OptionsPopupOverTheTitle) {
    both(
        "options-popup",
        [this] {
            Options* popup = Options::initLayer(true);
            popup->setPosition(Options::kPopupX, Options::kPopupY);
            scene->addChild(popup, Options::kPopupZ);
        },
        300, 700);
}

TEST_F(StationPagesScreenshotTest, Help) {
    both(
        "help",
        [this] {
            Options* options = Options::initLayer(false);
            stand->addChild(options);
            frames(12);
            options->touchHelp();
        },
        150, 830);
}

TEST_F(StationPagesScreenshotTest, Credits) {
    both(
        "credits",
        [this] {
            Options* options = Options::initLayer(false);
            stand->addChild(options);
            frames(12);
            options->touchAbout();
        },
        150, 830);
}

TEST_F(StationPagesScreenshotTest, RatingPrompt) {
    both(
        "rating",
        [this] {
            Options* options = Options::initLayer(false);
            stand->addChild(options);
            options->addChild(RateGameTip::initLayer(true, false), 9999);
        },
        300, 700);
}

} // namespace
