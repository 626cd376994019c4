// Stage 1-1 started through the scene director, as the stage list starts it, and played
// on the battle screen with taps: the loading scene loads the stage and shows the battle
// scene, the opening makes it ready, and the player's taps on the build buttons, the
// captain's portrait and skill buttons and the guardian grid are the only way in. One run
// wins and one, without a tap, loses; each then reads the saved result.
#include <gtest/gtest.h>

#include <string>

#include "CampaignFixture.h"
#include "Classes/Model/PackageFiles.h"
#include "Language/Language.h"
#include "Layers/CaptainPanel.h"
#include "Layers/FighterListView.h"
#include "Layers/FighterSlotView.h"
#include "Layers/MapLayer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/MenuItem.h"

using namespace campaign;

namespace {

constexpr float kCap = 900;
constexpr long kSeed = 20250101;

// A touch down and up at a world point (design points, origin bottom left).
void tap(eng::Vec2 p) {
    eng::TouchDispatcher::instance().handleBegan(1, p);
    eng::TouchDispatcher::instance().handleEnded(1, p);
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size s = node->contentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

// What a finger does on the battle screen for a player's decisions.
class TouchHands : public Hands {
public:
    int taps = 0;

    bool build(Game& world, FighterSlot* slot) override {
        FighterSlotView* view = viewOf(world, slot);
        if (!view) return false;
        size_t before = world.getBuilder().runningTimers().size();
        tap(centreOf(view));
        ++taps;
        return world.getBuilder().runningTimers().size() > before;
    }

    // The portrait raises the captain's panel; once it is up, the skill's button; a skill
    // that wants a point then gets a tap on the map.
    void launchSkill(Game& world, int slot, eng::Vec2 point) override {
        if (skill_ != 0) return;
        skill_ = slot;
        point_ = point;
        wait_ = 0;
        if (CaptainPanel* panel = world.getGameLayer()->getCaptainPanel()) {
            if (panel->getMotionState() == CaptainPanel::kDown) {
                tap(centreOf(panel->getPortraitButton()));
                ++taps;
            }
        }
    }

    void placeGuardian(Game& world, FighterSlot* guard, int column, int row) override {
        FighterSlotView* view = viewOf(world, guard);
        GridMap* grid = world.getMap()->getGridMap();
        MapLayer* map = world.getGameLayer()->getMapLayer();
        if (!view || !grid || !map) return;
        if (world.getSelectedSlot() != guard) tap(centreOf(view));
        tap(map->convertToWorldSpace(grid->getGlobalGridCenter(column, row)));
        taps += 2;
    }

    void tick(Game& world) override {
        if (skill_ == 0) return;
        CaptainPanel* panel = world.getGameLayer()->getCaptainPanel();
        if (!panel || ++wait_ > 90) {
            skill_ = 0;
            return;
        }
        if (panel->getMotionState() != CaptainPanel::kUp) return;
        if (eng::MenuItem* button = panel->getMenuItem(skill_)) {
            tap(centreOf(button));
            ++taps;
        }
        if (world.getPendingSkill()) {
            MapLayer* map = world.getGameLayer()->getMapLayer();
            eng::Vec2 p = map->convertToWorldSpace(point_);
            const eng::Size win = world.getWindowSize();
            // A point off the screen: the middle of what the map shows.
            if (p.x < 0 || p.y < 200 || p.x > win.width || p.y > win.height) p = eng::Vec2(win.width / 2, win.height / 2);
            tap(p);
            ++taps;
        }
        skill_ = 0;
    }

private:
    static FighterSlotView* viewOf(Game& world, FighterSlot* slot) {
        FighterListView* list = world.getGameLayer() ? world.getGameLayer()->getFighterListView() : nullptr;
        if (!list) return nullptr;
        for (FighterSlotView* view : list->getViews())
            if (view->getSlot() == slot) return view;
        return nullptr;
    }

    int skill_ = 0;
    eng::Vec2 point_;
    int wait_ = 0;
};

class CampaignScreenTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        const std::string english = packagefiles::resource("Lang/lang.en");
        gLanguage.load(english.data(), static_cast<unsigned>(english.size()), kLangEn);
        eng::Director::instance().setAnimationInterval(1.0 / 30);
        eng::TouchDispatcher::instance().removeAll();
    }
    void TearDown() override {
        CampaignTest::TearDown();
        eng::TouchDispatcher::instance().removeAll();
        gLanguage.purge();
    }

    // One frame of the director's main loop.
    static void frame() { eng::Director::instance().mainLoop(kFrame); }

    // The stage as the stage list starts it: through the scene director and its loading
    // scene to the battle scene, whose opening makes the battle ready; then the battle,
    // the player acting before every frame, and the result window.
    BattleResult playFromDirector(int galaxy, int stage, Player& player) {
        BattleResult r;
        srand48(kSeed);
        gGameDirector.startGame(galaxy, stage);
        for (int i = 0; i < 30 * 30 && !(gGame && gGame->getState() == kGsPlay); ++i) frame();
        world = gGame;
        if (!world || world->getState() != kGsPlay) {
            ADD_FAILURE() << "the battle did not come to run";
            return r;
        }
        EXPECT_NE(world->getGameLayer()->getFighterListView(), nullptr);
        while (world->getState() == kGsPlay && world->getGameTime() < kCap) {
            player.act(*world);
            frame();
        }
        r.ended = world->getState() == kGsGameOver;
        r.won = r.ended && gGameJudge->won;
        r.seconds = world->getGameTime();
        r.kills = gGameJudge->getKillCount();
        r.losses = gGameJudge->getLossCount();
        r.joined = gGameJudge->unitsJoined;
        r.medals = gGameJudge->getMedalResult();
        r.gems = gGameJudge->gems;
        for (int i = 0; r.ended && i < 30 * 5 && world->getState() != kGsActionStopped; ++i) frame();
        r.resultShown = world->getState() == kGsActionStopped;
        return r;
    }

    static int gems() {
        int n = 0;
        gData.getGem(n);
        return n;
    }
};

TEST_F(CampaignScreenTest, StageOneOneIsWonWithTapsOnTheBattleScreen) {
    const int before = gems();
    TouchHands hands;
    SensiblePlayer player(hands);
    BattleResult r = playFromDirector(1, 1, player);
    ASSERT_TRUE(r.won) << "after " << r.seconds << " s, " << r.kills << " kills, " << r.losses << " losses";
    EXPECT_GT(hands.taps, 5);
    EXPECT_GT(r.joined, world->getMap()->init_collect) << "the taps built fighters";
    EXPECT_TRUE(r.resultShown);
    EXPECT_EQ(gData.getStageScore(1, 1), r.medals);
    EXPECT_GE(r.medals, 1);
    EXPECT_TRUE(gData.isStageUnlocked(1, 2));
    EXPECT_GE(gems(), before + r.gems) << "the result window paid the stage's gems (drops add to them)";
}

TEST_F(CampaignScreenTest, StageOneOneIsLostWithoutATap) {
    const int before = gems();
    IdlePlayer player;
    BattleResult r = playFromDirector(1, 1, player);
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.joined, world->getMap()->init_collect);
    EXPECT_TRUE(r.resultShown);
    EXPECT_EQ(gData.getStageScore(1, 1), -1) << "a lost stage saves nothing";
    EXPECT_FALSE(gData.isStageUnlocked(1, 2));
    EXPECT_EQ(gems(), before) << "a lost stage pays nothing";
}

} // namespace
