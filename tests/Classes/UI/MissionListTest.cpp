// The stage list: its rows, medals and locks, its scroll for short and long galaxies, and
// starting a stage, which pays one energy before the battle starts.

#include <gtest/gtest.h>

#include <string>

#include "../Model/EventRecorder.h"
#include "Model/DataManager.h"
#include "StationFixture.h"
#include "UI/GalaxyMap.h"
#include "UI/IAPLayer.h"
#include "UI/MissionList.h"
#include "UI/NormalTip.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"

namespace {

using eng::Vec2;
using stationtest::Galaxy;
using stationtest::StationTest;

class MissionListTest : public StationTest {
protected:
    // The stage list of galaxy 1 with the given number of stages, the first `scores` saved.
    MissionList* openList(int stages, const std::vector<int>& scores) {
        // Galaxies and saved stages must be in place before the hub opens, because the list is
        // built from them.
        writeGalaxies({{1, "galaxy_1", 140, -440, stages, 0}});
        // Index i holds the score of stage i + 1. A score of -1 still unlocks its stage, so the
        // number of scores is the number of playable stages.
        for (size_t i = 0; i < scores.size(); ++i) gData.unlockGalaxy(1, static_cast<int>(i + 1), scores[i]);
        // Callers must check for null before they use the list.
        if (!openHub()) return nullptr;
        tap(centreOf(GalaxyMap::getInstance()->pointOf(1)));
        seconds(0.5f);
        return MissionList::getInstance();
    }
    // Medals are recognised by texture name among the row's direct children, so other sprites on
    // the row do not count.
    static int medalsOn(eng::ControlButton* row) {
        int n = 0;
        for (eng::Node* child : row->children())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
                n += sprite->texture() && sprite->texture()->name() == "img/icons/icon_medal.png";
        return n;
    }
    // The start menu and the selection mark must both show; either one alone does not make a
    // chosen row.
    static bool startShown(eng::ControlButton* row) {
        return row->getChildByTag(MissionList::kStartMenuTag)->isVisible() &&
               row->getChildByTag(MissionList::kSelectionTag)->isVisible();
    }
    // The tip hangs on the running scene, not on the list, so it is looked up there by type.
    static NormalTip* openTip() {
        for (eng::Node* child : eng::Director::instance().runningScene()->children())
            if (auto* tip = dynamic_cast<NormalTip*>(child)) return tip;
        return nullptr;
    }
};

TEST_F(MissionListTest, PlayableStagesShowTheirMedalsAndTheRestAreLocked) {
    MissionList* list = openList(10, {3, 1, 0, -1});
    ASSERT_NE(list, nullptr);
    // Four scores make four playable stages: the 0 and the -1 count too, though neither shows a
    // medal.
    EXPECT_EQ(list->playableStages(), 4);
    const int medals[] = {3, 1, 0, 0};
    for (int stage = 1; stage <= 10; ++stage) {
        SCOPED_TRACE(stage);
        eng::ControlButton* row = list->row(stage);
        ASSERT_NE(row, nullptr);
        // Rows go down in steps of 88, so stage 3 stands at -45 - 176 = -221.
        EXPECT_EQ(row->position(), Vec2(314, -45 - 88 * (stage - 1)));
        EXPECT_EQ(row->isEnabled(), stage <= 4);
        EXPECT_EQ(medalsOn(row), stage <= 4 ? medals[stage - 1] : 0);
    }
    // The last playable stage is chosen, and the list scrolled to show it.
    EXPECT_EQ(list->selectedStage(), 4);
    EXPECT_TRUE(startShown(list->row(4)));
    EXPECT_FLOAT_EQ(list->list()->position().y, 88);
    EXPECT_FLOAT_EQ(list->maxPosY(), 10 * 88 - 568);
}

TEST_F(MissionListTest, ShortGalaxiesRestAtTheTopAndLongOnesShowTheirLastPlayableStage) {
    const struct {
        int stages, playable;
        float maxY, startY;
    } cases[] = {{5, 4, 0, 0}, {10, 4, 312, 88}, {10, 2, 312, 0}, {30, 30, 2072, 2072}, {30, 12, 2072, 792}};
    // The expected heights fit a clamp of 88 * (playable - 3) between 0 and the maximum, which is
    // 88 * stages - 568 or 0. Twelve playable of 30 give 9 * 88 = 792; thirty give 2376, cut to
    // 2072; two give -88, raised to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stages << " stages, " << c.playable << " playable");
        MissionList* list = openList(c.stages, std::vector<int>(static_cast<size_t>(c.playable), 1));
        ASSERT_NE(list, nullptr);
        EXPECT_FLOAT_EQ(list->maxPosY(), c.maxY);
        EXPECT_FLOAT_EQ(list->list()->position().y, c.startY);
        // It stays there: nothing pulls it up or down.
        const Vec2 row = centreOf(list->row(1));
        tap(Vec2(200, 600));
        seconds(1);
        EXPECT_FLOAT_EQ(list->list()->position().y, c.startY);
        EXPECT_EQ(centreOf(list->row(1)), row);
        // Each case needs an empty save, or the stages unlocked here would stay playable in the
        // next case, which may want fewer. The scene ends first and the data is closed before its
        // file is removed; init then builds a new one.
        d.end();
        frames(1);
        gData.close();
        std::filesystem::remove(root / "writable" / "VD2.dat");
        ASSERT_TRUE(gData.init());
        ASSERT_TRUE(gData.checkAndFixDefaults());
    }
}

TEST_F(MissionListTest, DraggingPastAnEndOnlyStretchesAndTheListSpringsBack) {
    MissionList* list = openList(10, {1, 1, 1, 1});
    ASSERT_NE(list, nullptr);
    const float top = list->maxPosY();
    // Up past the end, in small moves: past it the list only creeps, by 1136 / y a move.
    const Vec2 from(200, 500);
    began(from);
    // The list starts at 88, so 48 moves of 10 would carry it to 568 if nothing held it, 256 past
    // the end at 312.
    for (int i = 1; i <= 48; ++i) moved(from + Vec2(0, 10.0f * i));
    const float stretched = list->list()->position().y;
    EXPECT_GT(stretched, top);
    EXPECT_LT(stretched, top + 40);
    ended(from + Vec2(0, 480));
    EXPECT_FALSE(list->isTapValid()) << "a stretched release is no tap";
    frames(1);
    // One frame takes back 26% of the stretch: from 30 past the end it would fall by 7.8 to 22.2.
    EXPECT_NEAR(list->list()->position().y, stretched - 0.26f * (stretched - top), 0.01);
    seconds(1);
    EXPECT_FLOAT_EQ(list->list()->position().y, top);
    // Pulled a little past the start and let go on a row: the row is not chosen.
    list->list()->setPositionY(0);
    const int chosen = list->selectedStage();
    const Vec2 rowAt = centreOf(list->row(3));
    began(rowAt);
    for (int i = 1; i <= 3; ++i) moved(rowAt + Vec2(0, -10.0f * i));
    EXPECT_LT(list->list()->position().y, 0);
    ended(rowAt + Vec2(0, -30));
    EXPECT_EQ(list->selectedStage(), chosen);
    seconds(1);
    EXPECT_FLOAT_EQ(list->list()->position().y, 0);
    // At rest again, a tap chooses.
    tap(centreOf(list->row(2)));
    EXPECT_EQ(list->selectedStage(), 2);
    EXPECT_TRUE(startShown(list->row(2)));
    EXPECT_FALSE(startShown(list->row(4)));
}

TEST_F(MissionListTest, StartingPaysOneEnergyAndStartsTheBattleWhenTheIconArrives) {
    // One energy is exactly the price, so the balance and the lit cells must both drop to zero.
    gData.updateEnergy(1);
    MissionList* list = openList(10, {2, -1});
    ASSERT_NE(list, nullptr);
    EventRecorder events;
    events.listen({kEventUpdateEnergy, kEventSaveProgress});
    eng::LogCapture log;
    gGameDirector = GameDirector();   // nothing chosen yet
    // Stage 2 is the last playable one and so already chosen; its start button shows without a tap
    // on the row.
    auto* start = list->row(2)->getChildByTag(MissionList::kStartMenuTag)->children()[0];
    tap(centreOf(start));
    // The price is saved at the tap, before the icon has landed and before any battle starts.
    EXPECT_EQ(savedEnergy(), 0);
    EXPECT_EQ(events.count(kEventUpdateEnergy), 1);
    EXPECT_EQ(events.count(kEventSaveProgress), 1);
    // List, status bar and carousel are all locked during the flight, so a second tap can neither
    // pay again nor lead elsewhere.
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(list->isTouchEnabled());
    EXPECT_FALSE(Statusbar::getInstance()->menu()->isEnabled());
    EXPECT_FALSE(MainButtonList::getInstance()->carousel()->getHasTargetDelegate());
    int lit = 0;
    for (eng::Sprite* cell : Statusbar::getInstance()->energyCells()) lit += cell->isVisible();
    EXPECT_EQ(lit, 0);
    // Checks at 1.2 s and 1.4 s enclose the landing at 1.3 s.
    seconds(1.2f);
    EXPECT_EQ(gGameDirector.getGalaxy(), -1) << "not before the icon's 1.3 s flight";
    seconds(0.2f);
    EXPECT_EQ(gGameDirector.getGalaxy(), 1);
    EXPECT_EQ(gGameDirector.getStage(), 2);
    EXPECT_TRUE(log.contains("Start Game Confirm"));
    seconds(0.4f);
    EXPECT_EQ(MissionList::getInstance(), nullptr);
}

TEST_F(MissionListTest, AShortBalanceAsksToBuyAndTheListStaysUsable) {
    gData.updateEnergy(0);
    MissionList* list = openList(10, {-1});
    ASSERT_NE(list, nullptr);
    auto* start = list->row(1)->getChildByTag(MissionList::kStartMenuTag)->children()[0];
    tap(centreOf(start));
    NormalTip* tip = openTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->zOrder(), MissionList::kTipZ);
    // The refusal must leave the balance untouched and the list enabled, unlike a paid start.
    EXPECT_EQ(savedEnergy(), 0);
    EXPECT_TRUE(list->isEnabled());
    tip->touchOK();   // to the shop's energy page
    ASSERT_NE(IAPLayer::getInstance(), nullptr);
}

} // namespace
