#pragma once
// The battle's windows over a battle world: the station fixture's fresh save, settings,
// English texts, galaxy file (three finite galaxies of ten stages, black holes 100 and
// 101) and captains, plus a running scene holding a battle layer for a 640 x 2000 map of
// the test's choosing, the world in state 1 and a judge. The scene director's moves are
// recorded instead of loading anything. Windows are added to the layer
// at z 30000 as the battle layer adds them. The teardown deletes what the scene director
// has not deleted already and checks that nothing outlives the battle.
//
// Parts of the battle that other work still builds are stubs whose first line says so;
// tests that need one of them skip, naming it, until it is built.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../Game/BattleFixture.h"
#include "StationFixture.h"
#include "Classes/Model/PackageFiles.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "Game/GameJudge.h"
#include "Layers/CaptainPanel.h"
#include "Layers/GameLayer.h"
#include "Map/GameMap.h"
#include "Map/LevelBonusGroup.h"
#include "Map/MapAward.h"
#include "Map/MapCondition.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/NormalTip.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace windowtest {

// The files of the list that are still stubs, for a skip message; empty when all are built.
inline std::string unbuilt(std::initializer_list<const char*> files) {
    std::string out;
    for (const char* file : files) {
        const std::string text = packagefiles::read(packagefiles::repositoryRoot() / file);
        if (text.rfind("// Skeleton: to be built.", 0) == 0)
            out += (out.empty() ? "" : ", ") + std::string(file);
    }
    return out;
}
#define SKIP_UNTIL_BUILT(...)                                                               \
    do {                                                                                    \
        const std::string missing_ = ::windowtest::unbuilt({__VA_ARGS__});                  \
        if (!missing_.empty()) GTEST_SKIP() << "needs what is still a stub: " << missing_;  \
    } while (0)

// A battle layer whose captain panel the test provides.
class TestGameLayer : public GameLayer {
public:
    static TestGameLayer* create() {
        auto* layer = new TestGameLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void setCaptainPanel(CaptainPanel* panel) { captainPanel_ = panel; }
};

// One level bonus of the map, in the map file's grammar ("+Gem:20v:@Time<600").
inline std::unique_ptr<LevelBonus> bonus(const std::string& text) { return MapCondition::parseLevelBonusText(text); }

class BattleWindowTest : public stationtest::StationTest {
protected:
    // The usual three: the base, the time and the losses.
    static std::vector<std::string> standardBonuses() {
        return {"+Gem:50%:$Ruin", "+Gem:20v:@Time<600", "+Gem:10v:@Loss<3"};
    }

    void SetUp() override {
        StationTest::SetUp();
        if (HasFatalFailure()) return;
        writeScrambled("Units/player_fighter_list", packagefiles::resource("Units/player_fighter_list"));
        gMainInterfaceManager.loadAllCaptain();
        savedMaker_ = gGameDirector.getLoadingSceneMaker();
        gGameDirector.setLoadingSceneMaker(&BattleWindowTest::recordMove);
        forgetMoves();
        scene = eng::Scene::create();
        d.runWithScene(scene);
        frames(1);
        startBattle(1, 3, standardBonuses());
    }

    void TearDown() override {
        endBattle();
        gGameDirector.setLoadingSceneMaker(savedMaker_);
        forgetMoves();
        StationTest::TearDown();
    }

    // A new world for a stage of a finite galaxy (stage 0 and a galaxy from 100: endless).
    void startBattle(int galaxy, int stage, const std::vector<std::string>& bonuses) {
        endBattle();
        world = new Game();
        gGame = world;
        auto map = std::make_unique<GameMap>();
        map->size = battletest::kMapSize;
        map->type = galaxy >= 100 ? GameMap::kTypeEndless : GameMap::kTypeFinite;
        map->galaxy = galaxy;
        map->stage = galaxy >= 100 ? 0 : stage;
        auto award = std::make_unique<MapAward>();
        award->clearance_time = 300;
        award->time_base_award = 10;
        award->time_tune = 1;
        award->kill_base_award = 5;
        award->kill_tune = 1;
        map->setAward(std::move(award));
        if (!bonuses.empty()) {
            auto group = std::make_unique<LevelBonusGroup>();
            for (const std::string& text : bonuses) group->addBonus(bonus(text));
            map->setLevelBonuses(std::move(group));
        }
        mapPtr = map.get();
        GameTestAccess::setMap(*world, std::move(map));
        GameTestAccess::setGalaxy(*world, gGalaxyManager->findGalaxyData(galaxy));
        GameTestAccess::setCaptain(*world, gMainInterfaceManager.findCaptain(1));
        GameTestAccess::setWindowSize(*world, d.winSize());
        GameTestAccess::setScheduler(*world, eng::Scheduler::create());
        layer = TestGameLayer::create();
        GameTestAccess::setLayer(*world, layer);
        scene->addChild(layer, 0, GameLayer::kSceneTag);
        world->setState(kGsPlay);
        judge = new GameJudge();
        gGameJudge = judge;
    }

    void endBattle() {
        if (gGame) delete gGame;   // unless the director deleted it
        gGame = nullptr;
        world = nullptr;
        delete gGameJudge;
        gGameJudge = nullptr;
        judge = nullptr;
        if (layer) layer->removeFromParent();
        layer = nullptr;
    }

    // Adds a window as the battle layer does.
    template <class W>
    W* open(W* window) {
        EXPECT_NE(window, nullptr);
        if (window) layer->addChild(window, GameLayer::kWindowZ);
        return window;
    }

    // The newest message box on the running scene, or null.
    NormalTip* messageBox() const {
        NormalTip* box = nullptr;
        for (eng::Node* child : d.runningScene()->children())
            if (auto* tip = dynamic_cast<NormalTip*>(child)) box = tip;
        return box;
    }
    std::string messageText() const {
        NormalTip* box = messageBox();
        if (!box) return "";
        std::string text;
        collectText(box, text);
        return text;
    }
    // The texts of every label under the node, each followed by a newline.
    static void collectText(const eng::Node* node, std::string& out) {
        if (auto* label = dynamic_cast<const eng::Label*>(node)) out += label->string() + "\n";
        for (eng::Node* child : node->children()) collectText(child, out);
    }
    static std::string textsOf(const eng::Node* node) {
        std::string out;
        if (node) collectText(node, out);
        return out;
    }

    // The director was asked for the move ("enterSpaceStation(3)"): its loading scene of
    // that type and value was asked for (the tests record it and run none).
    void expectDirectorAsked(const std::string& call) {
        const std::string name = call.substr(0, call.find('('));
        const int from = std::atoi(call.c_str() + call.find('(') + 1);
        const int type = name == "enterSpaceStation" ? kLoadSpaceStation
                         : name == "restartGame"     ? kLoadRestart
                         : name == "startNextStage"  ? kLoadNextStage
                                                     : kLoadBattle;
        const int value = name == "startNextStage" ? 3 : from;
        const std::vector<std::pair<int, int>> expected{{type, value}};
        EXPECT_EQ(moves(), expected) << call;
    }
    void expectDirectorNotAsked() { EXPECT_TRUE(moves().empty()) << "the director was asked to move"; }
    // The loading scenes the director asked for: (type, value).
    static std::vector<std::pair<int, int>>& moves() {
        static std::vector<std::pair<int, int>> asked;
        return asked;
    }
    static void forgetMoves() { moves().clear(); }
    static eng::Scene* recordMove(int type, int value) {
        moves().emplace_back(type, value);
        return nullptr;
    }

    static void tapItem(const eng::Node* item) { tap(centreOf(item)); }

    eng::LogCapture log;
    eng::Scene* scene = nullptr;
    Game* world = nullptr;
    GameMap* mapPtr = nullptr;
    TestGameLayer* layer = nullptr;
    GameJudge* judge = nullptr;

private:
    GameDirector::LoadingSceneMaker savedMaker_ = nullptr;
};

} // namespace windowtest
