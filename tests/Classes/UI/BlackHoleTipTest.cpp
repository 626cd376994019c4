// The endless-galaxy prompt: what it shows, what entering costs, and the start, which
// flies one energy icon per point before the endless battle starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/DataManager.h"
#include "Model/FragmentManager.h"
#include "StationFixture.h"
#include "UI/BlackHoleTip.h"
#include "UI/GalaxyMap.h"
#include "UI/NormalTip.h"
#include "UI/UtilEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;
using stationtest::Galaxy;
using stationtest::StationTest;

// openPrompt goes the player's way: it writes the galaxies, opens the hub and taps the black
// hole's point, then returns whatever prompt that made. What the prompt shows is found by text and
// place in its box, so energy and best times are set before the call.
class BlackHoleTipTest : public StationTest {
protected:
    // The hub with the prompt of black hole 100 open; its cost and drops as given.
    BlackHoleTip* openPrompt(int cost, const std::string& drops) {
        writeGalaxies({{1, "galaxy_1", 140, -440, 10, 2},
                       {2, "galaxy_2", 390, -330, 10, 0},
                       {100, "blackhole_1", 260, -150, 0, -1, drops, cost}});
        gData.setCurrentGalaxy(2);
        if (!openHub()) return nullptr;
        // The prompt is asked for only after the tap, so a tap that opens nothing gives null, as
        // does a hub that fails to open; callers check for it first.
        tap(centreOf(GalaxyMap::getInstance()->pointOf(100)));
        return BlackHoleTip::getInstance();
    }
    // The box's labels, top to bottom.
    static std::vector<eng::Label*> texts(BlackHoleTip* tip) {
        std::vector<eng::Label*> out;
        for (eng::Node* child : tip->box()->children())
            if (auto* label = dynamic_cast<eng::Label*>(child)) out.push_back(label);
        // Higher y comes first, and the stable sort leaves labels of equal height in child order,
        // so find() returns the topmost of two with the same text.
        std::stable_sort(out.begin(), out.end(),
                         [](eng::Label* a, eng::Label* b) { return a->position().y > b->position().y; });
        return out;
    }
    static eng::Label* find(BlackHoleTip* tip, const std::string& text) {
        for (eng::Label* label : texts(tip))
            if (label->string() == text) return label;
        return nullptr;
    }
    size_t flyingIcons() const {
        // Sprites with a picture that sit directly on the running scene are counted, whatever put
        // them there, so a test compares with the number taken before the start.
        size_t n = 0;
        for (eng::Node* child : d.runningScene()->children())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) n += sprite->texture() != nullptr;
        return n;
    }
};

TEST_F(BlackHoleTipTest, ShowsTheCostTheDropsAndTheBestTime) {
    gData.setEndlessTime(100, 321);
    BlackHoleTip* tip = openPrompt(3, "100,20,201,-");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->box()->contentSize(), eng::Size(330, 265));
    eng::Label* drop = find(tip, "Drops");
    eng::Label* score = find(tip, "Best");
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(score, nullptr);
    // Two drops push the best time 26 lower.
    EXPECT_FLOAT_EQ(drop->position().y - score->position().y, 43 + 26);
    eng::Label* first = find(tip, FragmentManager::getFragName(100));
    eng::Label* second = find(tip, FragmentManager::getFragName(201));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->color(), UtilEx::getFragColor(100));
    EXPECT_EQ(second->color(), UtilEx::getFragColor(201));
    eng::Label* best = find(tip, "321 seconds");
    ASSERT_NE(best, nullptr);
    // The headings are 43 + 26 = 69 apart and this pair 71, so the time lies 2 further below its
    // heading than the first drop lies below its own.
    EXPECT_FLOAT_EQ(first->position().y - best->position().y, 43 + 26 + 2);
    bool cost = false;
    for (eng::Node* child : tip->box()->children())
        if (auto* digits = dynamic_cast<eng::DigitLabel*>(child)) cost = cost || digits->string() == "3";
    EXPECT_TRUE(cost);
}

TEST_F(BlackHoleTipTest, AGalaxyNeverPlayedShowsNoTimeAndOneDropNoGap) {
    BlackHoleTip* tip = openPrompt(3, "300,15");
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(find(tip, "0 seconds"), nullptr);
    // One drop fits in the normal 43 between the headings; the 26 comes with the second.
    EXPECT_FLOAT_EQ(find(tip, "Drops")->position().y - find(tip, "Best")->position().y, 43);
}

TEST_F(BlackHoleTipTest, StartingPaysTheCostAndTheLastIconStartsTheBattle) {
    gData.updateEnergy(5);
    BlackHoleTip* tip = openPrompt(3, "100,20");
    ASSERT_NE(tip, nullptr);
    gGameDirector = GameDirector();   // nothing chosen yet
    const size_t before = flyingIcons();
    tip->startBattleInBlackHole(tip->startButton());
    // The cost is paid and saved within the call, 5 - 3 = 2, before any icon has landed.
    EXPECT_EQ(savedEnergy(), 2);
    EXPECT_EQ(flyingIcons(), before + 3);
    // Map, prompt, status bar and button list are switched off while the icons fly, so that a
    // second start cannot be pressed in between.
    EXPECT_FALSE(GalaxyMap::getInstance()->isEnabled());
    EXPECT_FALSE(tip->menu()->isEnabled());
    EXPECT_FALSE(Statusbar::getInstance()->menu()->isEnabled());
    EXPECT_FALSE(MainButtonList::getInstance()->carousel()->getHasTargetDelegate());
    // The third icon spreads for 0.7 s, flies 1 s and fades 0.3 s.
    seconds(1.9f);
    // The last icon needs 0.7 + 1 + 0.3 = 2 s, so at 1.9 s no galaxy may be chosen yet, and at 2.1
    // s it must be 100.
    EXPECT_EQ(gGameDirector.getGalaxy(), -1);
    seconds(0.2f);
    EXPECT_EQ(gGameDirector.getGalaxy(), 100);
    EXPECT_EQ(gGameDirector.getStage(), -1);
    EXPECT_EQ(flyingIcons(), before);
}

TEST_F(BlackHoleTipTest, TooLittleEnergyAsksToBuyAndSpendsNothing) {
    gData.updateEnergy(2);
    BlackHoleTip* tip = openPrompt(3, "100,20");
    ASSERT_NE(tip, nullptr);
    tip->startBattleInBlackHole(tip->startButton());
    EXPECT_EQ(savedEnergy(), 2);
    bool asked = false;
    // The question is looked for on the running scene, not in the prompt, and the map and the
    // prompt's menu must stay usable beside it.
    for (eng::Node* child : d.runningScene()->children()) asked = asked || dynamic_cast<NormalTip*>(child);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(GalaxyMap::getInstance()->isEnabled());
    EXPECT_TRUE(tip->menu()->isEnabled());
}

TEST_F(BlackHoleTipTest, AFreeBlackHoleStartsAtOnce) {
    gData.updateEnergy(0);
    BlackHoleTip* tip = openPrompt(0, "100,20");
    ASSERT_NE(tip, nullptr);
    gGameDirector = GameDirector();   // nothing chosen yet
    // With a cost of 0 there is no icon whose end could start the battle, so the galaxy must be
    // chosen before the call returns; no time passes before the check.
    tip->startBattleInBlackHole(tip->startButton());
    EXPECT_EQ(gGameDirector.getGalaxy(), 100);
    EXPECT_EQ(savedEnergy(), 0);
}

TEST_F(BlackHoleTipTest, NoPromptIsMadeWithoutAnEndlessGalaxy) {
    EXPECT_EQ(BlackHoleTip::initLayer(nullptr), nullptr);
    GalaxyData finite(1, "galaxy_1");
    EXPECT_EQ(BlackHoleTip::initLayer(&finite), nullptr);
    GalaxyData bare(100, "blackhole_1");   // endless by number, with no endless part
    EXPECT_EQ(BlackHoleTip::initLayer(&bare), nullptr);
    // The refused calls may not leave a half-made prompt behind as the instance.
    EXPECT_EQ(BlackHoleTip::getInstance(), nullptr);
}

} // namespace
