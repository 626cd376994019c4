/*
 * Registers the game's Lua globals on the engine's shared Lua state.
 */
#include "Model/ScriptManager.h"

#include "Event/EventDispatcherLua.h"
#include "Model/LuaGame.h"
#include "engine/script/LuaEngine.h"

ScriptManager* gScriptManager = nullptr;

bool ScriptManager::init() {
    lua_State* L = getLuaEngine()->state();
    // Without a Lua state nothing is registered, yet this does not count as a failure.
    if (!L) return true;
    openEventDispatcher(L);
    openGame(L);
    return true;
}

eng::LuaEngine* ScriptManager::getLuaEngine() const { return &eng::LuaEngine::instance(); }
