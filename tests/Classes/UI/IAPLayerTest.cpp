/*
 * Drives the shop from opening a tab to the credited pack and checks the player's gems, energy and
 * daily exchanges. A purchase runs from the buy button to a confirmation box inside the shop, then
 * to the host with a mask over the screen, and the host's report ends the wait. Exchanging gems
 * for energy asks through boxes on the scene instead, which is why there are two ways to find a
 * box. Balances live in the shared game data and outlast a single shop, so most checks compare
 * with a value read just before the step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/DataManager.h"
#include "StationScreenFixture.h"
#include "UI/IAPLayer.h"
#include "UI/NormalTip.h"
#include "UI/UtilEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using stationtest::StationScreenTest;

class IAPLayerTest : public StationScreenTest {
protected:
    // Adds a new shop to the scene and then shows one tab, which builds that tab's container. The
    // half second lets the slide finish, since tab taps are ignored while it runs.
    IAPLayer* open(bool energyTab) {
        IAPLayer* shop = IAPLayer::initLayer();
        EXPECT_NE(shop, nullptr);
        if (!shop) return nullptr;
        scene->addChild(shop, -1);
        if (energyTab) shop->showEnergyUI();
        else shop->showGemUI();
        seconds(0.5f);
        return shop;
    }
    // Gives null when no confirmation is open, which the tests also use to see that the box has
    // closed.
    NormalTip* confirmation(IAPLayer* shop) const {
        return dynamic_cast<NormalTip*>(shop->getChildByTag(IAPLayer::kConfirmTag));
    }
    // Each match overwrites the one before, so with several boxes on the scene the last in child
    // order is returned, and null when there is none.
    NormalTip* topSceneBox() const {
        NormalTip* found = nullptr;
        for (eng::Node* child : scene->children())
            if (auto* tip = dynamic_cast<NormalTip*>(child)) found = tip;
        return found;
    }
    // Taps the pack's buy button and confirms.
    void buy(IAPLayer* shop, bool energy, int index) {
        tap(shop->buyButton(energy, index));
        NormalTip* box = confirmation(shop);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(box, nullptr);
        box->touchOK();
        frames(1);
    }
};

// One row per buy button. The index restarts at 0 in each tab, so a button is identified by the
// tab and the index together.
struct Pack {
    bool energy;
    int index;
    int product;
    int gemsGiven;     // bonus included
    int energyGiven;
    // The text names the amount without the bonus: the first gem pack asks about 10000 and credits
    // 10500, the last energy pack asks about 20 and credits 25.
    const char* confirmation;
};

const Pack kPacks[] = {
    {false, 0, 1, 10500, 0, "Pay $0.99 for 10000 gems?"},
    {false, 1, 2, 32000, 0, "Pay $1.99 for 30000 gems?"},
    {false, 2, 3, 54000, 0, "Pay $3.99 for 50000 gems?"},
    {false, 3, 4, 76500, 0, "Pay $7.99 for 70000 gems?"},
    {false, 4, 5, 110000, 0, "Pay $15.99 for 100000 gems?"},
    {false, 5, 6, 169000, 0, "Pay $31.99 for 150000 gems?"},
    {false, 6, 7, 230000, 0, "Pay $59.99 for 200000 gems?"},
    {true, 0, 1001, 0, 2, "Pay $0.99 for 2 energy?"},
    {true, 1, 1002, 0, 7, "Pay $1.99 for 6 energy?"},
    {true, 2, 1003, 0, 12, "Pay $3.99 for 10 energy?"},
    {true, 3, 1004, 0, 17, "Pay $7.99 for 14 energy?"},
    {true, 4, 1005, 0, 25, "Pay $15.99 for 20 energy?"},
};

TEST_F(IAPLayerTest, OpensWithItsPanelAndTheChosenTab) {
    IAPLayer* shop = open(false);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(IAPLayer::getInstance(), shop);
    EXPECT_NEAR(shop->panel()->position().y, 960 - 37, 0.5f);
    ASSERT_NE(shop->gemContainer(), nullptr);
    EXPECT_EQ(shop->energyContainer(), nullptr);   // built on first use
    // The button of the tab on show is the disabled one, and the other can be tapped.
    EXPECT_FALSE(shop->gemTab()->isEnabled());
    EXPECT_TRUE(shop->energyTab()->isEnabled());
    EXPECT_TRUE(shop->tabMenu()->isEnabled());
    // Compares the whole record: opening the shop switches the statusbar's back key off exactly
    // once.
    EXPECT_EQ(statusbar.backKeyEnabled, std::vector<bool>{false});
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shop->buyButton(false, i)->tag(), i);

    // A tab tapped while the other still slides in is ignored.
    shop->showEnergyUI();
    // The tab menu is switched off for the length of the slide, and showGemUI called directly in
    // that time must change nothing either, so the energy tab still ends up in front.
    EXPECT_FALSE(shop->tabMenu()->isEnabled());
    shop->showGemUI();
    EXPECT_TRUE(shop->energyContainer()->isVisible());
    seconds(0.5f);
    EXPECT_FALSE(shop->gemContainer()->isVisible());
    EXPECT_NEAR(shop->energyContainer()->position().x, 0, 0.01f);
    EXPECT_FALSE(shop->energyTab()->isEnabled());
}

TEST_F(IAPLayerTest, EveryPackIsCreditedWhenPaidAndNothingWhenNot) {
    for (host::PurchaseAnswer answer : {host::PurchaseAnswer::Succeed, host::PurchaseAnswer::Fail}) {
        const bool paid = answer == host::PurchaseAnswer::Succeed;
        useDesktopHost(answer);
        for (const Pack& pack : kPacks) {
            SCOPED_TRACE(std::to_string(pack.product) + (paid ? " paid" : " failed"));
            // Each pack gets a shop of its own, removed at the end of the round, so no box or tab
            // state carries over to the next pack.
            IAPLayer* shop = open(pack.energy);
            ASSERT_NE(shop, nullptr);
            tap(shop->buyButton(pack.energy, pack.index));
            NormalTip* box = confirmation(shop);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->isAnswered(), false);
            // Read again for each pack, because the paid packs of earlier rounds stay in the
            // balance.
            const int gemsBefore = gems(), energyBefore = energy();
            box->touchOK();
            frames(1);
            EXPECT_TRUE(maskShown());
            // The mask goes when the host's answer has been handled, so the balances are read only
            // after that.
            ASSERT_TRUE(framesUntil([] { return !maskShown(); }));
            EXPECT_EQ(gems() - gemsBefore, paid ? pack.gemsGiven : 0);
            EXPECT_EQ(energy() - energyBefore, paid ? pack.energyGiven : 0);
            // A failed payment must clear the pending purchase as well, or it would still be
            // waiting when the next pack is bought.
            EXPECT_FALSE(PendingPurchase::instance().isPending());
            shop->removeFromParent();
            frames(1);
        }
    }
    // After gems came in, the hangar was told to look at its upgrade hints again.
    EXPECT_EQ(statusbar.hangarRefreshes, 7);
}

TEST_F(IAPLayerTest, TheConfirmationNamesThePriceAndTheAmount) {
    IAPLayer* shop = open(false);
    for (const Pack& pack : kPacks) {
        // The table lists the gem packs first, so the tab changes once, at the first energy pack,
        // where the energy container does not exist yet.
        if (pack.energy && !shop->energyContainer()) {
            shop->showEnergyUI();
            seconds(0.5f);
        }
        SCOPED_TRACE(pack.product);
        tap(shop->buyButton(pack.energy, pack.index));
        NormalTip* box = confirmation(shop);
        ASSERT_NE(box, nullptr);
        const eng::Label* text = nullptr;
        for (eng::Node* child : box->window()->children())
            if (auto* label = dynamic_cast<eng::Label*>(child)) text = label;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->string(), pack.confirmation);
        box->touchClose();
        frames(1);
    }
    // Each box was closed without agreeing, so no purchase started and no mask may be left.
    EXPECT_FALSE(maskShown());
}

TEST_F(IAPLayerTest, ADuplicateAnswerAndAnAnswerAfterTheShopClosed) {
    useDesktopHost(host::PurchaseAnswer::Succeed);
    IAPLayer* shop = open(false);
    buy(shop, false, 2);
    ASSERT_TRUE(framesUntil([] { return !maskShown(); }));
    const int after = gems();
    // Repeats the report for the gem pack just credited, product 3. Nothing is pending any more,
    // so the balance must stay as it is.
    hostReports(500, {{"waresid", "3"}, {"state", "102"}});
    seconds(0.3f);
    EXPECT_EQ(gems(), after);

    // Bought, then the shop goes before the host answers: the pack still comes, and is saved.
    bridge.reset();
    // Accepts the payment but sends no answer by itself, which lets the test close the shop first
    // and send the report afterwards.
    struct Quiet final : eng::HostBridge {
        void openWebBrowser(const std::string&) override {}
        void quitGame() override {}
        std::string getVersion() override { return ""; }
        std::optional<eng::HostTable> checkAppVersion() override { return std::nullopt; }
        bool startIAPay(const eng::PaymentRequest&) override { return true; }
        bool isNetReachable() override { return true; }
    } quiet;
    eng::HostBridge::install(&quiet);
    shop->showEnergyUI();
    seconds(0.5f);
    buy(shop, true, 4);
    seconds(0.3f);
    // Makes sure the purchase is really waiting before the shop goes; otherwise the later credit
    // would prove nothing about a late answer.
    ASSERT_TRUE(PendingPurchase::instance().isPending());
    shop->moveOutAnimation();
    seconds(0.5f);
    EXPECT_EQ(IAPLayer::getInstance(), nullptr);
    const int energyBefore = energy();
    // The waresid sent is 5 although the table lists this pack as product 1005; the 25 energy of
    // the pack that was pending is what must arrive.
    hostReports(500, {{"waresid", "5"}, {"state", "102"}});
    seconds(0.3f);
    EXPECT_EQ(energy(), energyBefore + 25);
    EXPECT_FALSE(maskShown());
    // Closing and opening the data again discards what is in memory, so the second check of the
    // energy reads what was saved.
    gData.close();
    ASSERT_TRUE(gData.init());
    EXPECT_EQ(energy(), energyBefore + 25);
    // The bridge is a local object, so it has to be uninstalled before the function returns and
    // destroys it.
    eng::HostBridge::install(nullptr);
}

TEST_F(IAPLayerTest, GemsForEnergyAtMostThreeTimesADay) {
    IAPLayer* shop = open(true);
    EXPECT_EQ(shop->exchangesLeftLabel()->string(), "3");
    // Without a count, a message only.
    tap(shop->exchangeButton());
    NormalTip* box = topSceneBox();
    ASSERT_NE(box, nullptr);
    // A box without a cancel button is a plain message; OK only closes it and no exchange is made.
    EXPECT_EQ(box->cancelButton(), nullptr);
    box->touchOK();
    frames(1);

    tap(shop->countButton());
    EXPECT_TRUE(shop->countMenu()->isVisible());
    // The entries of the count menu carry their count as tag, so tag 3 picks three energy.
    auto* three = dynamic_cast<eng::MenuItem*>(shop->countMenu()->getChildByTag(3));
    ASSERT_NE(three, nullptr);
    tap(three);
    EXPECT_FALSE(shop->countMenu()->isVisible());
    EXPECT_EQ(shop->exchangeCount(), 3);
    // The price is 5000 gems for each energy: 3 * 5000 = 15000.
    EXPECT_EQ(shop->gemCostLabel()->string(), "15000");
    EXPECT_NE(shop->countButton()->getChildByTagAs<eng::DigitLabel>(IAPLayer::kCountCaptionTag), nullptr);

    // 14000 gems are too few: the offer of the gem shop, and nothing changes.
    gData.updateGem(14000);
    const int energyBefore = energy();
    tap(shop->exchangeButton());
    // This OK answers the question about the exchange; only then is the balance checked and the
    // offer of the gem shop put on the scene.
    topSceneBox()->touchOK();
    frames(1);
    EXPECT_NE(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag), nullptr);
    EXPECT_EQ(gems(), 14000);
    EXPECT_EQ(energy(), energyBefore);
    EXPECT_EQ(shop->exchangesLeftLabel()->string(), "3");
    dynamic_cast<NormalTip*>(scene->getChildByTag(UtilEx::kNotEnoughGemTipTag))->touchClose();
    frames(1);

    gData.updateGem(15000);
    // The chosen count of 3 survives the refusal, so the exchange can be tried again without
    // opening the count menu.
    tap(shop->exchangeButton());
    topSceneBox()->touchOK();
    frames(1);
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(energy(), energyBefore + 3);
    // An exchange uses up one of the day's three however much energy it brings: three energy were
    // bought and the number left went from 3 to 2.
    EXPECT_EQ(shop->exchangesLeftLabel()->string(), "2");
    int left = -1;
    gData.getExchangeGemNumber(left);
    EXPECT_EQ(left, 2);

    // With one left, the last exchange of the day turns the button off.
    gData.setExchangeGemNumber(1);
    gData.updateGem(5000);
    shop->removeFromParent();
    // The number left was changed in the data behind the open shop's back, so a new shop is opened
    // to show it. The 5000 gems pay for exactly one energy.
    shop = open(true);
    tap(shop->countButton());
    tap(shop->countMenu()->getChildByTag(1));
    tap(shop->exchangeButton());
    topSceneBox()->touchOK();
    frames(1);
    EXPECT_EQ(shop->exchangesLeftLabel()->string(), "0");
    EXPECT_FALSE(shop->exchangeButton()->isEnabled());
    EXPECT_EQ(shop->exchangeButton()->opacity(), 125);

    // The next day brings three again.
    shop->removeFromParent();
    // Moves the clock on by 24 hours, so the date changes whatever the time of day, and opens a
    // new shop on that day.
    eng::Clock::setManual(eng::Clock::nowMs() + 86400000LL);
    shop = open(true);
    EXPECT_EQ(shop->exchangesLeftLabel()->string(), "3");
    EXPECT_TRUE(shop->exchangeButton()->isEnabled());
}

TEST_F(IAPLayerTest, TheBackKeyClosesTheConfirmationThenGoesToTheStatusbar) {
    useDesktopHost(host::PurchaseAnswer::Succeed);
    IAPLayer* shop = open(false);
    tap(shop->buyButton(false, 0));
    ASSERT_NE(confirmation(shop), nullptr);
    // With a box open the key closes just that box and the statusbar hears nothing; the second
    // press, with no box left, is passed on.
    shop->onBackKey();
    EXPECT_EQ(confirmation(shop), nullptr);
    EXPECT_EQ(statusbar.touchBacks, 0);
    EXPECT_FALSE(maskShown());
    shop->onBackKey();
    EXPECT_EQ(statusbar.touchBacks, 1);

    // While a purchase waits, the back key ends nothing.
    buy(shop, false, 0);
    ASSERT_TRUE(maskShown());
    // The key counts as taken while the purchase waits, and calling the shop's handler directly
    // does not get past the mask either.
    EXPECT_TRUE(backKey());
    shop->onBackKey();
    EXPECT_TRUE(maskShown());
    EXPECT_EQ(statusbar.touchBacks, 1);
    // Lets the answer arrive, so the test does not end with a purchase still under way.
    ASSERT_TRUE(framesUntil([] { return !maskShown(); }));
}

} // namespace
