// The level-up window over the shipped fighter files: what it compares and charges, a
// level-up end to end, the not-enough-gems box, and the windows it refuses to open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HangarFixture.h"
#include "UI/PlainUpgradeTip.h"
#include "UI/UtilEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

using hangartest::HangarTest;
using hangartest::WindowEvents;

class PlainUpgradeTipTest : public HangarTest {
protected:
    // No level or gems are set here. The tests that leave them alone count on fighter 1 at level 1
    // and on 200 gems.
    void SetUp() override {
        HangarTest::SetUp();
        loadFighters();
        loadCaptain();
    }

    // Returns the first upgrade window directly on the content layer, or null once it has been
    // closed and detached.
    PlainUpgradeTip* windowOf(PlainInfoLayer* page) const {
        for (eng::Node* child : page->contentLayer()->children())
            if (auto* w = dynamic_cast<PlainUpgradeTip*>(child)) return w;
        return nullptr;
    }
    // Both controls must be on. The window switches them off while it is open, so true also means
    // that the hangar was handed back.
    static bool hangarEnabled(PlainInfoLayer* page) {
        return page->upgradeButton()->isEnabled() && page->fighterMenu()->isEnabled();
    }
};

TEST_F(PlainUpgradeTipTest, ComparesThisLevelWithTheNextAndChargesThisLevelsCost) {
    // Levels are set by fighter id, here 21, while the menu tags and initLayer take the position
    // in the list, here 2. Mixing the two would address another fighter.
    setLevel(21, 9);
    PlainInfoLayer* page = openHangarAndSettle();
    page->displayPlainAnimation(page->fighterMenu()->getChildByTag(2));
    page->touchUpgradePlain();
    PlainUpgradeTip* window = windowOf(page);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(PlainInfoLayer::kWindowZ, window->zOrder());
    EXPECT_FALSE(hangarEnabled(page));

    const FighterLevel* now = type("pf21")->getLevel(9);
    const FighterLevel* next = type("pf21")->getLevel(10);
    // The speed is cut to a whole number, because the window is expected to show it without
    // decimals. The order of the five values must match the window's rows.
    const int nowValues[5] = {now->maxHp, now->attack, now->defence, static_cast<int>(now->speed), now->buildCost};
    const int nextValues[5] = {next->maxHp, next->attack, next->defence, static_cast<int>(next->speed), next->buildCost};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(std::to_string(nowValues[row]), window->currentValue(row)->string());
        EXPECT_EQ(std::to_string(nextValues[row]), window->nextValue(row)->string());
        EXPECT_EQ(240, window->currentValue(row)->position().x);
        EXPECT_EQ(390, window->nextValue(row)->position().x);
        // Rows go down in steps of 40: row 0 sits at 440 - 0 - 5 = 435 and row 4 at 440 - 160 - 5
        // = 275.
        EXPECT_EQ(440 - 40 * row - 5, window->currentValue(row)->position().y);
    }
    // Going from level 9 to 10 costs what the record of level 9 says, not that of level 10.
    EXPECT_EQ(now->upgCost, window->gemCost()) << "the price is the current level's";
    EXPECT_EQ(UtilEx::addCommaToNumber(std::to_string(now->upgCost)), window->costText()->string());
    EXPECT_EQ(eng::Size(544, 520), window->window()->contentSize());
    EXPECT_EQ(eng::Vec2(314, -317), window->window()->position());
    EXPECT_EQ(eng::Vec2(272, 135), window->upgradeButton()->position());
    EXPECT_EQ(eng::Vec2(272, 58), window->cancelButton()->position());
    EXPECT_EQ(eng::Vec2(559, 529), window->closeButton()->position());
}

// The step from 14 to 15 is the one after which the hangar offers a reform, so it shows the most
// changes on the page. The gems equal the cost exactly and must end at 0.
TEST_F(PlainUpgradeTipTest, ALevelUpAtFourteenSpendsTheGemsSavesLevelFifteenAndTellsEveryone) {
    setLevel(1, 14);
    const int cost = type("pf1")->getLevel(14)->upgCost;
    setGems(cost);
    WindowEvents events;
    PlainInfoLayer* page = openHangarAndSettle();
    frames(10);
    eng::Node* first = page->fighterMenu()->getChildByTag(1);
    tapOn(first);
    frames(3);
    // A second tap on the fighter's own menu item opens the window, without the upgrade button
    // being touched.
    tapOn(first);
    PlainUpgradeTip* window = windowOf(page);
    ASSERT_NE(nullptr, window);
    audio.clearRecord();
    // Kept only to compare addresses later. It must not be dereferenced after the level-up, since
    // the icon is replaced.
    const eng::Node* oldIcon = first->getChildByTag(PlainInfoLayer::kIconTag);

    tapOn(window->upgradeButton());
    EXPECT_EQ(0, gems());
    EXPECT_EQ(15, level(1));
    // The first line carries the fighter, 1, and the level reached, 15. The other event must come
    // after it.
    EXPECT_EQ((std::vector<std::string>{"8 1 15", "27"}), events.lines);
    EXPECT_EQ(nullptr, windowOf(page)) << "the window is gone";
    EXPECT_TRUE(hangarEnabled(page));
    EXPECT_TRUE(played("Sounds/sound_fighter_upgrade.mp3"));
    // The hangar heard the new level: fifteen pips and the reform button.
    int lit = 0;
    // Each visible pip adds 1, so the sum is the number of lit pips.
    for (int k = 1; k <= 15; ++k) lit += page->litPip(k)->isVisible();
    EXPECT_EQ(15, lit);
    EXPECT_EQ("Reform", page->upgradeCaption()->string());
    EXPECT_EQ(nullptr, first->getChildByTag(PlainInfoLayer::kUpgradeArrowTag));
    EXPECT_NE(oldIcon, first->getChildByTag(PlainInfoLayer::kIconTag)) << "the icon is made again at level 15";
    frames(60);   // the level-up light plays out and removes itself
}

// One gem below the cost is the closest failing amount. The offer goes onto the scene above a
// window that stays open, so the hangar has to remain disabled.
TEST_F(PlainUpgradeTipTest, TooFewGemsOpenTheShopOfferAndChangeNothing) {
    setLevel(1, 3);
    const int cost = type("pf1")->getLevel(3)->upgCost;
    setGems(cost - 1);
    WindowEvents events;
    PlainInfoLayer* page = openHangarAndSettle();
    page->touchUpgradePlain();
    PlainUpgradeTip* window = windowOf(page);
    ASSERT_NE(nullptr, window);
    window->touchUpgrade();
    EXPECT_NE(nullptr, scene->getChildByTag(UtilEx::kNotEnoughGemTipTag));
    EXPECT_EQ(cost - 1, gems());
    EXPECT_EQ(3, level(1));
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(window, windowOf(page)) << "the window stays";
    EXPECT_FALSE(hangarEnabled(page));
}

// The second round opens the window again from the same page, which works only if the first round
// really gave the hangar back.
TEST_F(PlainUpgradeTipTest, CancelAndCloseGiveTheHangarBack) {
    PlainInfoLayer* page = openHangarAndSettle();
    for (int which = 0; which < 2; ++which) {
        page->touchUpgradePlain();
        PlainUpgradeTip* window = windowOf(page);
        ASSERT_NE(nullptr, window);
        audio.clearRecord();
        tapOn(which == 0 ? window->cancelButton() : window->closeButton());
        EXPECT_EQ(nullptr, windowOf(page));
        EXPECT_TRUE(hangarEnabled(page));
        EXPECT_TRUE(played("Sounds/sound_bt_touch_down.mp3"));
    }
    EXPECT_EQ(200, gems());
    EXPECT_EQ(1, level(1));
}

// A fighter at level 15 that has no reform leaves nothing to buy. initLayer then returns a closed
// object rather than null, and the page must not keep it.
TEST_F(PlainUpgradeTipTest, AtTheTopLevelTheWindowClosesAtOnce) {
    setLevel(type("pf61")->id, 15);
    PlainInfoLayer* page = openHangarAndSettle();
    page->displayPlainAnimation(page->fighterMenu()->getChildByTag(4));
    EXPECT_FALSE(page->upgradeButton()->isEnabled()) << "max";
    page->enableAllButton(true);   // as a closing window leaves it
    audio.clearRecord();
    page->touchUpgradePlain();
    EXPECT_EQ(nullptr, windowOf(page)) << "nothing is left on the page";
    EXPECT_TRUE(hangarEnabled(page));
    EXPECT_TRUE(played("Sounds/sound_bt_touch_down.mp3"));

    PlainUpgradeTip* closed = PlainUpgradeTip::initLayer(4);
    ASSERT_NE(nullptr, closed);
    EXPECT_TRUE(closed->isClosed());
}

// The level changes while the window is open, so touchUpgrade has to read it again instead of
// trusting what it showed. At 15 it must spend nothing, send no event and close.
TEST_F(PlainUpgradeTipTest, ALevelReachedElsewhereIsNotBoughtTwice) {
    setLevel(1, 14);
    setGems(100000);
    WindowEvents events;
    PlainInfoLayer* page = openHangarAndSettle();
    page->touchUpgradePlain();
    PlainUpgradeTip* window = windowOf(page);
    ASSERT_NE(nullptr, window);
    setLevel(1, 15);
    window->touchUpgrade();
    EXPECT_EQ(100000, gems());
    EXPECT_EQ(15, level(1)) << "never wrapped round to level 1";
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(nullptr, windowOf(page));
    EXPECT_TRUE(hangarEnabled(page));
}

TEST_F(PlainUpgradeTipTest, ALargeCostIsShownWithCommas) {
    // Only the record in memory is altered. The gems are set to the same figure, so the purchase
    // leaves exactly 0.
    type("pf1")->getLevel(1)->upgCost = 1234567;
    setGems(1234567);
    PlainInfoLayer* page = openHangar();
    page->touchUpgradePlain();
    PlainUpgradeTip* window = windowOf(page);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("1,234,567", window->costText()->string());
    window->touchUpgrade();
    EXPECT_EQ(0, gems()) << "exactly the cost";
    EXPECT_EQ(2, level(1));
}

// Refusal means a null result, unlike the closed object returned at the top level. Positions 0 and
// -2 are logged with their number, while 9 is reported as a missing fighter type.
TEST_F(PlainUpgradeTipTest, WindowsWithNothingToShowAreRefusedAndTheHangarComesBack) {
    PlainInfoLayer* page = openHangar();
    const struct {
        const char* what;
        int position;
        std::function<void()> prepare;
        const char* log;
    } cases[] = {
        {"position 0", 0, [] {}, "PlainUpgradeTip init error! plainCode = 0"},
        {"negative position", -2, [] {}, "PlainUpgradeTip init error! plainCode = -2"},
        {"past the list", 9, [] {}, "Assert failed: Null FighterType!"},
        {"unknown class", 2, [this] { type("pf21")->type = 7; }, "PlainUpgradeTip: fighter 21 has no class row (class 7)"},
        {"level without a record", 1, [] { gData.unlockFighter(1, 0); }, "Assert failed: "},
    };
    // The last two preparations are not undone, so each works on its own fighter: position 2 gets
    // an unknown class and position 1 gets level 0, which has no record.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Puts the hangar in the enabled state first, so that each case is judged on its own.
        page->enableAllButton(true);
        eng::LogCapture log;
        EXPECT_EQ(nullptr, PlainUpgradeTip::initLayer(c.position));
        EXPECT_TRUE(log.containsSubstring(c.log));
        EXPECT_TRUE(hangarEnabled(page));
    }
    EXPECT_EQ(200, gems());
}

} // namespace
