// The end of a battle through the real world: game over saves what the battle earned, and
// two seconds later the battle layer shows the result window, which pays the judge's gems.
// These need the end of battle, the judge and the battle layer.
#include <gtest/gtest.h>

#include "BattleWindowFixture.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "UI/MissionResult.h"

namespace {

class BattleEndResultTest : public windowtest::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        if (HasFatalFailure()) return;
        gCommonSave.setInt(kSettingTutorial1, 1);
        gCommonSave.setInt(kSettingTutorial2, 1);
        gData.updateGem(100);
        startBattle(1, 4, standardBonuses());
    }
    MissionResult* resultWindow() const {
        for (eng::Node* child : layer->children())
            if (auto* window = dynamic_cast<MissionResult*>(child)) return window;
        return nullptr;
    }
    static int gems() {
        int n = -1;
        gData.getGem(n);
        return n;
    }
    // Game over, then the two seconds before the window.
    MissionResult* endBattle(bool won, int minutes, int seconds) {
        world->getClock().set(minutes, seconds, 0);
        judge->won = won;
        judge->kills = 14;
        judge->unitsJoined = 1;
        world->gameOver();
        EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsGameOver));
        EXPECT_EQ(resultWindow(), nullptr);
        BattleWindowTest::seconds(2.1f);
        MissionResult* window = resultWindow();
        EXPECT_NE(window, nullptr) << "the result window two seconds after game over";
        if (window) {
            EXPECT_EQ(window->zOrder(), GameLayer::kWindowZ);
        }
        EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsActionStopped));
        return window;
    }
};

TEST_F(BattleEndResultTest, AWonStageKeepsItsMedalsAndTheWindowPaysTheJudgesGems) {
    ASSERT_TRUE(gData.unlockGalaxy(1, 4, -1));
    endBattle(true, 2, 5);
    EXPECT_EQ(judge->getMedalResult(), 3);
    EXPECT_EQ(gData.getStageScore(1, 4), 3);
    EXPECT_GT(judge->gems, 0);
    EXPECT_EQ(gems(), 100 + judge->gems);
}

TEST_F(BattleEndResultTest, ALostStageSavesNothingAndPaysNothing) {
    ASSERT_TRUE(gData.unlockGalaxy(1, 4, -1));
    const int before = gData.getStageScore(1, 4);
    endBattle(false, 1, 0);
    EXPECT_EQ(gData.getStageScore(1, 4), before);
    EXPECT_EQ(gems(), 100) << "shown, not paid";
}

TEST_F(BattleEndResultTest, AnEndlessRunKeepsItsBestTimeAndPaysItsGems) {
    startBattle(100, 0, {});
    endBattle(false, 6, 40);
    EXPECT_EQ(gData.getEndlessTime(100), 400);
    EXPECT_EQ(gems(), 100 + judge->gems);
}

} // namespace
