#pragma once
// Holds the engine's Lua engine for the game and registers the event dispatcher's and
// the battle's Lua globals once at start-up. The game itself loads no script.

class FighterType;
class Fighter;

namespace eng {
class LuaEngine;
}

class ScriptManager {
public:
    // Takes the Lua state of the engine's current script engine and registers the
    // dispatcher's globals and the battle globals. True.
    bool init();
    eng::LuaEngine* getLuaEngine() const;

    void onFighterKilled(Fighter*, Fighter*) {}
    void onFighterUpgraded(FighterType*, int) {}
    void onGetMedal() {}
};

extern ScriptManager* gScriptManager;
