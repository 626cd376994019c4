// The status bar: its numbers following the currency events, its banners, the doors to
// the captain screen and the shop, the back key, the station guide's steps and the app
// update offer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Model/EventRecorder.h"
#include "Game/GameDirector.h"
#include "GameApplication.h"
#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "GameObject/Captain.h"
#include "Model/DataManager.h"
#include "StationFixture.h"
#include "UI/CaptainInfo.h"
#include "UI/GalaxyMap.h"
#include "UI/IAPLayer.h"
#include "UI/MiniLoading.h"
#include "UI/MissionList.h"
#include "UI/NormalTip.h"
#include "UI/StationBadges.h"
#include "UI/StationPanel.h"
#include "UI/UtilEx.h"
#include "Utils/UpgradeAppManager.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;
using stationtest::StationTest;

// Cases drive the live status bar and read it back through its accessors. bar() looks the
// singleton up on each call, and the helpers below use the result without a null check, so a test
// has to open the hub before it calls them.
class StatusbarTest : public StationTest {
protected:
    Statusbar* bar() const { return Statusbar::getInstance(); }
    // Each visible cell adds one, so this stops at the number of cells the bar has. Energy above
    // that has to be read from the extra label instead.
    int litCells() const {
        int n = 0;
        for (eng::Sprite* cell : bar()->energyCells()) n += cell->isVisible();
        return n;
    }
    // A hidden label reads as an empty string whatever text it still holds, so comparing with
    // "MAX" or "Loading" checks the visibility and the text at once.
    std::string state() const { return bar()->stateLabel()->isVisible() ? bar()->stateLabel()->string() : ""; }

    // An achievement page whose record 1 is complete and not yet claimed.
    void addClaimablePage(int index) {
        auto* page = new AchievementGalaxy();
        page->setName("page" + std::to_string(index));
        page->setIndex(index);
        auto* record = new AchievementType();
        record->setId(1);
        record->setKind(0);
        record->setTarget(1);
        record->setExchange(index, 0);
        // Progress 1 reaches the target of 1, which makes the record complete. Setting up such a
        // page can itself raise the unseen count, so a test that compares exact counts has to
        // clear it first.
        record->setCurrentProgress(1);
        page->addAchievementType(record);
        page->setCount(1);
        // A failed assertion here leaves only this helper. The calling test carries on and then
        // fails at its own checks.
        ASSERT_TRUE(gMainInterfaceManager.addAchievementGalaxy(page));
    }
};

TEST_F(StatusbarTest, GemsAndEnergyFollowTheirEvents) {
    ASSERT_NE(openHub(), nullptr);
    EXPECT_EQ(bar()->gemLabel()->string(), "200");
    EXPECT_EQ(litCells(), 10);
    EXPECT_EQ(state(), "MAX");

    // 200 + 1,234,367 = 1,234,567. The label is read with no frame in between, so the event has to
    // update the number at once; only the colour flash takes time.
    ASSERT_EQ(gDataManager.gainGem(1234367, false), DataManager::kDone);
    EXPECT_EQ(bar()->gemLabel()->string(), "1,234,567");
    frames(4);   // most of the 0.16 s towards cyan
    // Going from white to cyan takes out red and leaves green at 255. Four frames end just short
    // of the 0.16 s, so red gets an upper bound and not an exact value.
    EXPECT_LT(bar()->gemBar()->color().r, 80);
    EXPECT_EQ(bar()->gemBar()->color().g, 255);
    frames(8);   // and the 0.16 s back
    EXPECT_EQ(bar()->gemBar()->color(), eng::Color3B(255, 255, 255));
    ASSERT_EQ(gDataManager.spendGem(567, false), DataManager::kDone);
    // 1,234,567 - 567 = 1,234,000, which also checks that a group of zeros is written out in full.
    EXPECT_EQ(bar()->gemLabel()->string(), "1,234,000");
    frames(4);   // towards red
    // The flash for spending is the mirror case: red holds at 255 while green falls, so the two
    // directions can be told apart by these channels.
    EXPECT_EQ(bar()->gemBar()->color().r, 255);
    EXPECT_LT(bar()->gemBar()->color().g, 140);

    // Down to 9: the clock has no server time yet, so it says it is loading.
    ASSERT_EQ(gDataManager.spendEnergy(1, false), DataManager::kDone);
    EXPECT_EQ(litCells(), 9);
    EXPECT_EQ(bar()->energy(), 9);
    EXPECT_EQ(state(), "Loading");
    EXPECT_FALSE(bar()->countdownLabel()->isVisible());
    EXPECT_FLOAT_EQ(bar()->stateLabel()->scaleX(), 0.55f);
    EXPECT_FLOAT_EQ(bar()->stateLabel()->scaleY(), 0.65f);
    ASSERT_EQ(gDataManager.spendEnergy(5, false), DataManager::kDone);
    EXPECT_EQ(litCells(), 4);
    // Purchases may take it past ten: all cells and the count above.
    ASSERT_EQ(gDataManager.gainEnergy(9, false), DataManager::kDone);
    // 4 + 9 = 13: the ten cells are lit and the remaining 3 goes to the extra label. The state
    // returns to "MAX" because nothing is left to refill.
    EXPECT_EQ(litCells(), 10);
    EXPECT_TRUE(bar()->extraEnergyLabel()->isVisible());
    EXPECT_EQ(bar()->extraEnergyLabel()->string(), "3");
    EXPECT_EQ(state(), "MAX");
}

TEST_F(StatusbarTest, TheFirstFragmentStartsTheFragmentStepOnlyOverTheHangarAndNeverLocksTheStation) {
    ASSERT_NE(openHub(), nullptr);
    // Hangar closed: the guide layer is made, no step starts.
    ASSERT_EQ(gDataManager.gainTatter(100, 1, false), DataManager::kDone);
    EXPECT_EQ(gCommonSave.getInt(kSettingHaveTatter), 1);
    EXPECT_NE(bar()->getChildByTag(Statusbar::kGuideLayerTag), nullptr);
    // Step 0 means that no step is running. The guide layer may already exist in that state, so
    // the layer alone does not show that the guide is active.
    EXPECT_EQ(bar()->guideStep(), 0);

    bar()->loadingUI(kPanelPlainInfo);
    frames(8);
    ASSERT_TRUE(MiniLoading::isSameUI(kPanelPlainInfo));
    // The panel load itself asked for the step: touch goes off until it is shown.
    EXPECT_EQ(bar()->guideStep(), 16);
    // The lock has two halves, the carousel's touch delegate and the bar's menu. Both are checked
    // here and again after the release, since either one left off would leave part of the station
    // dead.
    EXPECT_FALSE(MainButtonList::getInstance()->carousel()->getHasTargetDelegate());
    EXPECT_FALSE(bar()->menu()->isEnabled());
    // The hangar has no fragment button to point at: touch comes back, the step is not done.
    seconds(0.6f);
    EXPECT_EQ(bar()->guideStep(), 0);
    EXPECT_TRUE(MainButtonList::getInstance()->carousel()->getHasTargetDelegate());
    EXPECT_TRUE(bar()->menu()->isEnabled());
    EXPECT_EQ(gCommonSave.getInt(kSettingTutorial4), 0);
}

TEST_F(StatusbarTest, ClaimableAchievementsShowTheBannerAndTheBadgeAfterAnyEvent) {
    ASSERT_NE(openHub(), nullptr);
    EXPECT_EQ(bar()->achievementBanner(), nullptr);
    addClaimablePage(1);
    // The check starts from the unseen count of a galaxy, not from its page. A claimable record
    // whose count is zero brings up no banner, so the test needs both.
    gData.addHaveAchievementCount(1);
    gDataManager.gainDiamon(1, false);   // any event the registry handles
    ASSERT_NE(bar()->achievementBanner(), nullptr);
    auto* text = bar()->achievementBanner()->getChildByTagAs<eng::Label>(Statusbar::kBannerTextTag);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->string(), "New achievements to claim!");
    EXPECT_EQ(text->color(), eng::Color3B(255, 255, 0));
    EXPECT_NE(MainButtonList::getInstance()->panelButton(kPanelAchievement)->getChildByTag(
                  MainButtonList::kAchievementBadgeTag),
              nullptr);
    // Nothing unseen any more: both go.
    gData.clearHaveAchievementCount(1);
    // The record is still complete and unclaimed here. Clearing the count is enough to take the
    // banner and the badge away at the next event.
    gDataManager.gainDiamon(1, false);
    EXPECT_EQ(bar()->achievementBanner(), nullptr);
    EXPECT_EQ(MainButtonList::getInstance()->panelButton(kPanelAchievement)->getChildByTag(
                  MainButtonList::kAchievementBadgeTag),
              nullptr);
}

TEST_F(StatusbarTest, AGalaxyWithNothingToClaimHasItsCountClearedAndTheNextIsNotLookedAt) {
    addClaimablePage(3);
    // This page gets no record at all, so galaxy 2 can have an unseen count with nothing behind it
    // to claim.
    auto* page2 = new AchievementGalaxy();
    page2->setName("page2");
    page2->setIndex(2);
    ASSERT_TRUE(gMainInterfaceManager.addAchievementGalaxy(page2));
    auto counts = [] {
        // The values start at -1, so a read that fills nothing in cannot pass for a count of zero.
        int a = -1, b = -1, c = -1;
        gData.getHaveAchievementCount(a, b, c);
        return std::vector<int>{a, b, c};
    };
    gData.clearHaveAchievementCount(3);   // the completed record counted itself
    EXPECT_EQ(StationBadges::checkAchievements(), StationBadges::Achievements::Remove);
    // The counts become 0, 2 and 5. The first check stops at galaxy 2, finds nothing to claim,
    // clears its 2 and answers Keep, leaving 0, 0, 5. Only the second check reaches galaxy 3, and
    // it leaves the 5 in place.
    for (int g : {2, 2, 3, 3, 3, 3, 3}) gData.addHaveAchievementCount(g);
    EXPECT_EQ(StationBadges::checkAchievements(), StationBadges::Achievements::Keep);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 5}));
    // The next check gets to galaxy 3, which has something to claim.
    EXPECT_EQ(StationBadges::checkAchievements(), StationBadges::Achievements::Show);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 5}));
}

TEST_F(StatusbarTest, RemovingTheCollectionBannerBringsARaisedAchievementBannerDown) {
    // One of each of the kinds 1 to 5 brings up the collection banner. Taking kind 3 back to 0
    // further down breaks the set and removes it.
    for (int k = 1; k <= 5; ++k) gData.setCollectionNumber(k, 1);
    ASSERT_NE(openHub(), nullptr);
    ASSERT_NE(bar()->collectionBanner(), nullptr);
    addClaimablePage(1);
    gData.addHaveAchievementCount(1);
    // This runs while the collection banner is up, so the achievement banner is placed 40 above
    // it. In the other order the test would not start from a raised banner.
    bar()->censorNewAchievement();
    ASSERT_NE(bar()->achievementBanner(), nullptr);
    const float raised = bar()->achievementBanner()->position().y;
    EXPECT_FLOAT_EQ(raised - bar()->collectionBanner()->position().y, 40);
    gData.setCollectionNumber(3, 0);
    bar()->censorNewCollection();
    EXPECT_EQ(bar()->collectionBanner(), nullptr);
    seconds(0.5f);
    EXPECT_NEAR(bar()->achievementBanner()->position().y, raised - 40, 0.01);
    // Checking again does not lower it further.
    bar()->censorNewCollection();
    seconds(0.5f);
    // A second lowering would put the banner at raised - 80, so the same expected height as before
    // shows that the move happens once.
    EXPECT_NEAR(bar()->achievementBanner()->position().y, raised - 40, 0.01);
}

TEST_F(StatusbarTest, TheHeadOpensTheCaptainScreenByLoweringTheStandAndBackRaisesIt) {
    setWindow(960);
    ASSERT_NE(openHub(), nullptr);
    tap(centreOf(bar()->captainHead()));
    EXPECT_FALSE(bar()->menu()->isEnabled());
    CaptainInfo* screen = CaptainInfo::getInstance();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->parent(), bar());
    // A z order of -1 puts the screen beneath the bar's own children, so the head and the back
    // item stay on top of it.
    EXPECT_EQ(screen->zOrder(), -1);
    frames(15);   // 0.5 s
    EXPECT_TRUE(bar()->isStandDown());
    EXPECT_FLOAT_EQ(MainButtonList::getInstance()->position().y, MainButtonList::kDownY);
    EXPECT_FALSE(MainButtonList::getInstance()->carousel()->getHasTargetDelegate());
    // A small window puts the back-captain item in the head's place.
    ASSERT_NE(bar()->backCaptainItem(), nullptr);
    EXPECT_FALSE(bar()->captainHead()->isVisible());
    frames(4);
    // 15 + 4 frames are a little over 0.6 s. The menu locked by the tap comes back only then,
    // after the stand is already down.
    EXPECT_TRUE(bar()->menu()->isEnabled());

    tap(centreOf(bar()->backCaptainItem()));
    EXPECT_EQ(bar()->backCaptainItem(), nullptr);
    EXPECT_TRUE(bar()->captainHead()->isVisible());
    // The back item goes at the tap, but the captain screen is only expected to be gone once the
    // stand has had time to rise.
    frames(20);   // 0.62 s
    EXPECT_EQ(CaptainInfo::getInstance(), nullptr);
    EXPECT_TRUE(bar()->isStandUp());
    EXPECT_TRUE(bar()->menu()->isEnabled());
    EXPECT_TRUE(MainButtonList::getInstance()->carousel()->getHasTargetDelegate());
    EXPECT_FLOAT_EQ(MainButtonList::getInstance()->position().y, 0);
}

TEST_F(StatusbarTest, TheBarsOpenTheShopOnTheirPageAndTheStageListHidesMeanwhile) {
    ASSERT_NE(openHub(), nullptr);
    tap(centreOf(GalaxyMap::getInstance()->pointOf(1)));
    ASSERT_NE(MissionList::getInstance(), nullptr);
    tap(centreOf(bar()->gemBar()));
    IAPLayer* shop = IAPLayer::getInstance();
    ASSERT_NE(shop, nullptr);
    // The stage list is hidden, not closed: its instance stays alive under the shop and is shown
    // again after the way back.
    EXPECT_FALSE(MissionList::getInstance()->isVisible());
    frames(18);
    EXPECT_TRUE(bar()->isStandDown());
    EXPECT_TRUE(bar()->menu()->isEnabled());   // after 0.6 s
    // The shop is open: the other bar switches its page, and the wait is shorter.
    tap(centreOf(bar()->energyBar()));
    EXPECT_EQ(IAPLayer::getInstance(), shop);
    // Ten frames, about a third of a second, are enough here because the stand is already down and
    // does not have to slide again.
    frames(10);
    EXPECT_TRUE(bar()->menu()->isEnabled());
    tap(centreOf(bar()->backButton()));
    frames(20);
    EXPECT_TRUE(bar()->isStandUp());
    EXPECT_EQ(IAPLayer::getInstance(), nullptr);
    EXPECT_TRUE(MissionList::getInstance()->isVisible());
}

TEST_F(StatusbarTest, TheHeadOpensNothingWhileTheStandSlides) {
    ASSERT_NE(openHub(), nullptr);
    bar()->moveToDown();
    frames(3);
    // The handler is called directly, so the refusal has to come from the handler itself and not
    // from a disabled menu that ignores a tap.
    bar()->touchCaptainHead();
    EXPECT_EQ(CaptainInfo::getInstance(), nullptr);
    EXPECT_FALSE(bar()->menu()->isEnabled());
    frames(18);
    EXPECT_TRUE(bar()->menu()->isEnabled());
}

TEST_F(StatusbarTest, TheBackKeyClosesTheGemsBoxFirstThenAsksBeforeGoingHome) {
    ASSERT_NE(openHub(), nullptr);
    eng::Scene* scene = d.runningScene();
    UtilEx::showNotEnoughGemTip();
    ASSERT_NE(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag), nullptr);
    bar()->onBackKey();
    EXPECT_EQ(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag), nullptr);

    EventRecorder events;
    events.listen({kEventSaveProgress});
    eng::LogCapture log;
    ASSERT_TRUE(eng::BackKeyDispatcher::instance().handleBackKey());
    // The back key is off while the question is open, so a second press cannot stack another one.
    // Closing the question turns it on again.
    EXPECT_FALSE(bar()->isBackKeyEnabled());
    NormalTip* tip = nullptr;
    for (eng::Node* child : scene->children())
        if (auto* box = dynamic_cast<NormalTip*>(child)) tip = box;
    ASSERT_NE(tip, nullptr);
    tip->touchClose();
    EXPECT_TRUE(bar()->isBackKeyEnabled());
    EXPECT_EQ(events.count(kEventSaveProgress), 0);

    ASSERT_TRUE(eng::BackKeyDispatcher::instance().handleBackKey());
    for (eng::Node* child : scene->children())
        if (auto* box = dynamic_cast<NormalTip*>(child)) tip = box;
    // Being static, the variable can be written by a lambda without captures. The lambda returns
    // no scene, so the test learns which loading was asked for without building it.
    static int loadType = 0;
    gGameDirector.setLoadingSceneMaker([](int type, int) -> eng::Scene* {
        loadType = type;
        return nullptr;
    });
    tip->touchOK();
    // The progress is saved once, and only on the confirmed way home; the question closed earlier
    // left the count at 0.
    EXPECT_EQ(events.count(kEventSaveProgress), 1);
    EXPECT_EQ(loadType, kLoadHome) << "back to the title through the loading scene";
}

TEST_F(StatusbarTest, CaptainLevelUpTipWantsDiamondsEnoughForTheNextLevel) {
    auto* captain = new Captain();
    captain->setId(1);
    captain->setName("Nova");
    captain->setLevelCount(5);
    auto* level = new CaptainLevel();
    level->level = 1;
    captain->addCaptainLevel(level);
    ASSERT_TRUE(gMainInterfaceManager.addCaptain(captain));
    gData.setCaptainLevel(1, 1);
    gData.setCaptainExperience(1, 10);
    ASSERT_NE(openHub(), nullptr);
    // With 10 experience saved, each diamond counts as one point: 10 + 5 reaches 15 but not 16,
    // and 10 + 6 passes 15. A need of 0 means there is no upgrade to offer, however many diamonds
    // there are.
    const struct {
        int needed, diamonds;
        bool can;
    } cases[] = {{0, 30, false}, {15, 0, false}, {15, 5, true}, {16, 5, false}, {15, 6, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.needed << " needed, " << c.diamonds << " diamonds");
        // The captain keeps this same object, so changing it through the pointer changes what the
        // next call sees.
        level->upgrade = c.needed;
        gData.updateDiamon(c.diamonds);
        EXPECT_EQ(bar()->canUpgradeOfCaptainLevel(1), c.can);
    }
    EXPECT_FALSE(bar()->canUpgradeOfCaptainLevel(7));   // no such captain
}

// A guide panel that only records what it is asked to show.
struct Shown {
    std::string text;
    int step;
    eng::Node* target;
    Vec2 point;
};
// The hooks are plain functions with no state of their own, so what they record lives here. It
// outlasts a test, and a test that counts entries has to clear it first.
std::vector<Shown> gShown;
eng::Layer* makeFakePanel(int) { return eng::Layer::create(); }
void recordStep(eng::Layer*, const std::string& text, int step, eng::Node* target, Vec2 point) {
    gShown.push_back({text, step, target, point});
}

TEST_F(StatusbarTest, TheGuideWalksThroughTheHangarAndTheMapAndGivesTouchBack) {
    gShown.clear();
    // The hooks have to be set before the hub opens, because opening the map already asks for a
    // guide panel.
    Statusbar::setGuidePanelHooks({makeFakePanel, recordStep});
    gCommonSave.setInt(kSettingTutorial2, 0);
    ASSERT_NE(openHub(), nullptr);   // opening the map starts step 12 in 0.5 s
    ASSERT_NE(bar()->guidePanel(), nullptr);
    seconds(0.5f);
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].step, 12);
    EXPECT_EQ(gShown[0].text, gLanguage.getString("guide_c_1"));
    EXPECT_EQ(gShown[0].target, nullptr);
    EXPECT_FALSE(bar()->menu()->isEnabled());
    EXPECT_FALSE(MainButtonList::getInstance()->carousel()->getHasTargetDelegate());
    EXPECT_FALSE(MainButtonList::getInstance()->arrowButton(true)->isEnabled());

    // This stands in for the player's tap on the panel. The bar moves on when it receives the
    // number of the step that was acknowledged.
    auto acknowledge = [](int step) {
        eng::NotificationCenter::instance().post("Update_tutorialpanel_notification", eng::IntValue::create(step));
    };
    acknowledge(12);   // to the hangar
    frames(20);
    EXPECT_TRUE(MiniLoading::isSameUI(kPanelPlainInfo));
    ASSERT_EQ(gShown.size(), 2u);
    EXPECT_EQ(gShown[1].step, 13);
    const Vec2 head = world(bar()->captainHead());
    // The point keeps the head's x and takes 0.7 of its height: a head at y 1000 would be pointed
    // at from y 700.
    EXPECT_EQ(gShown[1].point, Vec2(head.x, head.y * 0.7f));

    acknowledge(13);
    seconds(0.3f);
    ASSERT_EQ(gShown.size(), 3u);
    EXPECT_EQ(gShown[2].step, 14);
    EXPECT_EQ(gShown[2].target, bar()->captainHead());

    acknowledge(14);   // back to the map, and the last step a little later
    seconds(0.5f);
    EXPECT_TRUE(MiniLoading::isSameUI(kPanelMap));
    // Half a second after the acknowledgement the map is back but step 15 is not shown yet; it has
    // to appear within the next 0.4 s.
    EXPECT_EQ(gShown.size(), 3u);
    seconds(0.4f);
    ASSERT_EQ(gShown.size(), 4u);
    EXPECT_EQ(gShown[3].step, 15);

    acknowledge(15);
    // The setting is written after the last step is acknowledged.
    EXPECT_EQ(gCommonSave.getInt(kSettingTutorial2), 1);
    EXPECT_EQ(bar()->guideStep(), 0);
    EXPECT_EQ(bar()->getChildByTag(Statusbar::kGuideLayerTag), nullptr);
    EXPECT_TRUE(bar()->menu()->isEnabled());
    EXPECT_TRUE(MainButtonList::getInstance()->carousel()->getHasTargetDelegate());
    EXPECT_TRUE(MainButtonList::getInstance()->arrowButton(true)->isEnabled());
    // A null acknowledgement changes nothing.
    eng::NotificationCenter::instance().post("Update_tutorialpanel_notification", nullptr);
    EXPECT_EQ(bar()->guideStep(), 0);
}

TEST_F(StatusbarTest, WithoutAGuidePanelTheStationIsNeverLocked) {
    // The maker gives no panel, so no step could be shown or acknowledged. A lock taken here would
    // have nothing to release it.
    Statusbar::setGuidePanelHooks({[](int) -> eng::Layer* { return nullptr; }, recordStep});
    gCommonSave.setInt(kSettingTutorial2, 0);
    ASSERT_NE(openHub(), nullptr);
    seconds(1);
    EXPECT_EQ(bar()->guideStep(), 0);
    EXPECT_TRUE(bar()->menu()->isEnabled());
    EXPECT_TRUE(MainButtonList::getInstance()->carousel()->getHasTargetDelegate());
    EXPECT_EQ(gCommonSave.getInt(kSettingTutorial2), 0) << "it runs once a panel exists";
}

TEST_F(StatusbarTest, TheUpdateOfferOpensOnlyASecureAddress) {
    ASSERT_NE(openHub(), nullptr);
    for (const char* url : {"http://example.org/game.apk", "https://example.org/game.apk"}) {
        SCOPED_TRACE(url);
        // The list is emptied for each address, so the count below belongs to this pass alone.
        host.urlsOpened.clear();
        eng::RefArray<UpgradeAppInfoItem> items;
        UpgradeAppInfoItem* item = UpgradeAppInfoItem::create();
        item->channel = "appStore";
        item->version = "2.4.0";   // the host says 2.3.1
        item->updateURL = url;
        item->textEn = "A new version is out.";
        items.push(item);
        UpgradeAppManager::instance()->setUpgradeInfos(&items);
        bar()->onUpgradeAppInfoListRead();
        seconds(0.6f);
        eng::Scene* scene = d.runningScene();
        ASSERT_NE(scene->getChildByTag(600), nullptr);
        NormalTip* tip = nullptr;
        for (eng::Node* child : scene->children())
            if (auto* box = dynamic_cast<NormalTip*>(child)) tip = box;
        ASSERT_NE(tip, nullptr);
        tip->touchOK();
        EXPECT_EQ(scene->getChildByTag(600), nullptr);
        // Only the start of the address is compared. The plain http address closes the box and
        // opens nothing; the https one is opened once.
        EXPECT_EQ(host.urlsOpened.size(), std::string(url).rfind("https", 0) == 0 ? 1u : 0u);
    }
    // The manager is shared by the whole process, so the offer made here is dropped before another
    // test can meet it.
    UpgradeAppManager::purge();
}

TEST_F(StatusbarTest, BackgroundKeepsTheUsedPartOfThePeriodAndForegroundAsksAgain) {
    gData.setCurrentCountDownTime(300);
    // Energy 5 is below ten, so the refill clock matters; at full energy there would be no period
    // to keep.
    gData.updateEnergy(5);
    ASSERT_NE(openHub(), nullptr);
    GameApplication app;
    app.applicationDidEnterBackground();
    int gone = -1;
    ASSERT_TRUE(gData.getGoneCountDownTime(gone));
    // What is saved is the elapsed part: with 240 s left on the clock, 60 would be stored.
    // Returning to the foreground sets it back to 0 and waits for the time again.
    EXPECT_EQ(gone, 300 - bar()->countdownSeconds());
    app.applicationWillEnterForeground();
    ASSERT_TRUE(gData.getGoneCountDownTime(gone));
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(state(), "Loading");
    d.startAnimation();
}

} // namespace
