// The scene director's moves through the loading scene (a recording stand-in for it):
// which battle world and judge each move makes, keeps or deletes, the load type and
// value, the tutorial flag, and the battle's fighter types leaving the registry.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Animation/AnimManager.h"
#include "Classes/Model/SaveTestFixture.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "Game/GameJudge.h"
#include "GameObject/FighterType.h"
#include "Map/GameMap.h"
#include "Model/CommonSave.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "Weapon/WeaponType.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"

namespace {

// Each load asked for, as type and value, in order. It is a global because the loading scene maker
// is a plain function that has no object to write to.
std::vector<std::pair<int, int>> gLoads;

// It returns a real, empty scene, so the director has something to switch to and a test can look
// at the running scene afterwards.
eng::Scene* recordingLoadingScene(int type, int value) {
    gLoads.emplace_back(type, value);
    return eng::Scene::create();
}

using Loads = std::vector<std::pair<int, int>>;

// Fixture with its own GameDirector but the shared engine director, save data and managers. Since
// the moves create and delete the globals gGame and gGameJudge, each test starts with these empty
// and TearDown removes whatever is left.
class GameDirectorTest : public savetest::SaveDatabaseTest {
protected:
    void SetUp() override {
        SaveDatabaseTest::SetUp();
        start(gData);
        eng::SettingsStore::instance().openAt(dir);
        // 1 means that the tutorial is done. With 0 the next startGame would be a tutorial battle.
        gCommonSave.setInt(kSettingTutorial1, 1);
        saved = gGalaxyManager;
        // Three galaxies of ten stages replace the global catalogue for the test, so the last
        // stage is 10 and the last galaxy is 3. The old manager is kept aside and put back in
        // TearDown.
        gGalaxyManager = new GalaxyManager();
        for (int g = 1; g <= 3; ++g) {
            auto galaxy = std::make_unique<GalaxyData>(g, "g" + std::to_string(g));
            galaxy->stages = 10;
            gGalaxyManager->addGalaxy(std::move(galaxy));
        }
        gGalaxyManager->countGalaxy();
        gLoads.clear();
        director = GameDirector();
        director.setLoadingSceneMaker(recordingLoadingScene);
        // The engine director is a single shared instance, so anything still running on it is
        // ended before the view and renderer are attached.
        d.end();
        d.attachView(eng::Size(640, 960));
        d.setRenderer(&renderer);
        d.runWithScene(eng::Scene::create());
        // One step of the main loop makes the first scene the running one before a test asks for a
        // move.
        d.mainLoop(1.0f / 30);
    }
    // The order matters: the world and judge go first, while the registries they use still exist.
    // The pool is drained before the galaxies are deleted, so that objects released late do not
    // outlive them. The pointers are set to null because the next test reads them.
    void TearDown() override {
        delete gGame;
        gGame = nullptr;
        delete gGameJudge;
        gGameJudge = nullptr;
        gMainInterfaceManager.removeGameObserver();
        gFighterManager.removeAllFighterType();
        gFighterManager.removeAllWeaponType();
        d.end();
        eng::AutoreleasePool::instance().drain();
        delete gGalaxyManager;
        gGalaxyManager = saved;
        eng::SettingsStore::instance().resetForTests();
        gData.close();
        SaveDatabaseTest::TearDown();
    }
    // A map for the current world, its fighters added by the battle.
    void giveMap(std::vector<std::string> fighters) {
        auto map = std::make_unique<GameMap>();
        std::vector<MapFighter> list;
        for (const std::string& name : fighters) {
            auto type = std::make_unique<FighterType>();
            type->name = name;
            // The Battle origin marks these types as belonging to this battle, which is how they
            // can be removed later without touching the player's own.
            gFighterManager.addFighterType(std::move(type), FighterManager::Origin::Battle);
            list.push_back({name, 1});
        }
        map->setMapFighters(list);
        // release() hands the map over to the world, so nothing here may delete it.
        gGame->startLoadGame(map.release());   // no captain: only the map is kept
    }
    // A scene change is carried out by the main loop, so the running scene is not checked before
    // these 20 steps, two thirds of a second. The load itself is recorded at once and needs no
    // waiting.
    void settle() {
        for (int i = 0; i < 20; ++i) d.mainLoop(1.0f / 30);
    }
    // The achievement registry listens for enemy kills while a battle counts towards achievements,
    // so a handler on that event shows whether it is connected.
    static bool registryListens() { return gEventDispatcher.handlerCount(kEventEnemyKill) > 0; }

    GameDirector director;
    eng::Director& d = eng::Director::instance();
    eng::NullRenderer renderer;
    GalaxyManager* saved = nullptr;
};

TEST_F(GameDirectorTest, ANewBattleMakesTheWorldAndTheJudgeAndLoadsIt) {
    director.startGame(2, 4);
    EXPECT_NE(gGame, nullptr);
    EXPECT_NE(gGameJudge, nullptr);
    EXPECT_EQ(director.getGalaxy(), 2);
    EXPECT_EQ(director.getStage(), 4);
    EXPECT_FALSE(director.isTutorial());
    EXPECT_TRUE(registryListens());
    EXPECT_EQ(gLoads, (Loads{{kLoadBattle, 0}}));
    settle();
    ASSERT_NE(d.runningScene(), nullptr);
    EXPECT_EQ(d.runningScene()->tag(), GameDirector::kLoadingSceneTag);
}

// The tutorial setting alone decides this, and startGame reads it afresh each time. Entering the
// space station ends the first battle, so the second gets a new world and the listener is
// connected again.
TEST_F(GameDirectorTest, TheTutorialBattleAdvancesNoAchievement) {
    gCommonSave.setInt(kSettingTutorial1, 0);
    director.startGame(2, 15);
    EXPECT_TRUE(director.isTutorial());
    EXPECT_FALSE(registryListens());
    director.enterSpaceStation(3);
    gCommonSave.setInt(kSettingTutorial1, 1);
    director.startGame(1, 1);
    EXPECT_FALSE(director.isTutorial());
    EXPECT_TRUE(registryListens()) << "the next battle listens again";
}

// The two pointers are compared directly because a restart must reuse both objects. The map and
// its fighter types stay loaded, and the 2 given to restartGame reaches the loading scene as the
// load value.
TEST_F(GameDirectorTest, ARestartKeepsTheWorldAndTheJudge) {
    director.startGame(1, 2);
    Game* world = gGame;
    GameJudge* judge = gGameJudge;
    giveMap({"e1"});
    director.restartGame(2);
    EXPECT_EQ(gGame, world);
    EXPECT_EQ(gGameJudge, judge);
    EXPECT_NE(world->getMap(), nullptr) << "the map is kept";
    EXPECT_NE(gFighterManager.findFighterType("e1"), nullptr);
    EXPECT_EQ(gLoads, (Loads{{kLoadBattle, 0}, {kLoadRestart, 2}}));
}

// Inside a galaxy the stage goes up by one: (1, 4) leads to (1, 5). From the last stage it goes to
// stage 1 of the next galaxy: (1, 10) leads to (2, 1).
TEST_F(GameDirectorTest, TheNextStageReplacesTheWorldAndKeepsTheJudge) {
    const struct {
        int galaxy, stage;
        int wantGalaxy, wantStage;
    } cases[] = {{1, 4, 1, 5}, {1, 10, 2, 1}, {2, 10, 3, 1}};
    for (const auto& c : cases) {
        director.startGame(c.galaxy, c.stage);
        GameJudge* judge = gGameJudge;
        giveMap({"e1", "e2"});
        gLoads.clear();
        director.startNextStage(c.galaxy, c.stage);
        ASSERT_NE(gGame, nullptr);
        // The empty map is what proves the world is new. Comparing pointers would not, since the
        // new object may get the address of the deleted one.
        EXPECT_EQ(gGame->getMap(), nullptr) << "a new world, for the loading scene to load";
        EXPECT_EQ(gGameJudge, judge);
        EXPECT_EQ(director.getGalaxy(), c.wantGalaxy);
        EXPECT_EQ(director.getStage(), c.wantStage);
        EXPECT_EQ(gLoads, (Loads{{kLoadNextStage, 3}}));
        EXPECT_EQ(gFighterManager.findFighterType("e1"), nullptr) << "the battle's types go";
        // Ends this battle, so the next case starts without a world or judge.
        director.enterSpaceStation(3);
    }
}

// With nowhere to go the call returns before it touches the world, the stage or the loads. A
// galaxy number that does not exist, 42, has the same result but also writes a log line.
TEST_F(GameDirectorTest, AfterTheLastStageOfTheLastGalaxyNothingHappens) {
    director.startGame(3, 10);
    Game* world = gGame;
    gLoads.clear();
    director.startNextStage(3, 10);
    EXPECT_EQ(gGame, world);
    EXPECT_TRUE(gLoads.empty());
    EXPECT_EQ(director.getStage(), 10);
    eng::LogCapture log;
    director.startNextStage(42, 1);
    EXPECT_TRUE(log.containsSubstring("GameDirector function:startNextStage"));
    EXPECT_EQ(gGame, world);
    EXPECT_TRUE(gLoads.empty());
}

TEST_F(GameDirectorTest, LeavingABattleDeletesItsWorldJudgeAndTypes) {
    auto player = std::make_unique<FighterType>();
    player->name = "shared";
    // The same name is registered twice, first for the player and then by giveMap for the battle.
    // Leaving removes the battle's entry alone, so a lookup by that name still succeeds.
    gFighterManager.addFighterType(std::move(player), FighterManager::Origin::Player);
    director.startGame(1, 3);
    giveMap({"e1", "shared"});
    director.enterSpaceStation(3);
    EXPECT_EQ(gGame, nullptr);
    EXPECT_EQ(gGameJudge, nullptr);
    EXPECT_EQ(gFighterManager.findFighterType("e1"), nullptr);
    EXPECT_NE(gFighterManager.findFighterType("shared"), nullptr) << "the player's fighter of that name stays";
    EXPECT_EQ(gLoads.back(), std::make_pair(static_cast<int>(kLoadSpaceStation), 3));

    director.enterSpaceStation(0);
    EXPECT_EQ(gLoads.back(), std::make_pair(static_cast<int>(kLoadSpaceStation), 0));
    director.startGame(1, 3);
    Game* world = gGame;
    // The load value makes the difference: 3 means coming from a battle and deletes it, while 0
    // leaves an existing world in place.
    director.enterSpaceStation(0);
    EXPECT_EQ(gGame, world) << "from the title nothing is deleted";
}

TEST_F(GameDirectorTest, BackToTheTitleEmptiesTheCatalogues) {
    auto type = std::make_unique<FighterType>();
    type->name = "pf1";
    gFighterManager.addFighterType(std::move(type));
    gFighterManager.addWeaponType(std::make_unique<AttackWeaponType>());
    AnimManager* savedAnimations = gAnimManager;
    // A local animation manager stands in for the global one, so that the clearing does not reach
    // the shared one. The old pointer is put back before the checks, and so before the local
    // object goes out of scope.
    AnimManager animations;
    gAnimManager = &animations;
    director.backToHome();
    gAnimManager = savedAnimations;
    EXPECT_EQ(gFighterManager.fighterTypeCount(), 0u);
    EXPECT_EQ(gFighterManager.weaponTypeCount(), 0u);
    EXPECT_EQ(gLoads, (Loads{{kLoadHome, 1}}));
}

// With no maker the director has no scene to switch to. It logs the load type and value, here 1
// and 0, and the current scene keeps running.
TEST_F(GameDirectorTest, WithoutALoadingSceneAMoveOnlySaysSo) {
    director.setLoadingSceneMaker(nullptr);
    eng::Scene* before = d.runningScene();
    eng::LogCapture log;
    director.startLoading(kLoadSpaceStation, 0);
    EXPECT_TRUE(log.contains("GameDirector: no loading scene for load 1 (0)"));
    settle();
    EXPECT_EQ(d.runningScene(), before);
}

} // namespace
