/*
 * Exercises C++ functions that Lua scripts call through LuaEngine: how they read arguments, hand
 * back results and fail. A test registers plain functions on the shared engine, runs script text
 * with runString, and then looks at Lua globals, g_probe or the captured log. Several of the
 * functions keep a counting local alive, so g_destroyed shows whether a failure unwound the C++
 * stack. The engine and these file-level variables outlive a single test, so they are reset before
 * use.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"

namespace {

using eng::LuaEngine;
namespace lua = eng::lua;

// Tests expect exactly 1, so this has to be zeroed before every run that counts, as SetUp and the
// failure loop do.
int g_destroyed = 0;

// Stands for any C++ local that must be cleaned up when a script error leaves the function.
struct CountsDestruction {
    ~CountsDestruction() { ++g_destroyed; }
};

// Called with 'Vega' it raises "fleet Vega not found". The message string is alive as well as the
// local, and no return follows, so the code depends on raiseError not coming back.
int raisesThroughHelper(lua_State* L) {
    CountsDestruction local;
    std::string message = "fleet " + lua::argString(L, 1, "?") + " not found";
    lua::raiseError(L, message);
}

int throwsStdException(lua_State*) {
    CountsDestruction local;
    throw std::runtime_error("hangar is full");
}

int throwsNonStdException(lua_State*) {
    CountsDestruction local;
    throw 42;
}

int failsLuaArgumentCheck(lua_State* L) {
    CountsDestruction local;
    // 'Vega' does not convert to a number, so Lua itself raises the error here. The test then
    // requires that this path, too, destroys the local above.
    luaL_checknumber(L, 1);
    return 0;
}

struct Probe {
    int count;
    double number;
    std::string text;
    bool isTable;
    int length;
};
Probe g_probe;

// Returns no results to the script; the readings go to g_probe instead. Index 1 is read without an
// explicit fallback, and the table of cases expects -1 when no number can be read.
int probeArgs(lua_State* L) {
    g_probe = Probe{lua::argCount(L), lua::argNumber(L, 1), lua::argString(L, 2, "none"),
                    lua::argIsTable(L, 3), lua::tableLength(L, 3)};
    return 0;
}

int sumAndCount(lua_State* L) {
    const int count = lua::argCount(L);
    double sum = 0;
    // The explicit fallback of 0 lets an argument that is not a number leave the sum unchanged.
    for (int i = 1; i <= count; ++i) sum += lua::argNumber(L, i, 0);
    lua_pushnumber(L, sum);
    lua_pushinteger(L, count);
    // The number of pushed values to return. Push order decides the assignment: in "s, n = ..." s
    // gets the sum and n the count.
    return 2;
}

class LuaStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        LuaEngine::instance().reset();
        g_destroyed = 0;
    }
    LuaEngine& engine() { return LuaEngine::instance(); }
    lua_State* L() { return engine().state(); }
    // Turns a Lua global into text so that tests can compare strings. The value is copied before
    // the pop, and the pop leaves the stack as it was, which the lua_gettop checks depend on.
    std::string global(const char* name) {
        lua_getglobal(L(), name);
        std::string s = lua_isnil(L(), -1)       ? "nil"
                        : lua_isboolean(L(), -1) ? (lua_toboolean(L(), -1) ? "true" : "false")
                                                 : lua::argString(L(), -1, "?");
        lua_pop(L(), 1);
        return s;
    }
    eng::LogCapture logs;
};

TEST_F(LuaStackTest, RegisteredFunctionReturnsValuesToScript) {
    engine().registerFunction("sumAndCount", sumAndCount);
    ASSERT_TRUE(engine().runString("s, n = sumAndCount(2, 3.5, '4')"));
    EXPECT_EQ(global("s"), "9.5");
    EXPECT_EQ(global("n"), "3");
    EXPECT_EQ(lua_gettop(L()), 0);
}

struct ProbeCase {
    const char* call;
    Probe expected;
};

TEST_F(LuaStackTest, ArgumentReadersHandleEachKindAndMissingArguments) {
    // A nil that is passed still counts as an argument, numeric strings are read as numbers even
    // with spaces or in hex (' 0x10 ' gives 16), and the length of anything but a table is 0.
    const ProbeCase cases[] = {
        {"probe(5, 'a', {1, 2, 3})", {3, 5, "a", true, 3}},
        {"probe('7.5')", {1, 7.5, "none", false, 0}},
        {"probe(' 0x10 ')", {1, 16, "none", false, 0}},
        {"probe()", {0, -1, "none", false, 0}},
        {"probe('abc', 12)", {2, -1, "12", false, 0}},
        {"probe(nil, {}, 'x')", {3, -1, "none", false, 0}},
        {"probe(true, nil, {})", {3, -1, "none", true, 0}},
    };
    engine().registerFunction("probe", probeArgs);
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.call);
        // Clears the last case's readings. Every case expects a nonzero number, so a probe that
        // never ran cannot pass.
        g_probe = Probe{};
        ASSERT_TRUE(engine().runString(c.call));
        EXPECT_EQ(g_probe.count, c.expected.count);
        EXPECT_DOUBLE_EQ(g_probe.number, c.expected.number);
        EXPECT_EQ(g_probe.text, c.expected.text);
        EXPECT_EQ(g_probe.isTable, c.expected.isTable);
        EXPECT_EQ(g_probe.length, c.expected.length);
    }
}

struct FailureCase {
    const char* name;
    lua_CFunction fn;
    const char* expectedMessage;   // what the log line must contain
};

// The four cases run on one Lua state without a reset between them, so damage left by one failure
// would show up in the next.
TEST_F(LuaStackTest, FailingFunctionIsReportedUnwoundAndTheStateStaysUsable) {
    const FailureCase cases[] = {
        {"raisesThroughHelper", raisesThroughHelper, "fleet Vega not found"},
        {"throwsStdException", throwsStdException, "throwsStdException: hangar is full"},
        {"throwsNonStdException", throwsNonStdException, "throwsNonStdException: unknown C++ exception"},
        {"failsLuaArgumentCheck", failsLuaArgumentCheck, "bad argument #1"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine().registerFunction(c.name, c.fn);
        g_destroyed = 0;
        logs.clear();
        EXPECT_FALSE(engine().runString(std::string(c.name) + "('Vega')", "mission"));
        EXPECT_EQ(g_destroyed, 1);
        ASSERT_EQ(logs.lines().size(), 1u);
        // rfind with position 0 can match only at the start, so this is a "starts with" check;
        // "mission" is the chunk name given to runString.
        EXPECT_EQ(logs.lines()[0].rfind("LuaEngine: error in mission: ", 0), 0u) << logs.lines()[0];
        EXPECT_NE(logs.lines()[0].find(c.expectedMessage), std::string::npos) << logs.lines()[0];
        EXPECT_EQ(lua_gettop(L()), 0);

        ASSERT_TRUE(engine().runString("after = 'still running'"));
        EXPECT_EQ(global("after"), "still running");
    }
}

// The C++ exception reaches the script as an ordinary Lua error. Since pcall handles it, runString
// succeeds and nothing is logged.
TEST_F(LuaStackTest, ScriptCanCatchAThrownExceptionWithPcall) {
    engine().registerFunction("throwsStdException", throwsStdException);
    ASSERT_TRUE(engine().runString("ok, msg = pcall(throwsStdException)"));
    EXPECT_EQ(global("ok"), "false");
    EXPECT_EQ(global("msg"), "throwsStdException: hangar is full");
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(LuaStackTest, ScriptErrorsPassThroughNestedGuardedCalls) {
    // error() raised by a script called back from a guarded function must stay a Lua
    // error all the way out, not be turned into "unknown C++ exception".
    engine().registerFunction("callBack", [](lua_State* L) -> int {
        CountsDestruction local;
        // lua_call consumes the function it calls, so a copy of the argument is pushed. The call
        // is unprotected, so the script's error has to cross this C++ frame and still destroy the
        // local.
        lua_pushvalue(L, 1);
        lua_call(L, 0, 0);
        return 0;
    });
    EXPECT_FALSE(engine().runString("callBack(function() error('from the script') end)"));
    EXPECT_TRUE(logs.containsSubstring("from the script")) << logs.lines().at(0);
    EXPECT_FALSE(logs.containsSubstring("unknown C++ exception"));
    EXPECT_EQ(g_destroyed, 1);
}

} // namespace
