/*
 * Drives the captain screen by touches and checks the labels, the saved data and the events that
 * come of them. A test sets diamonds, gems, levels or duty first, has the captain records loaded
 * again where it changed them, and only then opens the screen, pages to a captain and presses a
 * button. Purchases with money go through a host bridge: either one that answers by itself, or
 * SilentHost, which records the requests and leaves the test to report an answer. The screen, its
 * boxes and the waiting mask are reached through raw pointers, valid only until the node is
 * removed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameObject/Captain.h"
#include "Model/CommonSave.h"
#include "Model/DataManager.h"
#include "StationScreenFixture.h"
#include "UI/CaptainInfo.h"
#include "UI/NormalTip.h"
#include "UI/UtilEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using stationtest::StationScreenTest;

// A host that takes every request and leaves the answers to the test.
class SilentHost final : public eng::HostBridge {
public:
    // The object is the installed bridge for just as long as it lives. A test declares it before
    // opening the screen, so it is in place for every purchase. The destructor installs null and
    // does not bring back an earlier bridge.
    SilentHost() { eng::HostBridge::install(this); }
    ~SilentHost() override { eng::HostBridge::install(nullptr); }
    void openWebBrowser(const std::string&) override {}
    void quitGame() override {}
    std::string getVersion() override { return ""; }
    std::optional<eng::HostTable> checkAppVersion() override { return std::nullopt; }
    // Returning true says the request was taken, which leaves the purchase pending until the test
    // calls hostReports.
    bool startIAPay(const eng::PaymentRequest& request) override {
        requests.push_back(request);
        return true;
    }
    bool isNetReachable() override { return true; }
    std::vector<eng::PaymentRequest> requests;
};

class CaptainInfoTest : public StationScreenTest {
protected:
    CaptainInfo* open() {
        CaptainInfo* screen = CaptainInfo::initLayer();
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        scene->addChild(screen, -1);
        // Without this second the buy menu may not exist yet and the slide may still be running,
        // so touches aimed at the buttons would miss.
        seconds(1);   // slid in, buy buttons made, back key on
        return screen;
    }
    // Closes as the status bar's back button does: the screen slides out and goes.
    void closeWithStatusbar(CaptainInfo* screen) {
        // The lambda keeps the bare pointer, so it is good for this screen only and has to be set
        // again for each new one.
        onTouchBack = [screen] { screen->moveOutAnimation(); };
    }
    // Each tap moves one captain on, and the half second lets the slide end, as the screen is not
    // ready before. The id must be one of the pages: at either end the arrow is off, and the loop
    // would never finish.
    void pageTo(CaptainInfo* screen, int captainId) {
        while (screen->shownCaptainId() < captainId) {
            tap(screen->rightArrow());
            seconds(0.5f);
        }
        while (screen->shownCaptainId() > captainId) {
            tap(screen->leftArrow());
            seconds(0.5f);
        }
    }
    static std::string title(eng::ControlButton* button) { return button->titleForState(eng::ControlState::Normal); }
    static bool buttonsLive(CaptainInfo* screen) {
        // The screen counts as usable only when its own touches and all three menus are on. The
        // buy menu is made later than the rest, hence the check for null.
        return screen->isTouchEnabled() && screen->arrowsMenu()->isEnabled() && screen->skillsMenu()->isEnabled() &&
               screen->buyMenu() && screen->buyMenu()->isEnabled();
    }
    NormalTip* sceneBox(int tag) const { return dynamic_cast<NormalTip*>(scene->getChildByTag(tag)); }
    std::vector<NormalTip*> sceneBoxes() const {
        std::vector<NormalTip*> out;
        // The boxes are gathered into a list of their own, so a caller can close them one by one
        // without disturbing the walk through the scene's children.
        for (eng::Node* child : scene->children())
            if (auto* tip = dynamic_cast<NormalTip*>(child)) out.push_back(tip);
        return out;
    }
};

TEST_F(CaptainInfoTest, OpensOnTheCaptainOnDutyWithItsPortraitAndButtons) {
    gData.setCaptainOnDuty(1);
    gData.updateDiamon(1234);
    CaptainInfo* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(CaptainInfo::getInstance(), screen);
    EXPECT_EQ(screen->shownCaptainId(), 1);
    // Only the page on show is loaded; its neighbour is a placeholder until it is paged to.
    EXPECT_EQ(screen->page(1)->tag(), CaptainInfo::kLoadedPageTag);
    EXPECT_EQ(screen->page(2)->tag(), CaptainInfo::kPlaceholderTag);
    EXPECT_EQ(screen->page(1)->childCount(), 1u);
    EXPECT_NEAR(centreOf(screen->page(1)).x, 0, 0.5f);   // slid in
    EXPECT_EQ(screen->diamondCounter()->string(), "1234");
    EXPECT_EQ(screen->nameLabel()->string(), "Captain Nova");
    EXPECT_EQ(screen->levelLabel()->string(), "LEVEL 1");
    EXPECT_EQ(screen->bonusLabel(1)->string(), "+2");   // level 1 collect
    EXPECT_EQ(screen->bonusLabel(2)->string(), "+1");   // level 1 attack
    EXPECT_FALSE(screen->leftArrow()->isEnabled());
    EXPECT_EQ(screen->leftArrow()->opacity(), 90);
    EXPECT_TRUE(screen->rightArrow()->isEnabled());
    // Captain 1 is on duty: the plate, no buy or replace button.
    EXPECT_TRUE(screen->plate()->isVisible());
    EXPECT_FALSE(screen->replaceButton()->isVisible());
    EXPECT_FALSE(screen->gemBuyButton()->isVisible());
    EXPECT_TRUE(screen->upgradeButton()->isEnabled());
    EXPECT_EQ(title(screen->upgradeButton()), "Hold");
    EXPECT_EQ(screen->experienceNeeded(), 20);
    // The status bar's back key was switched off once and the screen's own is on, so one press is
    // not answered by both.
    EXPECT_EQ(statusbar.backKeyEnabled, std::vector<bool>{false});
    EXPECT_TRUE(eng::BackKeyDispatcher::instance().isEnabled(screen));

    // The progress registry keeps the counter current.
    gMainInterfaceManager.registerEventObserve();
    // The counter follows the gain only while the observers are registered: 1234 + 6 = 1240. They
    // are removed again before the check so that they do not outlast the test.
    gDataManager.gainDiamon(6, false);
    gMainInterfaceManager.removeEventObserve();
    EXPECT_EQ(screen->diamondCounter()->string(), "1240");
}

TEST_F(CaptainInfoTest, AHoldSpendsADiamondAFrameAndTheReleaseSavesTheExperience) {
    gData.updateDiamon(50);
    stationtest::EventLog events;
    events.listen({kEventUpdateDiamon, kEventSaveProgress});
    CaptainInfo* screen = open();
    // A touch that begins without ending is a hold; the spending then goes on frame by frame until
    // ended() or a cancel.
    began(centreOf(screen->upgradeButton()));
    EXPECT_TRUE(screen->isHolding());
    EXPECT_FALSE(screen->isReady());
    EXPECT_FALSE(screen->buyMenu()->isEnabled());
    EXPECT_TRUE(screen->upgradeButton()->isEnabled());   // the held button stays live
    frames(12);
    // Twelve frames take twelve diamonds, 50 - 12 = 38, with one event each. The experience is
    // kept in memory meanwhile and reaches the save only at the release, with a single save event.
    EXPECT_EQ(diamonds(), 38);
    EXPECT_EQ(events.count(kEventUpdateDiamon), 12);
    EXPECT_EQ(savedExperience(1), 0);   // not yet saved
    ended(centreOf(screen->upgradeButton()));
    EXPECT_FALSE(screen->isHolding());
    EXPECT_TRUE(buttonsLive(screen));
    EXPECT_EQ(savedExperience(1), 12);
    EXPECT_EQ(events.count(kEventSaveProgress), 1);
    frames(5);
    EXPECT_EQ(diamonds(), 38);

    // Reopened, the screen shows what was saved.
    screen->removeFromParent();
    // The captains are loaded again from the save, so the 12 shown below cannot come from a record
    // left in memory.
    loadCaptainsForTheScreen();
    CaptainInfo* again = open();
    EXPECT_EQ(again->experienceShown(), 12);
    // The fill is 10 wide when empty and grows by up to 180: 10 + 180 * 12 / 20 = 118.
    EXPECT_NEAR(again->experienceFill()->contentSize().width, 10 + 180 * 12 / 20.0f, 0.01f);
}

// However a hold ends, the diamonds it spent and the experience they bought are saved
// together, and nothing more is spent.
TEST_F(CaptainInfoTest, AHoldEndedByTheBackKeyOrAnyCloseKeepsWhatItBought) {
    // Each entry ends the same hold in its own way. Some close the screen and others leave it
    // open, so the loop must cope with both.
    const struct {
        const char* how;
        std::function<void(CaptainInfoTest&, CaptainInfo*)> end;
    } ways[] = {
        {"back key", [](CaptainInfoTest&, CaptainInfo*) { EXPECT_TRUE(backKey()); }},
        {"slide-out", [](CaptainInfoTest&, CaptainInfo* s) { s->moveOutAnimation(); }},
        {"leaving the stage", [](CaptainInfoTest&, CaptainInfo* s) { s->removeFromParent(); }},
        {"cancelled touch",
         [](CaptainInfoTest&, CaptainInfo* s) {
             eng::TouchDispatcher::instance().handleCancelled(1, centreOf(s->upgradeButton()));
         }},
        {"finger dragged off", [](CaptainInfoTest&, CaptainInfo*) { moved(eng::Vec2(20, 900)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        gData.updateDiamon(40);
        gData.setCaptainExperience(1, 3);
        loadCaptainsForTheScreen();
        CaptainInfo* screen = open();
        // This is set before the hold, because a back key press that reaches the status bar has to
        // lead to the slide-out.
        closeWithStatusbar(screen);
        ASSERT_EQ(screen->experienceShown(), 3);
        began(centreOf(screen->upgradeButton()));
        frames(7);
        way.end(*this, screen);
        // Seven frames give 40 - 7 = 33 diamonds and 3 + 7 = 10 experience. That is below the 20
        // the level needs, so no level-up mixes in.
        EXPECT_EQ(diamonds(), 33);
        EXPECT_EQ(savedExperience(1), 10);
        frames(30);   // long enough for the screen to have gone
        EXPECT_EQ(diamonds(), 33);
        EXPECT_EQ(savedExperience(1), 10);
        // Most of these ways never send an ended touch, so the dispatcher is emptied before the
        // next round. A cancelled or dragged touch also leaves the screen open, and it is removed
        // here so that the next open() starts without it.
        eng::TouchDispatcher::instance().removeAll();
        if (CaptainInfo::getInstance()) CaptainInfo::getInstance()->removeFromParent();
        frames(1);
    }
}

TEST_F(CaptainInfoTest, ALevelUpSavesTheLevelUnlocksSkillsAndAnnouncesIt) {
    gData.updateDiamon(150);
    gData.setCaptainLevel(1, 9);   // 100 experience to level 10, where skills 2 and 3 unlock
    loadCaptainsForTheScreen();
    stationtest::EventLog events;
    events.listen({kEventCapUpgrade});
    CaptainInfo* screen = open();
    ASSERT_EQ(screen->experienceNeeded(), 100);
    EXPECT_EQ(screen->skillStatus(2)->string(), "10 Lv unlocks");
    began(centreOf(screen->upgradeButton()));
    // One diamond buys one experience, so 100 frames fill the level exactly: 150 - 100 = 50
    // diamonds are left, the experience starts again at 0 and the next level asks for 110.
    frames(100);
    EXPECT_EQ(diamonds(), 50);
    EXPECT_EQ(savedLevel(1), 10);
    EXPECT_EQ(savedExperience(1), 0);
    EXPECT_EQ(events.last(kEventCapUpgrade), (std::vector<int>{1, 10}));
    EXPECT_EQ(screen->levelLabel()->string(), "LEVEL 10");
    EXPECT_EQ(screen->experienceNeeded(), 110);
    std::vector<int> levels;
    ASSERT_TRUE(gData.getCaptainSkills(1, levels));
    // All three skills now stand at level 1, the two new ones included.
    EXPECT_EQ(levels, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(screen->skillStatus(2)->string(), "Unlocked");
    // The one-time message for each new skill, and its setting.
    EXPECT_EQ(sceneBoxes().size(), 2u);
    EXPECT_EQ(gCommonSave.getSkillTip(1, 2), 1);
    EXPECT_EQ(gCommonSave.getSkillTip(1, 3), 1);
    // The update stopped at the level: the held finger spends nothing more.
    frames(10);
    EXPECT_EQ(diamonds(), 50);
    ended(centreOf(screen->upgradeButton()));
    // The buttons come back only when the finger is up and both messages are closed.
    for (NormalTip* box : sceneBoxes()) box->touchOK();
    EXPECT_TRUE(buttonsLive(screen));

    screen->removeFromParent();
    loadCaptainsForTheScreen();
    open();
    EXPECT_TRUE(sceneBoxes().empty());   // once per captain and skill
}

TEST_F(CaptainInfoTest, TheTopLevelAndAFreeLevelTakeNoDiamonds) {
    gData.updateDiamon(30);
    gData.setCaptainLevel(1, 20);
    loadCaptainsForTheScreen();
    CaptainInfo* screen = open();
    EXPECT_FALSE(screen->upgradeButton()->isEnabled());
    EXPECT_EQ(screen->upgradeButton()->opacity(), 120);
    EXPECT_EQ(title(screen->upgradeButton()), "MAX");
    EXPECT_EQ(screen->experienceShown(), 0);
    // At the top level the need still reads 100, so the bar shows 0 of 100; it is the disabled
    // button that stops the spending.
    EXPECT_EQ(screen->experienceNeeded(), 100);
    began(centreOf(screen->upgradeButton()));
    frames(5);
    ended(centreOf(screen->upgradeButton()));
    EXPECT_EQ(diamonds(), 30);

    // A level that needs nothing (its record says 0) shows a full bar and cannot be bought.
    screen->removeFromParent();
    gData.setCaptainLevel(1, 3);
    loadCaptainsForTheScreen();
    // The record is changed after the loading, which would otherwise replace it, and before the
    // screen is opened and reads it.
    gMainInterfaceManager.findCaptain(1)->findCaptainLevel(3)->upgrade = 0;
    screen = open();
    EXPECT_EQ(screen->experienceNeeded(), 0);
    // A need of 0 cannot be divided by, so the full width is expected instead: 10 + 180 = 190.
    EXPECT_FLOAT_EQ(screen->experienceFill()->contentSize().width, 190);
    began(centreOf(screen->upgradeButton()));
    frames(5);
    ended(centreOf(screen->upgradeButton()));
    EXPECT_EQ(diamonds(), 30);
    EXPECT_EQ(savedLevel(1), 3);
}

TEST_F(CaptainInfoTest, WithoutDiamondsAHoldShowsItsMessageOnceAndChangesNothing) {
    gData.updateDiamon(0);
    CaptainInfo* screen = open();
    auto messages = [screen] {
        int n = 0;
        for (eng::Node* child : screen->children())
            if (auto* label = dynamic_cast<eng::Label*>(child)) n += label->string() == "Not enough diamonds!";
        return n;
    };
    began(centreOf(screen->upgradeButton()));
    frames(5);
    EXPECT_EQ(messages(), 1);
    // The hold lasts 60 frames in all and the message may not come a second time, although each
    // frame finds no diamonds.
    frames(55);   // the message has risen, faded and gone; the hold goes on
    EXPECT_EQ(messages(), 0);
    ended(centreOf(screen->upgradeButton()));
    EXPECT_EQ(screen->experienceShown(), 0);
    EXPECT_EQ(savedExperience(1), 0);
    EXPECT_EQ(savedLevel(1), 1);
    // A new hold may say it again.
    began(centreOf(screen->upgradeButton()));
    frames(2);
    EXPECT_EQ(messages(), 1);
    ended(centreOf(screen->upgradeButton()));
}

TEST_F(CaptainInfoTest, SwipesAndArrowsPageThroughTheCaptains) {
    CaptainInfo* screen = open();
    // 91 points to the right on captain 1: the left arrow is off, nothing happens.
    tap(eng::Vec2(300, 600));
    // A touch without movement, as in the tap before, is no swipe. This one moves 291 - 200 = 91
    // to the right, far enough to page, as the return to captain 1 further down shows.
    began(eng::Vec2(200, 600));
    ended(eng::Vec2(291, 600));
    EXPECT_EQ(screen->shownCaptainId(), 1);
    // 91 to the left shows captain 2; a touch below the buttons' line is not a swipe.
    began(eng::Vec2(300, 600));
    ended(eng::Vec2(209, 600));
    EXPECT_EQ(screen->shownCaptainId(), 2);
    // While the pages slide the screen is not ready; half a second later it must be, or the next
    // swipe would be lost.
    EXPECT_FALSE(screen->isReady());
    seconds(0.5f);
    EXPECT_TRUE(screen->isReady());
    EXPECT_NEAR(centreOf(screen->page(2)).x, 0, 0.5f);
    EXPECT_FALSE(screen->page(1)->isVisible());
    EXPECT_EQ(screen->nameLabel()->string(), "Captain Ironhold");
    // This moves 150 points, more than the swipes that page, so only its height of 100 can be what
    // rules it out.
    began(eng::Vec2(300, 100));
    ended(eng::Vec2(450, 100));
    EXPECT_EQ(screen->shownCaptainId(), 2);
    began(eng::Vec2(200, 600));
    ended(eng::Vec2(291, 600));
    EXPECT_EQ(screen->shownCaptainId(), 1);
    seconds(0.5f);
    pageTo(screen, 4);
    EXPECT_FALSE(screen->rightArrow()->isEnabled());
    EXPECT_EQ(screen->rightArrow()->opacity(), 90);
}

TEST_F(CaptainInfoTest, PuttingAnotherCaptainOnDuty) {
    gData.unlockCaptain(2, 1);
    loadCaptainsForTheScreen();
    stationtest::EventLog events;
    events.listen({kEventCapUpgrade});
    CaptainInfo* screen = open();
    pageTo(screen, 2);
    EXPECT_TRUE(screen->replaceButton()->isVisible());
    EXPECT_FALSE(screen->plate()->isVisible());
    tap(screen->replaceButton());
    // The duty is kept in several places, the save, the manager's field and the status bar's head,
    // and all of them have to change with the one tap.
    EXPECT_EQ(Captain::getCaptainOnDuty(), 2);
    EXPECT_EQ(gMainInterfaceManager.captainOnDutyId, 2);
    EXPECT_EQ(statusbar.headsReplaced, std::vector<int>{2});
    EXPECT_EQ(events.last(kEventCapUpgrade), (std::vector<int>{2, 1}));
    EXPECT_TRUE(screen->plate()->isVisible());
    EXPECT_FALSE(screen->replaceButton()->isVisible());
}

TEST_F(CaptainInfoTest, BuyingACaptainWithGems) {
    gData.updateGem(500);
    stationtest::EventLog events;
    events.listen({kEventCapUpgrade, kEventSaveProgress});
    CaptainInfo* screen = open();
    pageTo(screen, 2);
    ASSERT_TRUE(screen->gemBuyButton()->isVisible());
    EXPECT_EQ(screen->gemPriceLabel()->string(), "500");
    EXPECT_EQ(title(screen->upgradeButton()), "Locked");
    EXPECT_FALSE(screen->upgradeButton()->isEnabled());

    // The back key on the confirmation is its cancel: the screen's buttons come back.
    tap(screen->gemBuyButton());
    ASSERT_NE(sceneBox(CaptainInfo::kGemConfirmTag), nullptr);
    EXPECT_FALSE(buttonsLive(screen));
    EXPECT_TRUE(backKey());
    frames(1);
    EXPECT_EQ(sceneBox(CaptainInfo::kGemConfirmTag), nullptr);
    EXPECT_TRUE(buttonsLive(screen));
    // The same when the screen's own back key finds the box.
    tap(screen->gemBuyButton());
    screen->onBackKey();
    frames(1);
    EXPECT_EQ(sceneBox(CaptainInfo::kGemConfirmTag), nullptr);
    EXPECT_TRUE(buttonsLive(screen));
    EXPECT_TRUE(gMainInterfaceManager.findCaptain(2)->getCaptainLock());

    tap(screen->gemBuyButton());
    // The price equals what is held, 500 - 500 = 0, so having exactly enough must do. The purchase
    // unlocks the captain and puts it on duty in one go.
    sceneBox(CaptainInfo::kGemConfirmTag)->touchOK();
    EXPECT_EQ(gems(), 0);
    EXPECT_TRUE(unlocked(2));
    EXPECT_EQ(Captain::getCaptainOnDuty(), 2);
    EXPECT_EQ(statusbar.headsReplaced.back(), 2);
    EXPECT_EQ(events.last(kEventCapUpgrade), (std::vector<int>{2, 1}));
    EXPECT_GE(events.count(kEventSaveProgress), 1);
    EXPECT_TRUE(screen->plate()->isVisible());
    EXPECT_TRUE(screen->upgradeButton()->isEnabled());
}

TEST_F(CaptainInfoTest, TooFewGemsOffersTheShopAndBuysNothing) {
    // One gem short of the price. The confirmation still opens, and the shortage is found only
    // when it is accepted.
    gData.updateGem(499);
    CaptainInfo* screen = open();
    pageTo(screen, 2);
    tap(screen->gemBuyButton());
    sceneBox(CaptainInfo::kGemConfirmTag)->touchOK();
    frames(1);
    EXPECT_NE(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag), nullptr);
    EXPECT_EQ(gems(), 499);
    EXPECT_FALSE(unlocked(2));
    EXPECT_TRUE(buttonsLive(screen));
}

// A captain bought with money: the host answers on its own thread, and only the answer
// that names the pending captain unlocks it.
TEST_F(CaptainInfoTest, BuyingACaptainWithMoneyThroughTheHost) {
    struct Case {
        host::PurchaseAnswer answer;
        int captain;
        const char* price;
        bool unlocks;
    };
    for (const Case& c : {Case{host::PurchaseAnswer::Succeed, 3, "$0.64", true},
                          Case{host::PurchaseAnswer::Fail, 4, "$0.99", false}}) {
        SCOPED_TRACE(c.captain);
        useDesktopHost(c.answer);
        CaptainInfo* screen = open();
        pageTo(screen, c.captain);
        ASSERT_TRUE(screen->moneyBuyButton()->isVisible());
        EXPECT_EQ(screen->moneyPriceLabel()->string(), c.price);
        tap(screen->moneyBuyButton());
        // This box is a child of the screen, while the confirmation for gems hangs on the scene,
        // so each has to be looked for in its own place.
        auto* confirm = dynamic_cast<NormalTip*>(screen->getChildByTag(CaptainInfo::kMoneyConfirmTag));
        ASSERT_NE(confirm, nullptr);
        confirm->touchOK();
        frames(1);
        EXPECT_TRUE(maskShown());
        EXPECT_NE(IAPMaskLayer::getInstance()->getChildByTag(IAPMaskLayer::kWaitingTag), nullptr);
        EXPECT_FALSE(buttonsLive(screen));
        // The back key does not end the wait.
        EXPECT_TRUE(backKey());
        EXPECT_TRUE(maskShown());
        EXPECT_EQ(statusbar.touchBacks, 0);
        // The answer comes from another thread at no fixed frame, so the test steps until the mask
        // is gone and gives up if that never happens.
        ASSERT_TRUE(framesUntil([] { return !maskShown(); }));
        EXPECT_EQ(unlocked(c.captain), c.unlocks);
        // After a refusal captain 1 must still be on duty; the successful round before it has put
        // 1 back for that reason.
        EXPECT_EQ(Captain::getCaptainOnDuty(), c.unlocks ? c.captain : 1);
        EXPECT_TRUE(buttonsLive(screen));
        if (c.unlocks) {
            EXPECT_EQ(statusbar.headsReplaced.back(), c.captain);
            EXPECT_TRUE(screen->plate()->isVisible());
            // The same answer again changes nothing.
            gData.setCaptainOnDuty(1);
            // Captain 1 was put on duty just before, so an answer wrongly handled twice would show
            // as captain 3 taking over again.
            hostReports(500, {{"waresid", "3"}, {"state", "102"}});
            seconds(0.3f);
            EXPECT_EQ(Captain::getCaptainOnDuty(), 1);
        } else {
            EXPECT_TRUE(screen->moneyBuyButton()->isVisible());
        }
        screen->removeFromParent();
        frames(1);
        loadCaptainsForTheScreen();
    }
}

TEST_F(CaptainInfoTest, OnlyTheAnswerNamingThePendingCaptainCountsEvenAfterTheScreenClosed) {
    SilentHost host;
    CaptainInfo* screen = open();
    pageTo(screen, 4);
    tap(screen->moneyBuyButton());
    dynamic_cast<NormalTip*>(screen->getChildByTag(CaptainInfo::kMoneyConfirmTag))->touchOK();
    seconds(0.3f);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].texts.at("feename"), "captain_4");

    // Another captain's answer is a stray.
    hostReports(500, {{"waresid", "3"}, {"state", "102"}});
    // Time is given for the stray answer to be handled; the mask must outlast it, as captain 4 is
    // still being waited for.
    seconds(0.3f);
    EXPECT_TRUE(maskShown());
    EXPECT_FALSE(unlocked(3));
    EXPECT_FALSE(unlocked(4));

    // The screen goes (and the status bar reloads only the captain on duty); the answer
    // still unlocks captain 4 and ends the wait.
    screen->removeFromParent();
    // Now neither the screen nor a freshly loaded record of captain 4 is there to help, so the
    // unlock has to come from the pending purchase and the save alone.
    gMainInterfaceManager.loadOneCaptain(1);
    hostReports(500, {{"waresid", "4"}, {"state", "104"}});
    seconds(0.3f);
    EXPECT_TRUE(unlocked(4));
    EXPECT_FALSE(maskShown());
}

TEST_F(CaptainInfoTest, WhenTheHostCannotBeAskedTheWaitEndsAtOnce) {
    SilentHost host;
    // Without a payment account no request reaches the host, as the empty list below shows. No
    // answer can then come, so the mask has to go by itself or the player would be stuck behind
    // it.
    Pay::clearPaymentAccount();
    CaptainInfo* screen = open();
    pageTo(screen, 3);
    tap(screen->moneyBuyButton());
    dynamic_cast<NormalTip*>(screen->getChildByTag(CaptainInfo::kMoneyConfirmTag))->touchOK();
    EXPECT_TRUE(maskShown());
    seconds(0.3f);
    EXPECT_FALSE(maskShown());
    EXPECT_TRUE(host.requests.empty());
    EXPECT_FALSE(unlocked(3));
    EXPECT_TRUE(buttonsLive(screen));
}

TEST_F(CaptainInfoTest, TheBackKeyClosesTheMoneyConfirmationOnly) {
    CaptainInfo* screen = open();
    pageTo(screen, 3);
    tap(screen->moneyBuyButton());
    ASSERT_NE(screen->getChildByTag(CaptainInfo::kMoneyConfirmTag), nullptr);
    // The first press is used up by the box and the status bar hears nothing. Only the second,
    // with no box left, is passed on to it.
    screen->onBackKey();
    frames(1);
    EXPECT_EQ(screen->getChildByTag(CaptainInfo::kMoneyConfirmTag), nullptr);
    EXPECT_EQ(statusbar.touchBacks, 0);
    EXPECT_FALSE(maskShown());
    screen->onBackKey();
    EXPECT_EQ(statusbar.touchBacks, 1);
}

} // namespace
