// Setting a battle up: loading it from the game's own package for a map (the captain, the
// build bar in fighter-list order, the wave AI, weapons and animations), the tutorial
// battle's load, loads that fail, the moment the battle begins with its tutorial branch
// and endless goal, and the calls the map view makes for the stations and black holes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Model/TestDataLoader.h"
#include "Animation/AnimManager.h"
#include "Classes/Model/SaveTestFixture.h"
#include "Game/FighterSlot.h"
#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/BlackHole.h"
#include "Layers/MapLayer.h"
#include "Model/CaptainSkillsLoader.h"
#include "Model/DataManager.h"
#include "RulesFixture.h"
#include "engine/base/Log.h"

using namespace battletest;
using namespace rulestest;

namespace {

namespace fs = std::filesystem;

// The game's own data files, scrambled with the save's test key into a package folder
// that comes before Resources/ (which still serves the images).
class PackageSetupTest : public RulesTest {
protected:
    // The base fixture comes first because the world and the save are its work. The scrambled
    // package must be in place before the loaders run, or they would not read from it. The galaxy
    // list and the fighter list are emptied before they are loaded, so the tests see only what the
    // package holds. A failed ASSERT here ends SetUp early, so the steps after it do not run.
    void SetUp() override {
        RulesTest::SetUp();
        scrambledPackage();
        gGalaxyManager->removeAllGalaxy();
        ASSERT_TRUE(testDataLoader().loadGalaxyMap());
        ASSERT_TRUE(CaptainSkillsLoader().loadFromRawFileNamed("Units/captainSkills_list"));
        gData.clearFighterList();
        ASSERT_TRUE(testDataLoader().loadFighterList());
        testDataLoader().loadCaptain(false);
        // An animation manager is made only when none exists, and ownAnimations records that, so
        // TearDown deletes only what this fixture made.
        if (!gAnimManager) {
            gAnimManager = new AnimManager();
            ownAnimations = true;
        }
    }
    // The global is set back to null after the delete, so the next SetUp finds no manager and
    // makes a fresh one. The base TearDown runs last, as the reverse of SetUp.
    void TearDown() override {
        if (ownAnimations) {
            delete gAnimManager;
            gAnimManager = nullptr;
        }
        gData.clearFighterList();
        RulesTest::TearDown();
    }
    // The stage is found through the galaxy, so this works only after SetUp has loaded the galaxy
    // map.
    GameMap* loadMap(int galaxy, int stage) {
        return testDataLoader().loadMap(gGalaxyManager->findGalaxyData(galaxy), stage);
    }
    // (id, level) of the bar's slots.
    static std::vector<std::pair<int, int>> bar(Game& g) {
        // getFighterSlot counts from 1, so the loop runs up to and including fighterSlotCount().
        // An empty bar gives an empty vector.
        std::vector<std::pair<int, int>> slots;
        for (int i = 1; i <= g.fighterSlotCount(); ++i)
            slots.emplace_back(g.getFighterSlot(i)->getType()->id, g.getFighterSlot(i)->getLevel());
        return slots;
    }

    bool ownAnimations = false;
};

// Two fighters are unlocked, 41 before 1, and one ordinary stage is loaded. The checks then walk
// through what the load leaves in the world and in the global managers.
TEST_F(PackageSetupTest, LoadsEverythingTheBattleNeeds) {
    gData.unlockFighter(41, 3);
    gData.unlockFighter(1, 7);
    GameMap* map = loadMap(1, 1);
    ASSERT_NE(map, nullptr);
    // The old scheduler is noted before the load because startLoadGame replaces it, and afterwards
    // there is nothing to compare with.
    eng::Scheduler* before = world->getScheduler();
    // The capture starts after the map has been read, so the log checks below judge only the lines
    // that startLoadGame writes.
    eng::LogCapture log;
    ASSERT_TRUE(world->startLoadGame(map));
    EXPECT_EQ(world->getMap(), map);
    ASSERT_NE(world->getGalaxy(), nullptr);
    EXPECT_EQ(world->getGalaxy()->number, 1);
    ASSERT_NE(world->getCaptain(), nullptr);
    EXPECT_EQ(world->getCaptain()->getId(), Captain::getCaptainOnDuty());
    EXPECT_EQ(world->getCaptain()->getSkillEnergy(), 0);
    EXPECT_NE(world->getScheduler(), before) << "a battle scheduler of its own";
    EXPECT_NE(map->getGridMap(), nullptr);
    EXPECT_NE(gFighterManager.findWeaponType("mi04"), nullptr);
    EXPECT_GT(gFighterManager.weaponTypeCount(), 0u);
    EXPECT_GT(gAnimManager->getTotalAnimations(), 0);
    EXPECT_TRUE(log.containsSubstring("Weapons Loaded: "));
    EXPECT_TRUE(log.containsSubstring("Animations Loaded: "));
    EXPECT_FALSE(log.containsSubstring("Assert failed")) << "the package is whole";
    // The map names its fighters by 1-based index, and each name must already be in the registry
    // once the load is over.
    for (int i = 1; i <= map->getFighterCount(); ++i)
        EXPECT_NE(gFighterManager.findFighterType(map->getFighterType(i)), nullptr) << map->getFighterType(i);

    // The bar follows the fighter list, not the order of unlocking.
    std::vector<std::pair<int, int>> want;
    // This list is flat: id, level, id, level. Unlocking 41 at level 3 and 1 at level 7 puts the
    // pairs 41, 3 and 1, 7 in it, which is why k steps by 2 and k + 1 is checked against the size.
    std::vector<int> unlocked;
    ASSERT_TRUE(gData.allUnlockedFighters(unlocked));
    for (int i = 1; i <= gData.getFighterListSize(); ++i)
        for (size_t k = 0; k + 1 < unlocked.size(); k += 2)
            if (unlocked[k] == gData.getFighterInfo(i)->fighterId) want.emplace_back(unlocked[k], unlocked[k + 1]);
    EXPECT_EQ(bar(*world), want);
    // Without a lower bound, two empty lists would also compare equal. The two fighters unlocked
    // above must both be there.
    EXPECT_GE(want.size(), 2u);

    ASSERT_NE(world->getMarchAI(), nullptr);
    // The wave AI holds only the two attacking classes, whatever else the map names, and each unit
    // has its level looked up already.
    for (const MarchAI::Unit& unit : world->getMarchAI()->units()) {
        EXPECT_TRUE(unit.type->type == kFighterBloodA || unit.type->type == kFighterBloodS);
        EXPECT_NE(unit.level, nullptr);
    }
    EXPECT_EQ(world->getMarchAI()->getWave(), 1);
}

TEST_F(PackageSetupTest, TheTutorialBattleFlysCaptainFourWithThreeFighters) {
    // The flag is set to 0 before startGame runs, and the battle that startGame makes must then
    // report itself as the tutorial.
    gCommonSave.setInt(kSettingTutorial1, 0);
    // The fixture's game and judge are put aside and the globals cleared, so that startGame fills
    // them with its own pair. They are put back at the end for TearDown.
    Game* mine = world;
    GameJudge* judge = gGameJudge;
    gGame = nullptr;
    gGameJudge = nullptr;
    gGameDirector.startGame(2, 15);
    Game* tutorial = gGame;
    ASSERT_TRUE(gGameDirector.isTutorial());
    GameMap* map = testDataLoader().loadTutorialMap(0, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(tutorial->startLoadGame(map));
    Captain* captain = tutorial->getCaptain();
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(captain->getId(), 4);
    // The tutorial captain begins with skill energy 100, where an ordinary load leaves it at 0.
    // Only skill 3 has a level, so it is the one skill raised for this battle.
    EXPECT_EQ(captain->getSkillEnergy(), 100);
    EXPECT_EQ(captain->getSkillLevel(1), 0);
    EXPECT_EQ(captain->getSkillLevel(2), 0);
    EXPECT_EQ(captain->getSkillLevel(3), 10);
    EXPECT_EQ(captain->getCaptainCurrentLevelIndex(), 15);
    // The bar is fixed as id and level pairs. Nothing is unlocked in this test, so these fighters
    // do not come from the player's unlock list.
    EXPECT_EQ(bar(*tutorial), (std::vector<std::pair<int, int>>{{1, 9}, {21, 12}, {41, 12}}));
    // The tutorial's game and judge are deleted while the globals still belong to them, and only
    // then are the fixture's pointers restored.
    delete tutorial;
    delete gGameJudge;
    gGame = mine;
    gGameJudge = judge;
}

// Two loads that fail: one with a null map, and one with a real map but no captain on duty.
TEST_F(PackageSetupTest, ALoadWithoutCaptainOrMapFails) {
    EXPECT_FALSE(world->startLoadGame(nullptr));
    // Raw works on the save's database file directly. Once row 1001 is gone, getCaptainOnDuty
    // answers -1, which is the state the second load needs.
    savetest::Raw raw(Data::getArchivePath());
    ASSERT_TRUE(raw.exec("DELETE FROM vd_table1 WHERE vd_id=1001;"));
    ASSERT_EQ(Captain::getCaptainOnDuty(), -1);
    eng::LogCapture log;
    EXPECT_FALSE(world->startLoadGame(loadMap(1, 2)));
    EXPECT_TRUE(log.contains("Get Active Captain Failed!"));
    EXPECT_EQ(world->getMarchAI(), nullptr) << "nothing after the captain is loaded";
}

// The UPDATE has no WHERE clause, so each row of vd_table2 gets the same unusable value. Unlike a
// missing captain, this does not stop the load: the bar stays empty and the wave AI is still made.
TEST_F(PackageSetupTest, AnUnreadableUnlockListLeavesTheBarEmpty) {
    gData.unlockFighter(1, 7);
    savetest::Raw raw(Data::getArchivePath());
    ASSERT_TRUE(raw.execWithBlob("UPDATE vd_table2 SET vd_value=?;", savetest::scrambled("x")));
    EXPECT_TRUE(world->startLoadGame(loadMap(1, 1)));
    EXPECT_EQ(world->fighterSlotCount(), 0);
    EXPECT_NE(world->getMarchAI(), nullptr) << "the load goes on";
}

// --- The start of a battle and the calls of the map view, without the package ---

class GameReadyTest : public RulesTest {
protected:
    // The type name comes from the current slot count, giving s0, s1 and so on, so slots added in
    // one run do not share a name. The new slot goes straight into the world's own list, which
    // holds raw pointers.
    FighterSlot* addSlot(int cls) {
        auto* slot = new FighterSlot();
        slot->setType(type("s" + std::to_string(world->fighterSlotCount()), cls, 0), 1, world);
        GameTestAccess::slots(*world).push_back(slot);
        return slot;
    }
    // The value comes back through an out parameter. If nothing is written to it, the -1 shows in
    // the result.
    int energy() {
        int e = -1;
        gData.getEnergy(e);
        return e;
    }
};

// Each row sets the saved flags, the stage and the number of slots, then starts the battle from
// pause. Rows three and four differ only in the slots: with five the guardian step 11 comes up and
// tilt stays off, with four there is no step and tilt is on.
TEST_F(GameReadyTest, TheTutorialStepThatComesFirst) {
    const struct Case {
        const char* what;
        int tutorial1, tutorial3, unlockGuard;
        int galaxy, stage, slots;
        int step;
        bool touch;   // the map's touch: the speed and guardian steps leave the map to the player
        // Tilt is on only in the rows without a step, so each of the three steps holds back tilt
        // steering.
        bool tilt;
        // Energy taken at the start, as the reading before minus the reading after. Only the
        // tutorial battle costs a point here.
        int spent;
    } cases[] = {
        {"the tutorial battle", 0, 0, 0, 2, 15, 3, 1, false, false, 1},
        {"the speed step on stage 1 of galaxy 1", 1, 0, 0, 1, 1, 5, 10, true, false, 0},
        {"the guardian step with five slots", 1, 1, 0, 1, 2, 5, 11, true, false, 0},
        {"no step with four slots", 1, 1, 0, 1, 2, 4, 0, true, true, 0},
        {"no step on stage 2", 1, 0, 1, 1, 2, 5, 0, true, true, 0},
        {"every step done", 1, 1, 1, 1, 1, 5, 0, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCommonSave.setInt(kSettingTutorial1, c.tutorial1);
        gCommonSave.setInt(kSettingTutorial3, c.tutorial3);
        gCommonSave.setInt(kSettingUnlockGuard, c.unlockGuard);
        mapPtr->galaxy = c.galaxy;
        mapPtr->stage = c.stage;
        GameTestAccess::setGalaxy(*world, gGalaxyManager->findGalaxyData(c.galaxy));
        // The list does not delete what it points to, so the last row's slots are freed by hand
        // before clear(). Left in place, they would add to this row's count and could bring up the
        // guardian step with too few slots of its own.
        for (FighterSlot* s : GameTestAccess::slots(*world)) delete s;
        GameTestAccess::slots(*world).clear();
        for (int i = 0; i < c.slots; ++i) addSlot(kFighterBloodA);
        // The layer is shared by all rows, so its state is reset. A step 11 left over from row
        // three would otherwise fail row four, which expects 0.
        layer->tutorialStep = 0;
        layer->setTouchEnabled(false);
        layer->setTiltEnabled(false);
        layer->unscheduleAllTimers();
        int before = energy();
        // Starting from pause makes the check for kGsPlay mean something, since the state has to
        // change.
        world->setState(kGsPaused);
        world->onReadyToBattle();
        EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPlay));
        EXPECT_EQ(layer->tutorialStep, c.step);
        EXPECT_EQ(layer->isTouchEnabled(), c.touch);
        EXPECT_EQ(layer->isTiltEnabled(), c.tilt);
        EXPECT_EQ(before - energy(), c.spent);
        if (c.step == 1) {
            EXPECT_FLOAT_EQ(layer->tutorialStepDelay, 3);
            EXPECT_TRUE(layer->scheduler()->isScheduled(layer, eng::selectorKeyOf(&GameLayer::showTutorialPanel)));
        }
    }
}

// With step 0 there is no panel to bring back, so no timer is set. With a step under way,
// checkTutorialEnd schedules the panel again.
TEST_F(GameReadyTest, ThePausedTutorialStepShowsAgain) {
    layer->tutorialStep = 0;
    world->checkTutorialEnd();
    EXPECT_FALSE(layer->scheduler()->isScheduled(layer, eng::selectorKeyOf(&GameLayer::showTutorialPanel)));
    layer->tutorialStep = 4;
    layer->tutorialStepDelay = 1.5f;
    world->checkTutorialEnd();
    EXPECT_TRUE(layer->scheduler()->isScheduled(layer, eng::selectorKeyOf(&GameLayer::showTutorialPanel)));
}

// The attacker stands first in the bar, so the search has to pass over it to reach the collector
// in the second slot.
TEST_F(GameReadyTest, InitialCollectorsComeFromTheFirstCollectorSlot) {
    mapPtr->init_collect = 3;
    addSlot(kFighterBloodA);
    FighterSlot* collector = addSlot(kFighterGatherer);
    // The slot's type is swapped for one with the same name that gFighterManager owns, this time
    // with the gather and move flags. The move hands over ownership, so only the returned pointer
    // is used afterwards.
    auto owned = makeType(collector->getType()->name, kFighterGatherer, kFighterCanGather | kFighterCanMove);
    FighterType* registered = gFighterManager.addFighterType(std::move(owned));
    collector->setType(registered, 1, world);
    eng::LogCapture log;
    world->onReadyToBattle();
    int made = 0;
    // rfind with position 0 matches only at the start of a line, and each match adds 1. An
    // init_collect of 3 must give three such lines.
    for (const std::string& line : log.lines()) made += line.rfind("Locate Fighter With Specified Position.", 0) == 0;
    EXPECT_EQ(made, 3);
}

// The map still asks for three collectors. Only the slot is missing, so neither a creation nor a
// failed lookup may appear in the log.
TEST_F(GameReadyTest, NoInitialCollectorsWithoutACollectorSlot) {
    mapPtr->init_collect = 3;
    addSlot(kFighterBloodA);
    eng::LogCapture log;
    world->onReadyToBattle();
    EXPECT_FALSE(log.containsSubstring("Create")) << "nothing is made";
    EXPECT_FALSE(log.containsSubstring("can't find this fighter"));
}

TEST_F(GameReadyTest, AnEndlessBattleReportsItsStartAndAimsAtTheFirstOpenGoal) {
    endless();
    EventRecorder recorder;
    recorder.listen({kEventWin});
    // Page 1's goal for this hole is met already; page 2's is not.
    for (int page = 1; page <= 2; ++page) {
        auto* galaxy = new AchievementGalaxy();
        galaxy->setName("page" + std::to_string(page));
        galaxy->setIndex(page);
        galaxy->setLocked(false);
        auto* goal = new AchievementType();
        goal->setId(1);
        goal->setKey("hold" + std::to_string(page));
        goal->setKind(2);
        goal->setTarget(page == 1 ? 60 : 120);
        goal->setSecondConditionName("hole");
        // The second argument is 1 for page 1, the goal that counts as met, and 0 for page 2. The
        // 60 second goal is therefore passed over and 120 becomes the target.
        goal->setExchange(page, page == 1 ? 1 : 0);
        galaxy->addAchievementType(goal);
        galaxy->setCount(1);
        ASSERT_TRUE(gMainInterfaceManager.addAchievementGalaxy(galaxy));
    }
    world->setState(kGsPaused);
    world->onReadyToBattle();
    ASSERT_EQ(recorder.entries.size(), 1u);
    // The third number is the time reached: 0 in this opening report and 120 in the one sent when
    // the goal is met.
    EXPECT_EQ(recorder.entries[0].data, (std::vector<int>{kHole, 0, 0, 1}));
    EXPECT_EQ(world->getEndlessTarget(), 120);
    // The clock is put at 1:59.99, just short of the 120 second target, so a single frame carries
    // it across.
    world->getClock().set(1, 59, 0.99f);
    frames(1);
    ASSERT_EQ(recorder.entries.size(), 2u);
    EXPECT_EQ(recorder.entries[1].data, (std::vector<int>{kHole, 0, 120, 1}));
    // Two more seconds past the target must not send the report again.
    frames(64);
    EXPECT_EQ(recorder.entries.size(), 2u) << "once";
}

// The same listener as in the endless test, but without endless(): no event goes out and the
// target stays 0.
TEST_F(GameReadyTest, AFiniteBattleReportsNoEndlessStart) {
    EventRecorder recorder;
    recorder.listen({kEventWin});
    world->onReadyToBattle();
    EXPECT_TRUE(recorder.entries.empty());
    EXPECT_EQ(world->getEndlessTarget(), 0);
}

// A station that ignores hit point changes, since the test below needs only its position and its
// config.
class StationProbe : public BaseFacility {
public:
    void setHpRemain(float) override {}
};

// The runway and the gem point start out relative to the station and end up in map view space. For
// the own side, (10, 20) plus the station at (200, 100) gives (210, 120), and the gem's (5, 6)
// gives (205, 106). The other side's station at y 1800 gives 1820.
TEST_F(GameReadyTest, StationRunwaysAreTurnedIntoMapViewPoints) {
    MapLayer* mapView = layer->getMapLayer();
    // The map view is scrolled by -300 to show that scrolling stays out of the result: the runway
    // must come out at y 120, not -180.
    mapView->setPosition(eng::Vec2(0, -300));
    for (int side = 0; side < 2; ++side) {
        BaseConfig* config = mapPtr->getOrCreateBaseConfig(side);
        config->launchRect = eng::Rect(10, 20, 180, 120);
        config->gemPoint = eng::Vec2(5, 6);
        auto* station = eng::makeAutoreleased<StationProbe>();
        station->init(config);
        station->setPosition(eng::Vec2(200, side == 0 ? 100 : 1800));
        layer->getElementLayer()->addChild(station);
        world->setStation(side, station);
    }
    // The results are written back into the same BaseConfig, so the values relative to the station
    // are gone after this call.
    world->initRunwayPosition();
    BaseConfig* own = mapPtr->getBaseConfig(0);
    EXPECT_EQ(own->launchRect.origin, eng::Vec2(210, 120));
    EXPECT_EQ(own->launchRect.size, eng::Size(180, 120)) << "the size is kept";
    EXPECT_EQ(own->gemPoint, eng::Vec2(205, 106));
    EXPECT_EQ(mapPtr->getBaseConfig(1)->launchRect.origin, eng::Vec2(210, 1820));

    eng::LogCapture log;
    auto* other = eng::makeAutoreleased<StationProbe>();
    // A second station for a side that already has one is reported in the log, yet it still takes
    // the place of the first.
    world->setStation(0, other);
    EXPECT_TRUE(log.containsSubstring("Assert failed") || log.containsSubstring("function:setStation"));
    EXPECT_EQ(world->getStation(0), other) << "replaced";
}

TEST_F(GameReadyTest, BlackHolesGoJustBelowTheHpBars) {
    BlackHole* hole = BlackHole::create();
    world->registerBlackHole(hole);
    EXPECT_EQ(hole->parent(), layer->getMapLayer());
    EXPECT_EQ(hole->zOrder(), layer->getHpLayer()->zOrder() - 1);
    ASSERT_EQ(world->getBlackHoles().size(), 1u);
    EXPECT_GT(hole->contentSize().width, 0) << "the real image's size";
    eng::LogCapture log;
    // A null hole is refused with a log line and does not enter the list, so the count stays at 1.
    world->registerBlackHole(nullptr);
    EXPECT_TRUE(log.contains("Assert failed: Null BlackHole!"));
    EXPECT_EQ(world->getBlackHoles().size(), 1u);
}

// A game with neither layer nor map reports both in one call, so the first missing part does not
// hide the second. Its state stays at kGsNone.
TEST_F(GameReadyTest, StartWithoutLayerOrMapDoesNothing) {
    Game bare;
    gGame = &bare;
    eng::LogCapture log;
    bare.startGame();
    EXPECT_TRUE(log.contains("Assert failed: GameLayer not ready yet"));
    EXPECT_TRUE(log.contains("Assert failed: Game map not ready yet"));
    EXPECT_EQ(bare.getState(), static_cast<unsigned>(kGsNone));
    // The global goes back to the fixture's game before bare leaves scope, so TearDown works on
    // the right one.
    gGame = world;
}

} // namespace
