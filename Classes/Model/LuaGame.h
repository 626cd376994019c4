#pragma once
// The battle's Lua globals and constants: create an enemy from the map's fighter list,
// read the battle time and state, schedule a named script function after a delay.

struct lua_State;

// The constants kGsNone_, kGsPlay_, kGsPaused_ and the nine functions vdCreateEnemy,
// vdGetGameTime, vdGetGameState, vdScheduleSpawn, vdUnscheduleSpawn, vdActiveFighters,
// vdActiveAllies, vdActiveEnemies, vdMaxMapEnemies, in that order.
void openGame(lua_State* L);
