/*
 * Lets Lua scripts query and steer the running battle. openGame puts the constants and the
 * functions of kGlobals into a Lua state, and the functions reach the battle through gGame when a
 * script calls them. They may be called without a battle: the queries then push 0 and the commands
 * do nothing. The integer a function returns tells Lua how many results it pushed.
 */
#include "Model/LuaGame.h"

#include <lua.hpp>
#include <tolua++.h>

#include <cmath>
#include <string>

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "Map/GameMap.h"
#include "engine/base/Log.h"
#include "engine/script/LuaStack.h"

namespace {
using battle::kLuaGameSource;

constexpr int kMaxMapEnemies = 10;

// A text field of the table at `index`; empty when missing or not a text.
std::string textField(lua_State* L, int index, const char* name) {
    lua_getfield(L, index, name);
    std::string text;
    // Tests the exact type because lua_isstring would accept numbers too. The text is copied
    // before the pop, since Lua may free its own string afterwards.
    if (lua_type(L, -1) == LUA_TSTRING) text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
}

double numberField(lua_State* L, int index, const char* name, double fallback) {
    lua_getfield(L, index, name);
    // lua_isnumber also accepts a text that reads as a number, so "1.5" gives 1.5. The pop keeps
    // the stack balanced for the next field.
    double value = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : fallback;
    lua_pop(L, 1);
    return value;
}

int pushNumber(lua_State* L, double value) {
    lua_pushnumber(L, value);
    return 1;
}

// vdCreateEnemy(index): the map fighter at that 1-based index.
int lua_createEnemy(lua_State* L) {
    double index = eng::lua::argNumber(L, 1, -1);
    if (index == -1) {
        BATTLE_ASSERT(kLuaGameSource, false, "loss fighter index");
        return 0;
    }
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    if (!map) return 0;
    // A script's index is checked before it reaches the map's list.
    if (!(index >= 1 && index <= map->getFighterCount())) {
        // NaN ends here too: it fails both comparisons, and the negated test turns that into a
        // refusal.
        BATTLE_ASSERT(kLuaGameSource, false, "loss fighter index");
        return 0;
    }
    // The cast drops the fraction, so 2.7 picks fighter 2; from a value in range the result is
    // still at least 1 and at most the count.
    gGame->createEnemy(static_cast<int>(index));
    return 0;
}

int lua_getGameTime(lua_State* L) { return pushNumber(L, gGame ? gGame->getGameTime() : 0); }

int lua_getGameState(lua_State* L) { return pushNumber(L, gGame ? gGame->getState() : 0); }

// vdScheduleSpawn{callback = name, delay = seconds, finCallBack = name}
int lua_scheduleSpawn(lua_State* L) {
    // An argument that is no table schedules nothing and raises no error.
    if (!eng::lua::argIsTable(L, 1)) return 0;
    std::string callback = textField(L, 1, "callback");
    std::string finish = textField(L, 1, "finCallBack");
    float delay = static_cast<float>(numberField(L, 1, "delay", 0));
    if (!gGame) return 0;
    // Missing names arrive as empty strings and a missing delay as 0. The pointers belong to the
    // local strings and end with this call.
    gGame->scheduleSpawn(callback.c_str(), finish.c_str(), delay);
    eng::log("Schedule %s %s after %f", callback.c_str(), finish.c_str(), delay);
    return 0;
}

int lua_unscheduleSpawn(lua_State*) {
    if (gGame) gGame->unscheduleSpawn();
    return 0;
}

int lua_activeFighters(lua_State* L) {
    return pushNumber(L, gGame ? static_cast<double>(gGame->getAllUnits().size()) : 0);
}

int lua_activeAllies(lua_State* L) { return pushNumber(L, 0); }
int lua_activeEnemies(lua_State* L) { return pushNumber(L, 0); }
int lua_maxMapEnemies(lua_State* L) { return pushNumber(L, kMaxMapEnemies); }

struct Global {
    const char* name;
    lua_CFunction fn;
};
// Each name serves both as the label of the guarded function and as the global a script calls.
const Global kGlobals[] = {
    {"vdCreateEnemy", lua_createEnemy},       {"vdGetGameTime", lua_getGameTime},
    {"vdGetGameState", lua_getGameState},     {"vdScheduleSpawn", lua_scheduleSpawn},
    {"vdUnscheduleSpawn", lua_unscheduleSpawn}, {"vdActiveFighters", lua_activeFighters},
    {"vdActiveAllies", lua_activeAllies},     {"vdActiveEnemies", lua_activeEnemies},
    {"vdMaxMapEnemies", lua_maxMapEnemies},
};
} // namespace

void openGame(lua_State* L) {
    if (!L) return;
    tolua_open(L);
    // A null module name selects the global table, so the constants become plain globals.
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_constant(L, "kGsNone_", kGsNone);
    tolua_constant(L, "kGsPlay_", kGsPlay);
    tolua_constant(L, "kGsPaused_", kGsPaused);
    tolua_endmodule(L);
    // Guarded, so a C++ exception from the battle becomes a script error.
    for (const Global& global : kGlobals) {
        // Leaves the guarded function on the stack, from where lua_setglobal takes it.
        eng::lua::pushGuarded(L, global.fn, global.name);
        lua_setglobal(L, global.name);
    }
}
