// Skeleton: to be built.
#include "Model/ScriptManager.h"

#include "engine/script/LuaEngine.h"

ScriptManager* gScriptManager = nullptr;

bool ScriptManager::init() { return true; }
eng::LuaEngine* ScriptManager::getLuaEngine() const { return &eng::LuaEngine::instance(); }
