// The hangar over the shipped fighter and captain files: what it shows for each fighter,
// its buttons at the top level, double taps, the can-upgrade arrows, the locked-fighter
// tip, the fragment button and list, and the progress registry's refresh of the
// captain's bonuses.
#include <gtest/gtest.h>

#include <string>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/Captain.h"
#include "HangarFixture.h"
#include "Model/CommonSave.h"
#include "UI/PlainReformTip.h"
#include "UI/PlainUpgradeTip.h"
#include "UI/TatterCollectionList.h"
#include "UI/UtilEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

using eng::Vec2;
using hangartest::HangarTest;

// Opens the hangar page over fighter and captain data loaded in SetUp, then reads back its labels,
// buttons, pips and child windows. Levels and settings are mostly saved before the page opens;
// later changes reach it through a direct call, such as censorUpgradeTipArrow(), or through a
// dispatched event. Buttons are addressed by their position in the row, counted from 1, and not by
// fighter id: position 2 holds fighter 21. The data lives in global managers, so a test that
// alters them does so before opening the page or makes the page refresh.
class PlainInfoLayerTest : public HangarTest {
protected:
    void SetUp() override {
        HangarTest::SetUp();
        loadFighters(fighterList());
        loadCaptain();
    }
    // SetUp calls this after construction has finished, so an override in a derived fixture takes
    // effect; called from a constructor, the base version would run instead.
    virtual std::string fighterList() const { return hangartest::kShippedList; }

    // The tag of a button is its position in the row. The result is null when that position has no
    // button, which one test relies on.
    static eng::MenuItemSprite* button(PlainInfoLayer* page, int position) {
        return page->fighterMenu()->getChildByTagAs<eng::MenuItemSprite>(position);
    }
    // Gives how many of pips 1 to 15 are lit, not which ones.
    static int litPips(PlainInfoLayer* page) {
        int n = 0;
        for (int k = 1; k <= 15; ++k) n += page->litPip(k)->isVisible();
        return n;
    }
    // The window the page opened on its content layer, if any.
    template <class T>
    static T* openWindow(PlainInfoLayer* page) {
        // The first direct child of the wanted type is returned. Null means no such window is
        // open, so the tests also use it to show that a tap opened nothing.
        for (eng::Node* child : page->contentLayer()->children())
            if (auto* w = dynamic_cast<T*>(child)) return w;
        return nullptr;
    }
};

TEST_F(PlainInfoLayerTest, ShowsTheFirstFiveFightersAndSelectsTheFirst) {
    // The capture has to exist before the page opens, since the line it looks for is logged during
    // the opening.
    eng::LogCapture log;
    PlainInfoLayer* page = openHangarAndSettle();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(page, PlainInfoLayer::getInstance());
    EXPECT_TRUE(log.contains("Total Player Fighters: 6"));

    ASSERT_EQ(5u, page->fighterMenu()->childCount()) << "six in the list, five shown";
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        eng::MenuItemSprite* b = button(page, i);
        ASSERT_NE(nullptr, b);
        // Buttons stand 99 apart from 115 on: 115, 214, 313, 412 and 511.
        EXPECT_EQ(Vec2(115 + 99 * (i - 1), 0), b->position());
        eng::Node* icon = b->getChildByTag(PlainInfoLayer::kIconTag);
        ASSERT_NE(nullptr, icon);
        EXPECT_EQ(Vec2(b->contentSize().width - 46, 24), icon->position());
        EXPECT_EQ(Vec2(0.5f, 0), icon->anchorPoint());
    }
    // Fighters 1 and 21 are unlocked in a new save; 41 is not.
    auto* locked = dynamic_cast<eng::Sprite*>(button(page, 3)->getChildByTag(PlainInfoLayer::kIconTag));
    ASSERT_NE(nullptr, locked);
    EXPECT_EQ("img/icons/icon_lock_fighter.png", locked->texture()->name());
    auto* own = dynamic_cast<eng::Sprite*>(button(page, 2)->getChildByTag(PlainInfoLayer::kIconTag));
    ASSERT_NE(nullptr, own);
    EXPECT_EQ("Fighters/f_21_1.png", own->texture()->name());

    EXPECT_EQ(1, page->selectedFighter());
    EXPECT_EQ(kFighterGatherer, page->classCode());
    EXPECT_EQ("Gatherer", page->titleLabel()->string());
    EXPECT_EQ(UtilEx::getFighterColor(1), page->titleLabel()->color());
    EXPECT_EQ(gLanguage.getString("fighter_description_1"), page->descriptionLabel()->string());
    EXPECT_EQ("Upgrade", page->upgradeCaption()->string());
    EXPECT_TRUE(page->upgradeButton()->isEnabled());
    // One pip stands for level 1, the level of the fighter in a new save.
    EXPECT_EQ(1, litPips(page));
    EXPECT_EQ(Vec2(0, 0), page->contentLayer()->position()) << "slid in";
    EXPECT_TRUE(played("Sounds/sound_stage_list.mp3"));
    EXPECT_NE(nullptr, page->fighterRow()->getChildByTag(PlainInfoLayer::kGlowTag));
}

// Each class's rows at a saved level, against the fighter files, with the bonuses of
// captain 1 at level 7 (vitality 7, collect 14, attack 7, armor 7, heal 7).
TEST_F(PlainInfoLayerTest, StatsAndCaptainBonusesFollowTheFilesAndTheCaptainLevel) {
    ASSERT_TRUE(gData.setCaptainLevel(1, 7));
    // The five levels all differ, so figures or pips left over from the fighter shown before would
    // be noticed.
    const struct {
        int position;
        const char* name;
        int level;
        const char* classKey;
        const char* classBonus;   // "" when the class row shows none
    } cases[] = {
        {1, "pf1", 4, "capacity", "+14"},
        {2, "pf21", 9, "attack", "+7"},
        {3, "pf41", 15, "attack", "+7"},
        {4, "pf61", 2, "repair", "+7"},
        {5, "pf81", 12, "armor", "+7"},
    };
    for (const auto& c : cases) setLevel(type(c.name)->id, c.level);
    PlainInfoLayer* page = openHangarAndSettle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called directly to keep clear of the tap rules: a tap on a locked fighter brings up a
        // tip without selecting it, and two quick taps on one fighter open a window.
        page->displayPlainAnimation(button(page, c.position));
        const FighterType* t = type(c.name);
        const FighterLevel* r = t->getLevel(c.level);
        ASSERT_NE(nullptr, r);
        int classValue = 0;
        // The second row holds a different figure for each class. Both blood classes share attack,
        // and a guardian shows the first entry of its armor list.
        switch (t->type) {
        case kFighterGatherer: classValue = r->capacity; break;
        case kFighterBloodA:
        case kFighterBloodS: classValue = r->attack; break;
        case kFighterGuardian: classValue = r->armor[0]; break;
        case kFighterRepairer: classValue = r->healSpeed; break;
        }
        // The selection is the button position: for pf21 it is 2, not 21.
        EXPECT_EQ(c.position, page->selectedFighter());
        EXPECT_EQ(t->type, page->classCode());
        EXPECT_EQ(gLanguage.getString(c.classKey), page->statLabel(1)->string());
        EXPECT_EQ(std::to_string(r->maxHp), page->valueText(0)->string());
        EXPECT_EQ(std::to_string(classValue), page->valueText(1)->string());
        EXPECT_EQ(std::to_string(r->defence), page->valueText(2)->string());
        // The cast drops the fraction, so a speed of 2.9 would be expected as 2.
        EXPECT_EQ(std::to_string(static_cast<int>(r->speed)), page->valueText(3)->string());
        EXPECT_EQ(std::to_string(r->buildCost), page->valueText(4)->string());
        // Row 0 gets the same bonus whatever the class, and row 1 the one that fits the class. The
        // other three rows stay empty, since the captain adds nothing to them.
        EXPECT_EQ("+7", page->bonusText(0)->string());
        EXPECT_EQ(c.classBonus, page->bonusText(1)->string());
        EXPECT_EQ("", page->bonusText(2)->string());
        EXPECT_EQ("", page->bonusText(3)->string());
        EXPECT_EQ("", page->bonusText(4)->string());
        EXPECT_EQ(c.level, litPips(page));
        EXPECT_EQ(FighterType::getFtDisplayName(t->id), page->titleLabel()->string());
    }
    // One literal row, so a loader and a page that agree on a wrong reading still fail.
    page->displayPlainAnimation(button(page, 1));
    // The bonus is kept out of the value: the page shows 210 beside +7, not 217.
    EXPECT_EQ("210", page->valueText(0)->string()) << "pf1 level 4: max_hp 210";
    EXPECT_EQ("29", page->valueText(1)->string()) << "capacity 29";
}

// A fixture of its own, because the list has to be in place when SetUp loads it. The last two
// numbers of an entry are the galaxy and stage where the fighter is won: 1 and 3 for pf41, and
// zeros for the two that a new save already has.
class ShortListTest : public PlainInfoLayerTest {
protected:
    std::string fighterList() const override { return "pf1,1,0,0\npf21,21,0,0\npf41,41,1,3\n"; }
};

TEST_F(ShortListTest, ShowsAsManyButtonsAsTheListHas) {
    PlainInfoLayer* page = openHangar();
    ASSERT_EQ(3u, page->fighterMenu()->childCount());
    // With fewer buttons the row keeps its start and its spacing; it is neither centred nor
    // stretched.
    EXPECT_EQ(Vec2(115, 0), button(page, 1)->position());
    EXPECT_EQ(Vec2(214, 0), button(page, 2)->position());
    EXPECT_EQ(Vec2(313, 0), button(page, 3)->position());
}

TEST_F(PlainInfoLayerTest, TheTopLevelOffersAReformOrAMaxButton) {
    setLevel(1, 15);                    // pf1 reforms into pf2
    setLevel(type("pf61")->id, 15);     // pf61 does not reform
    PlainInfoLayer* page = openHangarAndSettle();

    page->displayPlainAnimation(button(page, 1));
    EXPECT_EQ("Reform", page->upgradeCaption()->string());
    EXPECT_EQ(gLanguage.getString("fighter_can_reform_tip"), page->descriptionLabel()->string());
    EXPECT_TRUE(page->upgradeButton()->isEnabled());
    EXPECT_EQ(15, litPips(page));
    tapOn(page->upgradeButton());
    EXPECT_NE(nullptr, openWindow<PlainReformTip>(page)) << "the button reforms";
    // An open window keeps the hangar's buttons switched off, so it is closed before the next
    // fighter is looked at.
    openWindow<PlainReformTip>(page)->touchClose();

    page->displayPlainAnimation(button(page, 4));
    // Fighter 61 has neither a next level nor a reform, so the button is switched off and dimmed,
    // and the text stays the fighter's own description instead of the reform tip.
    EXPECT_EQ("MAX", page->upgradeCaption()->string());
    EXPECT_FALSE(page->upgradeButton()->isEnabled());
    EXPECT_EQ(155, page->upgradeButton()->normalImage()->opacity());
    EXPECT_EQ(155, page->upgradeButton()->selectedImage()->opacity());
    EXPECT_EQ(eng::Color3B(255, 0, 0), page->upgradeButton()->selectedImage()->color());
    EXPECT_EQ(gLanguage.getString("fighter_description_61"), page->descriptionLabel()->string());

    // Back to a fighter below the top: an enabled upgrade button at full opacity.
    page->displayPlainAnimation(button(page, 2));
    EXPECT_EQ("Upgrade", page->upgradeCaption()->string());
    EXPECT_TRUE(page->upgradeButton()->isEnabled());
    EXPECT_EQ(255, page->upgradeButton()->normalImage()->opacity());
}

TEST_F(PlainInfoLayerTest, LevelPipsAreClampedToTheFifteenLevels) {
    PlainInfoLayer* page = openHangar();
    // The order counts: 20 lights all fifteen pips first, so the step from 15 to 7 shows that pips
    // are also put out. Values beyond either end are clamped, 20 to 15 and -3 to 0.
    const struct {
        int level, lit;
    } cases[] = {{20, 15}, {15, 15}, {7, 7}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        page->setLevelProgress(c.level);
        EXPECT_EQ(c.lit, litPips(page)) << c.level;
    }
    // The count alone would accept any seven pips, so the border between 7 and 8 is checked as
    // well.
    page->setLevelProgress(7);
    EXPECT_TRUE(page->litPip(7)->isVisible());
    EXPECT_FALSE(page->litPip(8)->isVisible());
}

TEST_F(PlainInfoLayerTest, TwoQuickTapsOnOneFighterOpenTheLevelUpWindow) {
    // At 30 frames a second, 6 frames are 0.2 s and 12 are 0.4 s. The limit for a double tap lies
    // between them, and both taps must hit the same fighter.
    const struct {
        const char* what;
        int first, second;
        int framesBetween;
        bool opens;
    } cases[] = {
        {"same fighter 0.2 s apart", 2, 2, 6, true},
        {"two fighters 0.2 s apart", 1, 2, 6, false},
        {"same fighter 0.4 s apart", 2, 2, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh page, so no tap of the case before can count as the first half of
        // a double tap.
        PlainInfoLayer* page = openHangarAndSettle();
        frames(10);   // the first selection's double-tap time has run out
        tapOn(button(page, c.first));
        EXPECT_EQ(c.first, page->selectedFighter());
        frames(c.framesBetween);
        tapOn(button(page, c.second));
        EXPECT_EQ(c.second, page->selectedFighter());
        PlainUpgradeTip* window = openWindow<PlainUpgradeTip>(page);
        EXPECT_EQ(c.opens, window != nullptr);
        if (window) {
            EXPECT_FALSE(page->fighterMenu()->isEnabled()) << "the hangar waits for the window";
            EXPECT_FALSE(page->upgradeButton()->isEnabled());
            // position() is compared with a plain int: it is the number of the fighter's button,
            // not a place on the screen.
            EXPECT_EQ(c.second, window->position());
        }
        EXPECT_TRUE(played("Sounds/sound_show_medal_tip.mp3"));
        page->removeFromParent();
        // One frame passes so that the old page is done with before the next case opens another.
        frames(1);
    }
}

TEST_F(PlainInfoLayerTest, ADoubleTapAtTheTopLevelReformsWhenTheFighterCan) {
    setLevel(1, 15);
    PlainInfoLayer* page = openHangarAndSettle();
    // Fighter 1 is already selected when the page opens, so without this wait the first tap could
    // pass for the second half of a double tap.
    frames(10);
    tapOn(button(page, 1));
    frames(3);
    tapOn(button(page, 1));
    // The same gesture that opens the level-up window below the top level leads to the reform
    // here, because pf1 stands at level 15 and has a form to go to.
    EXPECT_NE(nullptr, openWindow<PlainReformTip>(page));
    EXPECT_EQ(nullptr, openWindow<PlainUpgradeTip>(page));
}

TEST_F(PlainInfoLayerTest, TheCanUpgradeArrowFollowsTheGems) {
    setLevel(1, 5);
    setLevel(21, 15);
    // The price is read from the loaded level, so the border cases below stay on the border if the
    // fighter file changes.
    const int cost = type("pf1")->getLevel(5)->upgCost;
    // Gems equal to the price are enough and one fewer is not. A million gems still give fighter
    // 21 no arrow, as level 15 leaves nothing to buy.
    const struct {
        int gems;
        bool first, second;
    } cases[] = {{cost, true, false}, {cost - 1, false, false}, {1000000, true, false}};
    PlainInfoLayer* page = openHangar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gems);
        setGems(c.gems);
        // The page is told to check again after the gems change. The second case must take away
        // the arrow the first one put up, and the third must bring it back.
        page->censorUpgradeTipArrow();
        eng::Node* arrow = button(page, 1)->getChildByTag(PlainInfoLayer::kUpgradeArrowTag);
        EXPECT_EQ(c.first, arrow != nullptr);
        if (arrow) {
            EXPECT_EQ(Vec2(75, 15), arrow->position());
            EXPECT_EQ(999, arrow->zOrder());
            EXPECT_EQ(1u, arrow->runningActionCount());
        }
        EXPECT_EQ(c.second, button(page, 2)->getChildByTag(PlainInfoLayer::kUpgradeArrowTag) != nullptr)
            << "a fighter at level 15 never shows it";
        EXPECT_EQ(nullptr, button(page, 3)->getChildByTag(PlainInfoLayer::kUpgradeArrowTag)) << "locked";
    }
    // The gems are still at a million and the arrow is already up, so this call repeats a check
    // that has nothing to change.
    page->censorUpgradeTipArrow();
    size_t arrows = 0;
    // A lookup by tag returns a single child and would hide a duplicate, so the children are
    // counted one by one.
    for (eng::Node* child : button(page, 1)->children()) arrows += child->tag() == PlainInfoLayer::kUpgradeArrowTag;
    EXPECT_EQ(1u, arrows) << "a second check adds no second arrow";
}

TEST_F(PlainInfoLayerTest, TheFragmentButtonComesWithTheFirstFragment) {
    {
        PlainInfoLayer* page = openHangar();
        EXPECT_EQ(nullptr, page->getCollectionButton());
        EXPECT_EQ(-595, page->fighterRow()->position().y);
        // The switch must be harmless when the page has no fragment button.
        page->setCollectionButtonEnable(false);   // nothing to switch
        page->removeFromParent();
    }
    // Saved before the second page opens, because the page decides on the button and the height of
    // the row while it is being built.
    ASSERT_TRUE(gCommonSave.setInt(kSettingHaveTatter, 1));
    PlainInfoLayer* page = openHangar();
    eng::MenuItemSprite* collection = page->getCollectionButton();
    ASSERT_NE(nullptr, collection);
    EXPECT_EQ(Vec2(314, -614), collection->position());
    EXPECT_EQ(eng::Size(530, 60), collection->contentSize());
    EXPECT_EQ("View fragments", page->collectionCaption()->string());
    EXPECT_EQ(-540, page->fighterRow()->position().y) << "the row makes room, 55 higher";
}

TEST_F(PlainInfoLayerTest, TheFragmentListSlidesInAndOut) {
    ASSERT_TRUE(gCommonSave.setInt(kSettingHaveTatter, 1));
    PlainInfoLayer* page = openHangarAndSettle();
    eng::MenuItemSprite* collection = page->getCollectionButton();
    tapOn(collection);
    TatterCollectionList* list = page->tatterList();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(list, TatterCollectionList::getInstance());
    EXPECT_EQ(page->contentLayer(), list->parent());
    EXPECT_EQ(PlainInfoLayer::kTatterListZ, list->zOrder());
    EXPECT_EQ("Back", page->collectionCaption()->string());
    EXPECT_TRUE(page->collectionArrow()->isFlipY());
    // During the slide a second tap would start closing a list that is still coming in, so the
    // button waits. The fighter row and the upgrade button stay off for as long as the list covers
    // them.
    EXPECT_FALSE(collection->isEnabled()) << "until the list is in";
    EXPECT_FALSE(page->fighterMenu()->isEnabled());
    EXPECT_FALSE(page->upgradeButton()->isEnabled());
    EXPECT_TRUE(played("Sounds/sound_bt_touch_down_2.mp3"));
    frames(10);
    EXPECT_EQ(Vec2(0, 0), list->position());
    EXPECT_TRUE(collection->isEnabled());

    // Calling this with the list already open must keep the same list; a second one would lie over
    // the first.
    page->showTatterCollection();
    EXPECT_EQ(list, page->tatterList()) << "an open list is not opened twice";

    tapOn(collection);
    EXPECT_FALSE(list->scrollNode()->isVisible());
    EXPECT_EQ("View fragments", page->collectionCaption()->string());
    EXPECT_FALSE(page->collectionArrow()->isFlipY());
    EXPECT_FALSE(collection->isEnabled());
    // On the way out the fighter row and the upgrade button come back at once, while the fragment
    // button waits until the list has been removed.
    EXPECT_TRUE(page->fighterMenu()->isEnabled());
    EXPECT_TRUE(page->upgradeButton()->isEnabled());
    // After these frames the list is gone, so the page and the class are asked about it and the
    // old pointer is left alone.
    frames(12);
    EXPECT_EQ(nullptr, page->tatterList());
    EXPECT_EQ(nullptr, TatterCollectionList::getInstance());
    EXPECT_TRUE(collection->isEnabled());
}

TEST_F(PlainInfoLayerTest, ALockedFighterTellsWhereItIsWon) {
    // The tip names the galaxy, "Orion Arm", so the galaxy data has to be loaded before the tap.
    loadGalaxies();
    PlainInfoLayer* page = openHangarAndSettle();
    tapOn(button(page, 3));   // pf41: galaxy 1, stage 3
    eng::Sprite* tip = page->lockedTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(1, page->selectedFighter()) << "a locked fighter is not selected";
    EXPECT_TRUE(tip->isVisible());
    // Button 3 stands at 115 + 2 * 99 = 313, which puts the tip at 309, 60.
    EXPECT_EQ(button(page, 3)->position() + Vec2(-4, 60), tip->position());
    auto* name = tip->getChildByTagAs<eng::Label>(100);
    auto* text = tip->getChildByTagAs<eng::Label>(101);
    ASSERT_NE(nullptr, name);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("Gunship", name->string());
    EXPECT_EQ(UtilEx::getFighterColor(3), name->color());
    EXPECT_EQ("Unlocked by winning \"Orion Arm-3\"", text->string());
    // Nine frames, 0.3 s, are enough for the tip to reach full size.
    frames(9);
    EXPECT_FLOAT_EQ(1, tip->scale());
    // With the nine before, 79 frames have passed, about 2.6 s, which is beyond the tip's 2.1 s.
    frames(70);
    EXPECT_FALSE(tip->isVisible()) << "gone after 2.1 s";

    tapOn(button(page, 5));   // the same tip, made once, for another fighter
    EXPECT_EQ(tip, page->lockedTip());
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ("Unlocked by winning \"Orion Arm-9\"", text->string());
}

TEST_F(PlainInfoLayerTest, TheRegistryRefreshesTheCaptainBonuses) {
    // Registers the global registry for the captain events. It has to be taken off again at the
    // end, or it would go on answering events in later tests.
    gMainInterfaceManager.registerEventObserve();
    PlainInfoLayer* page = openHangar();
    EXPECT_EQ("+1", page->bonusText(0)->string());
    EXPECT_EQ("+2", page->bonusText(1)->string()) << "captain 1 level 1: collect 2";

    Captain* captain = gMainInterfaceManager.findCaptain(1);
    ASSERT_NE(nullptr, captain);
    captain->setCaptainLevelIndex(3);
    // The captain is brought to level 3 before the event goes out, since the page reads the
    // bonuses when the event arrives: vitality 3 and collect 6.
    ASSERT_TRUE(captain->updateCaptainLevel());
    const int upgraded[2] = {1, 3};
    gEventDispatcher.dispatchEvent(kEventCapUpgrade, upgraded);
    EXPECT_EQ("+3", page->bonusText(0)->string());
    EXPECT_EQ("+6", page->bonusText(1)->string());

    // Each event comes with a new level, 4, 5 and 6, so a refresh that fails to happen leaves the
    // old number showing.
    const struct {
        int event;
        int level;
    } others[] = {{kEventCapUnlock, 4}, {kEventCapSKillUnlock, 5}, {kEventCapSkillUpgrade, 6}};
    for (const auto& o : others) {
        SCOPED_TRACE(o.event);
        // Unlike the step above, this changes the saved level without touching the Captain object,
        // so the refresh has to carry the level over from the save.
        ASSERT_TRUE(gData.setCaptainLevel(1, o.level));
        const int data[3] = {1, 1, 2};
        eng::LogCapture quiet;   // 10 and 12 come from scripts, without data
        gEventDispatcher.dispatchEvent(o.event, o.event == kEventCapSkillUpgrade ? data : nullptr);
        EXPECT_EQ("+" + std::to_string(o.level), page->bonusText(0)->string());
    }
    gMainInterfaceManager.removeEventObserve();
}

TEST_F(PlainInfoLayerTest, WithoutACaptainNoBonusIsShown) {
    gMainInterfaceManager.removeAllCaptain();
    eng::LogCapture log;
    PlainInfoLayer* page = openHangar();
    // The missing captain is logged as a failed assertion, yet the page still opens.
    EXPECT_TRUE(log.contains("Assert failed: Null Captain"));
    for (int row = 0; row < 5; ++row) EXPECT_EQ("", page->bonusText(row)->string()) << row;
    EXPECT_EQ("150", page->valueText(0)->string()) << "the fighter's own values still show";
}

TEST_F(PlainInfoLayerTest, AFighterWithoutALoadedTypeGetsNoButton) {
    // The type is removed after SetUp has loaded it, so the list still names a fighter that can no
    // longer be found.
    gFighterManager.removeFighterType("pf21");
    eng::LogCapture log;
    PlainInfoLayer* page = openHangar();
    EXPECT_TRUE(log.contains("Assert failed: Null FighterType!"));
    // Position 2 stays empty; the next fighter does not move up into it.
    EXPECT_EQ(nullptr, button(page, 2));
    EXPECT_EQ(4u, page->fighterMenu()->childCount());
    EXPECT_EQ(1, page->selectedFighter());
}

TEST_F(PlainInfoLayerTest, LeavingTheStageLetsGoOfTheNotifications) {
    PlainInfoLayer* page = openHangar();
    // Both observers are confirmed first, so that their absence after the removal means something.
    // One left behind would be called on a page that no longer exists.
    EXPECT_TRUE(eng::NotificationCenter::instance().hasObserver(PlainInfoLayer::kUpgradedNotification));
    EXPECT_TRUE(eng::NotificationCenter::instance().hasObserver(PlainInfoLayer::kReformedNotification));
    page->removeFromParent();
    EXPECT_EQ(nullptr, PlainInfoLayer::getInstance());
    EXPECT_FALSE(eng::NotificationCenter::instance().hasObserver(PlainInfoLayer::kUpgradedNotification));
    EXPECT_FALSE(eng::NotificationCenter::instance().hasObserver(PlainInfoLayer::kReformedNotification));

    // A page made but never shown goes quietly too.
    PlainInfoLayer* unseen = PlainInfoLayer::initLayer();
    ASSERT_NE(nullptr, unseen);
    // The page has no parent, so draining the pool releases it without its ever having been on the
    // stage. Cleaning up must therefore not depend on leaving the stage, and the pointer is not to
    // be used after this line.
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(nullptr, PlainInfoLayer::getInstance());
    EXPECT_FALSE(eng::NotificationCenter::instance().hasObserver(PlainInfoLayer::kUpgradedNotification));
}

TEST_F(PlainInfoLayerTest, TheGuideSwitchesTheButtons) {
    // The fragment button has to exist here, so that enableAllButton can be seen to leave it
    // alone.
    ASSERT_TRUE(gCommonSave.setInt(kSettingHaveTatter, 1));
    PlainInfoLayer* page = openHangar();
    page->setUpButtonEnable(false);
    page->setPlainMenuEnable(false);
    page->setCollectionButtonEnable(false);
    EXPECT_FALSE(page->upgradeButton()->isEnabled());
    EXPECT_FALSE(page->fighterMenu()->isEnabled());
    EXPECT_FALSE(page->getCollectionButton()->isEnabled());
    // Despite its name this reaches the upgrade button and the fighter row; the fragment button
    // keeps the state set above.
    page->enableAllButton(true);
    EXPECT_TRUE(page->upgradeButton()->isEnabled());
    EXPECT_TRUE(page->fighterMenu()->isEnabled());
    EXPECT_FALSE(page->getCollectionButton()->isEnabled()) << "not one of the two";
}

} // namespace
