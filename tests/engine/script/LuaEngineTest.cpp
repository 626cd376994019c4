/*
 * Runs Lua chunks and calls through the shared LuaEngine and checks the returned bool, the script
 * globals read back and the log lines. The engine is one instance for the process, so each test
 * starts with a reset. Several tests check that the Lua stack is empty afterwards, so helpers must
 * pop what they push. Tests that load script files point the file system's search paths at a
 * temporary folder and restore them afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "engine/storage/FileSystem.h"

namespace {

using eng::LuaEngine;

class LuaEngineTest : public ::testing::Test {
protected:
    void SetUp() override { LuaEngine::instance().reset(); }
    LuaEngine& engine() { return LuaEngine::instance(); }
    // Asked for afresh on each use, so a test that resets the engine midway does not go on with an
    // old pointer.
    lua_State* L() { return engine().state(); }
    std::string global(const char* name) {
        lua_getglobal(L(), name);
        // An unset global reads as "nil", the same as a string with that text.
        std::string s = lua_isnil(L(), -1) ? "nil" : eng::lua::argString(L(), -1, "?");
        lua_pop(L(), 1);
        return s;
    }
    // Built before SetUp runs, so lines logged by the reset are captured as well and would upset
    // the exact counts.
    eng::LogCapture logs;
};

TEST_F(LuaEngineTest, StandardLibrariesAndToluaAreOpen) {
    // A failed assert raises a script error, which makes runString return false.
    EXPECT_TRUE(engine().runString(
        "assert(string.format('%03d', 7) == '007')\n"
        "assert(math.floor(2.5) == 2 and table.concat({'a', 'b'}) == 'ab')\n"
        "assert(type(os.time()) == 'number' and type(io.write) == 'function')\n"
        "assert(type(tolua) == 'table' and type(tolua.cast) == 'function')"));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(LuaEngineTest, GlobalsSetFromCppAreSeenByScripts) {
    engine().setGlobalNumber("level", 4);
    // The explicit length keeps the zero byte and what follows: #system is 5, where a string cut
    // at the zero would give 2.
    engine().setGlobalString("system", std::string("Ve\0ga", 5));
    ASSERT_TRUE(engine().runString("label = #system .. ':' .. level * 2"));
    EXPECT_EQ(global("label"), "5:8");
}

TEST_F(LuaEngineTest, SyntaxErrorIsLoggedWithTheChunkName) {
    EXPECT_FALSE(engine().runString("x = = 1", "broken"));
    ASSERT_EQ(logs.lines().size(), 1u);
    // rfind(text, 0) == 0 tests for a prefix; the wording after it comes from Lua and is left
    // open.
    EXPECT_EQ(logs.lines()[0].rfind("LuaEngine: cannot compile broken: [string \"broken\"]:1:", 0), 0u)
        << logs.lines()[0];
    EXPECT_EQ(global("x"), "nil");
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaEngineTest, RuntimeErrorStopsTheChunkAndIsLogged) {
    EXPECT_FALSE(engine().runString("before = 1\nerror('no fuel')\nafter = 1", "=launch"));
    // Lua strips the leading = when it names the chunk in its own message, while the engine's part
    // shows the name as passed.
    EXPECT_TRUE(logs.contains("LuaEngine: error in =launch: launch:2: no fuel"));
    EXPECT_EQ(global("before"), "1");
    EXPECT_EQ(global("after"), "nil");
}

TEST_F(LuaEngineTest, NonStringErrorObjectIsStillReported) {
    EXPECT_FALSE(engine().runString("error({code = 3})", "t"));
    EXPECT_TRUE(logs.contains("LuaEngine: error in t: (error object is a table value)"));
}

TEST_F(LuaEngineTest, RunFileOnMissingFileFailsWithALogLine) {
    EXPECT_FALSE(engine().runFile("scripts/no_such_script.lua"));
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"LuaEngine: script not found: scripts/no_such_script.lua"});
}

// A package folder of its own, so file lookups see only what the test wrote.
class LuaEngineFileTest : public LuaEngineTest {
protected:
    void SetUp() override {
        LuaEngineTest::SetUp();
        savedPaths_ = eng::FileSystem::instance().searchPaths();
        // The process id keeps test processes that run side by side out of each other's folder;
        // remove_all then clears leftovers under the same name.
        root_ = std::filesystem::path(::testing::TempDir()) / ("lua_engine_files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scripts");
        eng::FileSystem::instance().setSearchPaths({root_.string()});
    }
    void TearDown() override {
        eng::FileSystem::instance().setSearchPaths(savedPaths_);
        std::filesystem::remove_all(root_);
    }
    // Creates no folders: the path must lie in the root or in scripts, which SetUp made.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    std::filesystem::path root_;
    std::vector<std::string> savedPaths_;
};

TEST_F(LuaEngineFileTest, RunFileRunsAScriptFoundInThePackage) {
    write("scripts/fleet.lua", "ships = 3\nfunction dock(n) ships = ships - n end\n");
    ASSERT_TRUE(engine().runFile("scripts/fleet.lua"));
    EXPECT_TRUE(engine().callGlobal("dock", 2));
    EXPECT_EQ(global("ships"), "1");
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(LuaEngineFileTest, ErrorsInAFileNameThePackagePath) {
    write("scripts/bad_syntax.lua", "ok = 1\nif then\n");
    write("scripts/bad_run.lua", "ok = 1\nlocal t = nil\nprint(t.field)\n");
    EXPECT_FALSE(engine().runFile("scripts/bad_syntax.lua"));
    EXPECT_FALSE(engine().runFile("scripts/bad_run.lua"));
    ASSERT_EQ(logs.lines().size(), 2u);
    // The path appears twice, first from the engine and then as Lua's chunk name, here without the
    // [string ...] form.
    EXPECT_EQ(logs.lines()[0].rfind("LuaEngine: cannot compile scripts/bad_syntax.lua: scripts/bad_syntax.lua:2:", 0), 0u)
        << logs.lines()[0];
    EXPECT_EQ(logs.lines()[1].rfind("LuaEngine: error in scripts/bad_run.lua: scripts/bad_run.lua:3:", 0), 0u)
        << logs.lines()[1];
}

TEST_F(LuaEngineTest, CallGlobalPassesNumbersStringsAndBooleans) {
    // select('#', ...) counts the arguments, and the extra parentheses around select(i, ...) cut
    // its result to one value.
    ASSERT_TRUE(engine().runString(
        "function record(...) local t = {} for i = 1, select('#', ...) do\n"
        "  t[#t + 1] = type((select(i, ...))) .. '=' .. tostring((select(i, ...))) end\n"
        "  got = table.concat(t, ',') end"));
    EXPECT_TRUE(engine().callGlobal("record", 3, 2.5, "x", std::string("yz"), true));
    EXPECT_EQ(global("got"), "number=3,number=2.5,string=x,string=yz,boolean=true");
    EXPECT_TRUE(engine().callGlobal("record"));
    // An empty result shows that no argument of the first call was left behind.
    EXPECT_EQ(global("got"), "");
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaEngineTest, CallGlobalReportsMissingAndFailingFunctions) {
    // Level 0 makes error leave out the chunk and line, so the log ends in plain "boom 9".
    ASSERT_TRUE(engine().runString("notAFunction = 5\nfunction explode(n) error('boom ' .. n, 0) end"));
    EXPECT_FALSE(engine().callGlobal("nothingHere"));
    EXPECT_FALSE(engine().callGlobal("notAFunction", 1));
    EXPECT_FALSE(engine().callGlobal("explode", 9));
    EXPECT_EQ(logs.lines(), (std::vector<std::string>{
                                "LuaEngine: nothingHere is not a function",
                                "LuaEngine: notAFunction is not a function",
                                "LuaEngine: error in explode: boom 9",
                            }));
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaEngineTest, ResetDropsGlobalsAndRegistrations) {
    engine().registerFunction("answer", [](lua_State* L) { lua_pushnumber(L, 42); return 1; });
    engine().setGlobalNumber("kept", 1);
    engine().reset();
    EXPECT_EQ(global("kept"), "nil");
    // answer is nil after the reset, so calling it is a script error.
    EXPECT_FALSE(engine().runString("answer()"));
    EXPECT_TRUE(engine().runString("fresh = 1"));
}

TEST_F(LuaEngineTest, UnprotectedErrorThrowsInsteadOfExiting) {
    // Someone using state() directly without pcall: the process must survive.
    lua_pushliteral(L(), "raw failure");
    // With no pcall around it, lua_error reaches the panic handler. If that returned, Lua would
    // end the process, so the handler has to leave by throwing.
    EXPECT_THROW(lua_error(L()), std::runtime_error);
    EXPECT_TRUE(logs.contains("LuaEngine: unprotected script error: raw failure"));
    EXPECT_TRUE(engine().runString("ok = 1"));
}

} // namespace
