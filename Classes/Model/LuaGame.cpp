// Skeleton: to be built.
#include "Model/LuaGame.h"

void openGame(lua_State*) {}
