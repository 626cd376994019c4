// The reform window over the shipped fighter files: the offer, a reform end to end
// (currencies, the player's list in memory and in the save, the fighter registry, the
// progress registry, the hangar), and every case in which nothing may be spent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "HangarFixture.h"
#include "Model/DataManager.h"
#include "UI/PlainReformTip.h"
#include "UI/UtilEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {

using hangartest::HangarTest;
using hangartest::WindowEvents;

// pf1 reforms into pf2 for 25000 gems and 10 of fragment 100.
constexpr int kGems = 25000;
constexpr int kFragment = 100;
constexpr int kFragments = 10;

class PlainReformTipTest : public HangarTest {
protected:
    // Fighter 1 is put at level 15, the level at which the hangar's upgrade button offers a reform
    // instead of an upgrade. Without it openReform would not reach this window.
    void SetUp() override {
        HangarTest::SetUp();
        loadFighters();
        loadCaptain();
        setLevel(1, 15);
    }
    // The registry is a global object, so the observer and the goals that a test adds would carry
    // over into the next test. Both calls also run after tests that registered nothing.
    void TearDown() override {
        gMainInterfaceManager.removeEventObserve();
        gMainInterfaceManager.removeAllAchievementGalaxy();
        HangarTest::TearDown();
    }

    static void setFragments(int n) { ASSERT_TRUE(gData.setTatterNumber(kFragment, n)); }
    // The count starts at -1, so a read that stores nothing cannot pass for an empty stock of 0.
    static int fragments() {
        int n = -1;
        gData.getTatterNumber(kFragment, n);
        return n;
    }
    // Looks only at the direct children of the page's content layer and returns the first reform
    // window. Null means that none is attached, which is how the tests see that a window has
    // closed.
    PlainReformTip* windowOf(PlainInfoLayer* page) const {
        for (eng::Node* child : page->contentLayer()->children())
            if (auto* w = dynamic_cast<PlainReformTip*>(child)) return w;
        return nullptr;
    }
    // Selects the fighter at position 1, then taps the button shared by upgrade and reform. The
    // hangar has to be enabled at this point, so an earlier window must be closed first. The
    // result is null if no window opened, so callers assert on it before use.
    PlainReformTip* openReform(PlainInfoLayer* page) {
        page->displayPlainAnimation(page->fighterMenu()->getChildByTag(1));
        tapOn(page->upgradeButton());
        return windowOf(page);
    }
    // True only when both controls are on. An open window turns them off, and closing it has to
    // turn them on again.
    static bool hangarEnabled(PlainInfoLayer* page) {
        return page->upgradeButton()->isEnabled() && page->fighterMenu()->isEnabled();
    }
    // Nothing of the reform happened.
    void expectUnreformed(int gemsLeft, int fragmentsLeft) {
        EXPECT_EQ(gemsLeft, gems());
        EXPECT_EQ(fragmentsLeft, fragments());
        EXPECT_EQ("pf1", gData.getFighterInfo(1)->name);
        EXPECT_NE(nullptr, type("pf1"));
        EXPECT_EQ(nullptr, type("pf2"));
        EXPECT_EQ(15, level(1));
        // Fighter 2 reads -1 as long as it has no level of its own; a completed reform makes this
        // 1.
        EXPECT_EQ(-1, level(2));
    }
};

// Gems and fragments are set to exactly the price, so this also covers the boundary: owning 10 of
// 10 fragments is enough for a white count and an enabled button.
TEST_F(PlainReformTipTest, OffersTheReformWithItsPrice) {
    setGems(kGems);
    setFragments(kFragments);
    PlainInfoLayer* page = openHangarAndSettle();
    PlainReformTip* window = openReform(page);
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(hangarEnabled(page));
    EXPECT_EQ(eng::Size(544, 590), window->window()->contentSize());
    EXPECT_EQ(kGems, window->gemCost());
    EXPECT_EQ(kFragment, window->fragmentId());
    EXPECT_EQ(kFragments, window->fragmentCount());
    EXPECT_EQ("Materials", window->fragmentBarText()->string());
    EXPECT_EQ("10", window->ownedText()->string());
    EXPECT_EQ(eng::Color3B(255, 255, 255), window->ownedText()->color());
    EXPECT_EQ("/10", window->neededText()->string());
    // The cost label groups the digits with a comma, while gemCost() above gives the plain number.
    EXPECT_EQ("25,000", window->costText()->string());
    EXPECT_TRUE(window->reformButton()->isEnabled());
    EXPECT_EQ("Reform", window->reformCaption()->string());
    EXPECT_EQ(gLanguage.getString("fighter_reform_tip"), window->tipLabel()->string());
    // The bar is reached as the parent of its text, and its texture name tells the green bar from
    // the red one used when fragments are short.
    auto* bar = dynamic_cast<eng::Scale9Sprite*>(window->fragmentBarText()->parent());
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ("img/green_fillet_4px.png", bar->texture()->name());
}

// Gems are sufficient and fragments are one short, 9 of 10, so the red texts and the disabled
// button can only come from the fragments.
TEST_F(PlainReformTipTest, ShortFragmentsShowRedAndDisableTheButton) {
    setGems(kGems);
    setFragments(9);
    PlainInfoLayer* page = openHangarAndSettle();
    PlainReformTip* window = openReform(page);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(gLanguage.getString("not_enough_frag"), window->fragmentBarText()->string());
    EXPECT_EQ(eng::Color3B(255, 188, 166), window->fragmentBarText()->color());
    EXPECT_EQ("9", window->ownedText()->string());
    EXPECT_EQ(eng::Color3B(255, 0, 0), window->ownedText()->color());
    EXPECT_EQ("/10", window->neededText()->string());
    EXPECT_FALSE(window->reformButton()->isEnabled());
    auto* bar = dynamic_cast<eng::Scale9Sprite*>(window->fragmentBarText()->parent());
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ("img/red_fillet_4px.png", bar->texture()->name());
    tapOn(window->reformButton());
    expectUnreformed(kGems, 9);
}

// Follows one reform through everything it touches: both currencies, the list, the type registry,
// the events, the goal and the hangar page. It then closes the window and reads the list back from
// the save.
TEST_F(PlainReformTipTest, AReformReplacesTheFighterEverywhereAndStartsItAtLevelOne) {
    setGems(kGems);
    setFragments(kFragments);
    // A goal of the progress registry: reform pf1 into pf2 once.
    auto* goal = new AchievementType();
    goal->setId(1);
    goal->setKey("reform_goal");
    goal->setKind(5);
    goal->setTarget(1);
    goal->setValueName1("pf1");
    goal->setValueName2("pf2");
    goal->setExchange(1, 0);
    auto* page1 = new AchievementGalaxy();
    page1->setName("g1");
    page1->setIndex(1);
    page1->setLocked(false);
    // The test keeps its raw pointer to the goal and reads the progress through it after the
    // reform, so the registry must not be emptied before that.
    page1->addAchievementType(goal);
    page1->setCount(1);
    ASSERT_TRUE(gMainInterfaceManager.addAchievementGalaxy(page1));
    // Observation has to start before the reform is tapped, or the goal would miss the event and
    // stay at 0.
    gMainInterfaceManager.registerEventObserve();

    WindowEvents events;
    PlainInfoLayer* page = openHangarAndSettle();
    PlainReformTip* window = openReform(page);
    ASSERT_NE(nullptr, window);
    // Counted after the window is open, so that only the reform itself can change the number.
    const int typesBefore = FighterType::liveCount();
    audio.clearRecord();

    tapOn(window->reformButton());
    EXPECT_TRUE(window->isDone());
    // Currencies.
    EXPECT_EQ(0, gems());
    EXPECT_EQ(0, fragments());
    // The list, in memory and in the save.
    EXPECT_EQ("pf2", gData.getFighterInfo(1)->name);
    EXPECT_EQ(2, gData.getFighterInfo(1)->fighterId);
    // The fighter registry: the old type is gone and freed, the new one held.
    EXPECT_EQ(nullptr, type("pf1"));
    ASSERT_NE(nullptr, type("pf2"));
    EXPECT_EQ(2, type("pf2")->id);
    EXPECT_EQ(typesBefore, FighterType::liveCount()) << "one type freed, one made";
    EXPECT_EQ(1, level(2));
    // The news.
    EXPECT_EQ((std::vector<std::string>{"9 pf1 pf2", "27"}), events.lines);
    EXPECT_EQ(1, goal->getCurrentProgress());
    EXPECT_TRUE(played("Sounds/sound_fighter_reform.mp3"));
    // The hangar shows the new fighter at level 1.
    EXPECT_EQ(FighterType::getFtDisplayName(2), page->titleLabel()->string());
    EXPECT_TRUE(page->litPip(1)->isVisible());
    EXPECT_FALSE(page->litPip(2)->isVisible());
    EXPECT_EQ("Upgrade", page->upgradeCaption()->string());
    // Row 0 is compared with the first level of the new type, which shows that the page dropped
    // the values of pf1 at level 15.
    EXPECT_EQ(std::to_string(type("pf2")->getLevel(1)->maxHp), page->valueText(0)->string());
    // The window shows the result until closed.
    EXPECT_EQ("OK", window->reformCaption()->string());
    EXPECT_EQ("Reform completed!", window->tipLabel()->string());
    EXPECT_EQ(nullptr, window->fragmentBarText());
    EXPECT_FALSE(hangarEnabled(page));
    // The same button now closes the window instead of reforming again. The hangar stays disabled
    // until this tap.
    tapOn(window->reformButton());
    EXPECT_EQ(nullptr, windowOf(page));
    EXPECT_TRUE(hangarEnabled(page));

    // The next start reads the reformed list from the save.
    gData.clearFighterList();
    {
        eng::LogCapture quiet;
        ASSERT_TRUE(gData.loadFighterList());
    }
    // The list in memory was cleared before loading, so pf2 can only have come from the save.
    EXPECT_EQ("pf2", gData.getFighterInfo(1)->name);
    EXPECT_EQ(2, gData.getFighterInfo(1)->fighterId);
    EXPECT_EQ(0, gData.getFighterInfo(1)->galaxy);
    // The next position still holds its own fighter, so the reform replaced one entry and did not
    // shift the list.
    EXPECT_EQ("pf21", gData.getFighterInfo(2)->name);
}

// All cases share one page, which works because none of them may change the fighter. Their order
// matters, since the preparations are not undone: the third removes the file of pf2, the fourth
// writes it again under a wrong name, and the last alters the target held in memory.
TEST_F(PlainReformTipTest, NothingIsSpentWhenAnythingIsMissing) {
    PlainInfoLayer* page = openHangarAndSettle();
    const struct {
        const char* what;
        int gems, fragments;
        std::function<void()> prepare;
        int tipTag;        // the box shown, 0 for none
        const char* log;   // what is logged, "" for nothing in particular
    } cases[] = {
        {"one gem short", kGems - 1, kFragments, [] {}, UtilEx::kNotEnoughGemTipTag, ""},
        {"one fragment short", kGems, kFragments - 1, [] {}, PlainReformTip::kNotEnoughFragTipTag, ""},
        {"target file missing", kGems, kFragments, [this] { std::filesystem::remove(root / "package/Units/pf2"); }, 0,
         "Reform target Units/pf2 not loaded"},
        {"target file of another fighter", kGems, kFragments,
         [this] {
             // Both names are 10 characters long, so only the declared name changes and the file
             // still reads as a fighter. If the text were not found, replace would throw and the
             // case could not pass unnoticed.
             std::string text = packagefiles::resource("Units/pf2");
             text.replace(text.find("name=\"pf2\""), 10, "name=\"pf9\"");
             writeScrambled("Units/pf2", text);
         },
         0, "Reform target Units/pf2 is not a fighter that can start at level 1"},
        {"target name leaves the folder", kGems, kFragments,
         [] { type("pf1")->evolution->target = "../pf2"; }, 0,
         "Reform target of 6 characters is not a file under \"Units/\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setGems(c.gems);
        setFragments(c.fragments);
        c.prepare();
        WindowEvents events;
        PlainReformTip* window = openReform(page);
        ASSERT_NE(nullptr, window);
        eng::LogCapture log;
        // Called directly because a button disabled for lack of fragments would swallow a tap, and
        // the check inside the method would not be reached.
        window->touchReform();
        if (*c.log) {
            EXPECT_TRUE(log.containsSubstring(c.log));
        }
        expectUnreformed(c.gems, c.fragments);
        EXPECT_TRUE(events.lines.empty());
        EXPECT_FALSE(window->isDone());
        EXPECT_EQ("Reform", window->reformCaption()->string());
        // The box hangs on the scene, not on the page, so closing the window does not remove it.
        // It is taken off here so that a later case cannot find it by its tag.
        if (c.tipTag) {
            EXPECT_NE(nullptr, scene->getChildByTag(c.tipTag));
            scene->removeChildByTag(c.tipTag);
        }
        // Closing enables the hangar again, which the next round needs to open its window.
        window->touchClose();
        EXPECT_TRUE(hangarEnabled(page));
    }
}

// Separates two outcomes: a fighter without a reform yields an object that is already closed and
// has no inner window, while a position without a fighter yields null and a logged assertion.
// Neither may leave the hangar disabled.
TEST_F(PlainReformTipTest, AFighterThatDoesNotReformGetsAWindowClosedAlready) {
    PlainReformTip* window = PlainReformTip::initLayer(4);   // pf61
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(nullptr, window->window());

    PlainInfoLayer* page = openHangar();
    page->displayPlainAnimation(page->fighterMenu()->getChildByTag(4));
    page->touchReformPlain();
    EXPECT_EQ(nullptr, windowOf(page)) << "nothing is left on the page";
    EXPECT_TRUE(hangarEnabled(page));

    eng::LogCapture log;
    EXPECT_EQ(nullptr, PlainReformTip::initLayer(9));
    EXPECT_TRUE(log.contains("Assert failed:  load fType error!"));
    EXPECT_TRUE(hangarEnabled(page));
}

} // namespace
