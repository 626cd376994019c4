#pragma once
// Helpers for C++ functions that scripts call: reading arguments, and raising
// script errors without long-jumping over C++ destructors.

#include <string>

#include <lua.hpp>

namespace eng {
namespace lua {

int argCount(lua_State* L);
// A number, or a string that reads as one; `fallback` for anything else or a missing argument.
double argNumber(lua_State* L, int index, double fallback = -1);
// A string (numbers are turned into their text); `fallback` otherwise.
std::string argString(lua_State* L, int index, const std::string& fallback = "");
bool argIsTable(lua_State* L, int index);
int tableLength(lua_State* L, int index);   // the # length; 0 when not a table

// Raises a script error carrying `message`. The message is on the Lua stack before the
// raise, so nothing of the caller's has to outlive it; with the C++ Lua build the raise
// unwinds, running the destructors of every frame it leaves.
[[noreturn]] void raiseError(lua_State* L, const std::string& message);

// Pushes `fn` wrapped so that a C++ exception escaping it becomes a script error
// ("name: what") once fn's own frames are unwound, instead of crossing into Lua.
void pushGuarded(lua_State* L, lua_CFunction fn, const std::string& name);

} // namespace lua
} // namespace eng
