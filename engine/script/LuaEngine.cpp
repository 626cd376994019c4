/*
 * Owns one Lua state and runs script code and global functions in it under lua_pcall. Source text
 * passes through load, which leaves a compiled chunk on the Lua stack, and then through call,
 * which consumes it; callGlobalWith pushes a function and its arguments itself and ends in the
 * same call. Errors are logged, popped and returned as false, so the stack is back at its old
 * height afterwards. C functions become globals wrapped by the guard from LuaStack.
 */
#include "engine/script/LuaEngine.h"

#include <optional>
#include <stdexcept>

#include <tolua++.h>

#include "engine/base/Log.h"
#include "engine/script/LuaStack.h"
#include "engine/storage/FileSystem.h"

namespace eng {

namespace {

std::string errorText(lua_State* L, int status) {
    if (status != LUA_ERRRUN && status != LUA_ERRSYNTAX && status != LUA_ERRMEM && status != LUA_ERRERR)
        return "unknown C++ exception";   // something other than a Lua error crossed pcall
    // lua_tostring gives null for an error object that is neither string nor number, so error({})
    // is reported as "(error object is a table value)".
    if (const char* s = lua_tostring(L, -1)) return s;
    return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

// An error outside any pcall would otherwise exit the process; throwing lets the
// C++ caller that used state() directly handle it.
int panic(lua_State* L) {
    // Lua hands a panic function no status, so LUA_ERRRUN is passed to get past the status check
    // and read the message on top of the stack.
    std::string message = errorText(L, LUA_ERRRUN);
    log("LuaEngine: unprotected script error: %s", message.c_str());
    throw std::runtime_error(message);
}

} // namespace

void LuaArg::push(lua_State* L) const {
    if (const double* n = std::get_if<double>(&value_)) lua_pushnumber(L, *n);
    else if (const bool* b = std::get_if<bool>(&value_)) lua_pushboolean(L, *b);
    else {
        const std::string& s = std::get<std::string>(value_);
        // The explicit length keeps zero bytes inside the string, where a plain C string would end
        // at the first one.
        lua_pushlstring(L, s.data(), s.size());
    }
}

LuaEngine& LuaEngine::instance() {
    static LuaEngine engine;
    return engine;
}

LuaEngine::LuaEngine() { open(); }

LuaEngine::~LuaEngine() {
    if (L_) lua_close(L_);
}

void LuaEngine::open() {
    L_ = luaL_newstate();
    // Set before the libraries are opened, since those calls run outside any pcall and can raise
    // errors too.
    lua_atpanic(L_, panic);
    luaL_openlibs(L_);
    tolua_open(L_);
}

void LuaEngine::reset() {
    // Pointers taken from state() earlier dangle from here on, as do references into the old
    // registry.
    if (L_) lua_close(L_);
    open();
}

void LuaEngine::registerFunction(const std::string& name, lua_CFunction fn) {
    lua::pushGuarded(L_, fn, name);
    lua_setglobal(L_, name.c_str());
}

void LuaEngine::setGlobalNumber(const std::string& name, double value) {
    lua_pushnumber(L_, value);
    lua_setglobal(L_, name.c_str());
}

void LuaEngine::setGlobalString(const std::string& name, const std::string& value) {
    lua_pushlstring(L_, value.data(), value.size());
    lua_setglobal(L_, name.c_str());
}

bool LuaEngine::load(const std::string& code, const std::string& chunkName, const std::string& what) {
    // Pushes one value either way: the compiled chunk, which stays for call, or an error message,
    // which is popped below.
    int status = luaL_loadbuffer(L_, code.data(), code.size(), chunkName.c_str());
    if (status == 0) return true;
    log("LuaEngine: cannot compile %s: %s", what.c_str(), errorText(L_, status).c_str());
    lua_pop(L_, 1);
    return false;
}

bool LuaEngine::call(int nargs, const std::string& what) {
    // lua_pcall removes the function and its arguments whether it succeeds or fails; asking for 0
    // results leaves nothing to pop on success.
    int status = lua_pcall(L_, nargs, 0, 0);
    if (status == 0) return true;
    log("LuaEngine: error in %s: %s", what.c_str(), errorText(L_, status).c_str());
    lua_pop(L_, 1);
    return false;
}

bool LuaEngine::runString(const std::string& code, const std::string& chunkName) {
    // The && matters: after a failed load there is no chunk on the stack, and call would take
    // whatever lies there as the function.
    return load(code, chunkName, chunkName) && call(0, chunkName);
}

bool LuaEngine::runFile(const std::string& path) {
    std::string full = FileSystem::instance().fullPath(path);
    if (full.empty()) {
        log("LuaEngine: script not found: %s", path.c_str());
        return false;
    }
    std::optional<std::string> code = FileSystem::instance().readText(full);
    if (!code) return false;   // readText has logged why
    // "@path" makes error messages name the file the way the package names it.
    return load(*code, "@" + path, path) && call(0, path);
}

bool LuaEngine::callGlobalWith(const std::string& name, const std::vector<LuaArg>& args) {
    lua_getglobal(L_, name.c_str());
    if (!lua_isfunction(L_, -1)) {
        log("LuaEngine: %s is not a function", name.c_str());
        lua_pop(L_, 1);
        return false;
    }
    // Makes room before pushing, because Lua does not grow the stack on a push; on failure the
    // function already pushed has to come off again.
    if (!lua_checkstack(L_, static_cast<int>(args.size()))) {
        log("LuaEngine: too many arguments for %s", name.c_str());
        lua_pop(L_, 1);
        return false;
    }
    for (const LuaArg& a : args) a.push(L_);
    return call(static_cast<int>(args.size()), name);
}

} // namespace eng
