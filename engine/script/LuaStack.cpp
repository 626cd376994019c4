/*
 * Lets scripts call C++ functions and turns the exceptions those throw into script errors.
 * pushGuarded makes a closure of callGuarded that carries the function pointer and a name; when a
 * script calls it, callGuarded runs the function, passes Lua's own exceptions on and raises a
 * message for others. Lua's exception type is learned by a probe the first time it is needed, then
 * kept.
 */
#include "engine/script/LuaStack.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace eng {
namespace lua {

namespace {

int probeErrorType(lua_State* L) {
    auto* out = static_cast<const std::type_info**>(lua_touserdata(L, 1));
    try {
        lua_pushliteral(L, "probe");
        lua_error(L);
    } catch (...) {
        *out = abi::__cxa_current_exception_type();
        // Rethrown so that the protected call around the probe can finish Lua's own error
        // handling; the type is already stored.
        throw;
    }
    return 0;
}

// What Lua itself throws for an error, found once by raising one: it must pass
// through the guard untouched, or pcall and error() would stop working.
const std::type_info* luaErrorType() {
    static const std::type_info* type = [] {
        const std::type_info* found = nullptr;
        if (lua_State* L = luaL_newstate()) {
            // The probe runs in a throwaway state, so its error leaves no trace in a state that
            // scripts use.
            lua_cpcall(L, probeErrorType, &found);
            lua_close(L);
        }
        return found;
    }();
    return type;
}

bool currentExceptionIsLuaError() {
    const std::type_info* lua = luaErrorType();
    const std::type_info* current = abi::__cxa_current_exception_type();
    // Compares the type_info objects by value, not by address. If the probe found no type, the
    // result is false for any exception.
    return lua && current && *lua == *current;
}

void pushFailure(lua_State* L, const char* what) {
    lua_pushfstring(L, "%s: %s", lua_tostring(L, lua_upvalueindex(2)), what);
}

int callGuarded(lua_State* L) {
    lua_CFunction fn;
    std::memcpy(&fn, lua_touserdata(L, lua_upvalueindex(1)), sizeof fn);
    try {
        return fn(L);
    } catch (const std::exception& e) {
        // Lua copies the text here, while the exception that owns what() is still alive.
        pushFailure(L, e.what());
    } catch (...) {
        if (currentExceptionIsLuaError()) throw;
        pushFailure(L, "unknown C++ exception");
    }
    // The exception and fn's frames are gone; only the message on the stack remains.
    return lua_error(L);
}

} // namespace

int argCount(lua_State* L) { return lua_gettop(L); }

double argNumber(lua_State* L, int index, double fallback) {
    return lua_isnumber(L, index) ? lua_tonumber(L, index) : fallback;
}

std::string argString(lua_State* L, int index, const std::string& fallback) {
    if (!lua_isstring(L, index)) return fallback;
    size_t len = 0;
    // For a number, this changes the value on the stack itself into a string, not just the
    // returned copy.
    const char* s = lua_tolstring(L, index, &len);
    return std::string(s, len);
}

bool argIsTable(lua_State* L, int index) { return lua_istable(L, index); }

int tableLength(lua_State* L, int index) {
    return lua_istable(L, index) ? static_cast<int>(lua_objlen(L, index)) : 0;
}

void raiseError(lua_State* L, const std::string& message) {
    // Level 1 is the caller of the running C function, so the message starts with a script
    // position such as "a.lua:12: ", or with nothing when no line is known.
    luaL_where(L, 1);
    lua_pushlstring(L, message.data(), message.size());
    lua_concat(L, 2);
    lua_error(L);
    std::abort();   // lua_error never returns
}

void pushGuarded(lua_State* L, lua_CFunction fn, const std::string& name) {
    void* slot = lua_newuserdata(L, sizeof fn);
    std::memcpy(slot, &fn, sizeof fn);
    lua_pushlstring(L, name.data(), name.size());
    // The push order fixes the upvalue numbers: 1 is the function pointer's bytes, 2 the name, as
    // callGuarded and pushFailure read them.
    lua_pushcclosure(L, callGuarded, 2);
}

} // namespace lua
} // namespace eng
