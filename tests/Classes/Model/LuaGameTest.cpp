// The battle's Lua globals against a real Lua state: the constants, the readers, creating
// an enemy by map index, the spawn hook, and what they do when there is no battle.
#include <gtest/gtest.h>

#include <string>

#include "Classes/Game/BattleFixture.h"
#include "Classes/Game/RulesFixture.h"
#include "Model/ScriptManager.h"
#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"

using namespace battletest;

namespace {

// The engine is one instance for the whole process, so globals set by one test stay until reset is
// called.
eng::LuaEngine& lua() { return eng::LuaEngine::instance(); }

// The value of a Lua expression as a number; NaN when it is not one.
double eval(const std::string& expression) {
    // runString reports only success, so the value travels through a global that each call
    // overwrites. NaN equals nothing, not even itself, so a value that is no number fails the
    // caller's comparison. Lua also counts a text such as "2" as a number here.
    EXPECT_TRUE(lua().runString("__result = " + expression)) << expression;
    lua_State* L = lua().state();
    lua_getglobal(L, "__result");
    double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : std::nan("");
    // Takes the value off again, since the stack would otherwise grow with every call.
    lua_pop(L, 1);
    return value;
}

// Resets first so that globals from an earlier test cannot hide one that init fails to register.
// The manager is local: what it registers lives in the shared engine and outlasts it.
void registerBattleGlobals() {
    lua().reset();
    ScriptManager manager;
    ASSERT_TRUE(manager.init());
    EXPECT_EQ(manager.getLuaEngine(), &lua());
}

TEST(LuaGameTest, WithoutABattleTheGlobalsDoNothingAndGiveZero) {
    ASSERT_EQ(gGame, nullptr);
    registerBattleGlobals();
    EXPECT_EQ(eval("kGsNone_"), 0);
    EXPECT_EQ(eval("kGsPlay_"), 1);
    EXPECT_EQ(eval("kGsPaused_"), 2);
    EXPECT_EQ(eval("vdGetGameTime()"), 0);
    EXPECT_EQ(eval("vdGetGameState()"), 0);
    EXPECT_EQ(eval("vdActiveFighters()"), 0);
    EXPECT_EQ(eval("vdActiveAllies()"), 0);
    EXPECT_EQ(eval("vdActiveEnemies()"), 0);
    // The limit is the exception to the zeros: it is 10 even without a battle.
    EXPECT_EQ(eval("vdMaxMapEnemies()"), 10);
    // The calls that act must also return quietly, because an error raised in Lua would make
    // runString report failure.
    EXPECT_TRUE(lua().runString("vdCreateEnemy(1)"));
    EXPECT_TRUE(lua().runString("vdScheduleSpawn({callback = 'w1', delay = 2})"));
    EXPECT_TRUE(lua().runString("vdUnscheduleSpawn()"));
    // The dispatcher's entry comes with them.
    EXPECT_TRUE(lua().runString("assert(type(vdDispatchEvent) == 'function')"));
    lua().reset();
}

class LuaBattleTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        registerBattleGlobals();
        // Lua counts these from 1, so index 2 is beta with 3. The base SetUp has to run first
        // because it provides the map.
        mapPtr->setMapFighters({{"alpha", 2}, {"beta", 3}, {"gamma", 1}});
    }
    void TearDown() override {
        lua().reset();
        BattleTest::TearDown();
    }
    // Asks the layer's scheduler directly, so a test can see a pending spawn without letting time
    // pass.
    bool spawnScheduled() const {
        return layer->scheduler()->isScheduled(layer, eng::selectorKeyOf(&GameLayer::spawnCallBack));
    }
};

TEST_F(LuaBattleTest, ReadersSeeTheBattle) {
    world->setState(kGsPaused);
    EXPECT_EQ(eval("vdGetGameState()"), 2) << "between start and ready";
    world->setState(kGsPlay);
    EXPECT_EQ(eval("vdGetGameState()"), 1);
    // One minute, five seconds and a half: 60 + 5 + 0.5 = 65.5.
    world->getClock().set(1, 5, 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(eval("vdGetGameTime()")), 65.5f);
    unit(0, eng::Vec2(10, 10), 100, GameObj::kKindCore);
    unit(1, eng::Vec2(10, 1990), 100, GameObj::kKindCore);
    ProbeUnit* dying = unit(1, eng::Vec2(100, 100));
    dying->hpLostBy(1000);
    // One core on side 0, plus a core and the dying unit on side 1, makes 3.
    EXPECT_EQ(eval("vdActiveFighters()"), 3) << "the cores and the dead waiting for removal too";
}

// A missing argument, 0, an index past the list and a text all end in the same logged line, and
// the script itself carries on.
TEST_F(LuaBattleTest, CreateEnemyTakesAMapIndexAndRefusesOthers) {
    const struct {
        const char* call;
        const char* line;
    } cases[] = {
        {"vdCreateEnemy()", "Assert failed: loss fighter index"},
        {"vdCreateEnemy(0)", "Assert failed: loss fighter index"},
        {"vdCreateEnemy(99)", "Assert failed: loss fighter index"},
        {"vdCreateEnemy('x')", "Assert failed: loss fighter index"},
        {"vdCreateEnemy(2)", "Create Enemy: beta @ 3"},
    };
    for (const auto& c : cases) {
        eng::LogCapture log;
        EXPECT_TRUE(lua().runString(c.call)) << c.call;
        EXPECT_TRUE(log.contains(c.line)) << c.call;
        // The refused rows are those whose expected line starts with "Assert"; for them nothing
        // may have been created either.
        if (std::string(c.line).rfind("Assert", 0) == 0) {
            EXPECT_FALSE(log.containsSubstring("Create Enemy")) << c.call;
        }
    }
}

TEST_F(LuaBattleTest, ScheduleSpawnOnlyWhileTheBattleRuns) {
    // In these states the call succeeds for Lua but leaves both the scheduler and the stored
    // function name untouched.
    for (unsigned state : {kGsPaused, kGsGameOver, kGsActionStopped}) {
        world->setState(state);
        EXPECT_TRUE(lua().runString("vdScheduleSpawn({callback = 'w1', delay = 2, finCallBack = 'w2'})"));
        EXPECT_FALSE(spawnScheduled()) << state;
        EXPECT_EQ(world->getSpawnFunction(), "");
    }
    world->setState(kGsPlay);
    EXPECT_TRUE(lua().runString("vdScheduleSpawn(5)"));
    EXPECT_FALSE(spawnScheduled()) << "only a table";
    eng::LogCapture log;
    EXPECT_TRUE(lua().runString("vdScheduleSpawn({callback = 'w1', delay = 2, finCallBack = 'w2'})"));
    EXPECT_TRUE(spawnScheduled());
    EXPECT_EQ(world->getSpawnFunction(), "w1");
    EXPECT_EQ(world->getFollowFunction(), "w2");
    EXPECT_TRUE(log.contains("Next Wave Will Start In 2.000000 Seconds"));
    EXPECT_TRUE(log.contains("Schedule w1 w2 after 2.000000"));
    EXPECT_TRUE(lua().runString("vdUnscheduleSpawn()"));
    EXPECT_FALSE(spawnScheduled());

    // The earlier schedule had stored w2, so an empty name here shows that a new schedule replaces
    // the old follow-up.
    EXPECT_TRUE(lua().runString("vdScheduleSpawn({callback = 'w3'})"));
    EXPECT_EQ(world->getFollowFunction(), "") << "a missing text is passed as empty";
}

// Ends the cycle by hand instead of waiting for the delay. The second schedule names no follow-up,
// so the count stays at 1.
TEST_F(LuaBattleTest, TheFollowUpFunctionRunsWhenTheSpawnCycleEnds) {
    world->setState(kGsPlay);
    ASSERT_TRUE(lua().runString("followed = 0; function w2() followed = followed + 1 end"));
    ASSERT_TRUE(lua().runString("vdScheduleSpawn({callback = 'w1', delay = 2, finCallBack = 'w2'})"));
    world->onSpawnCircleFinished();
    EXPECT_EQ(eval("followed"), 1);
    ASSERT_TRUE(lua().runString("vdScheduleSpawn({callback = 'w1', delay = 2})"));
    world->onSpawnCircleFinished();
    EXPECT_EQ(eval("followed"), 1);
}

TEST_F(LuaBattleTest, AScheduledSpawnRunsItsFunctionsOnTheLayer) {
    world->setState(kGsPlay);
    ASSERT_TRUE(lua().runString(
        "order = ''; function w1() order = order .. '1' end; function w2() order = order .. '2' end"));
    ASSERT_TRUE(lua().runString("vdScheduleSpawn({callback = 'w1', delay = 2, finCallBack = 'w2'})"));
    // The delay of 2 has to pass within these 80 frames. The result "12" then shows that each
    // function ran once, w1 before w2.
    for (int i = 0; i < 80; ++i) d.mainLoop(kFrame);
    lua_State* L = lua().state();
    lua_getglobal(L, "order");
    // Lua owns this text and may free it once it is off the stack, so it is compared before the
    // pop.
    EXPECT_STREQ(lua_tostring(L, -1), "12");
    lua_pop(L, 1);
}

} // namespace
