#pragma once
// The game's one script state: standard libraries plus tolua++ bindings. Every run
// is protected: a script error is logged and reported as failure, never thrown.

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <lua.hpp>

namespace eng {

// An argument for callGlobal: a number, a boolean or a string.
class LuaArg {
public:
    template <class T, std::enable_if_t<std::is_arithmetic<T>::value && !std::is_same<T, bool>::value, int> = 0>
    LuaArg(T number) : value_(static_cast<double>(number)) {}
    LuaArg(bool b) : value_(b) {}
    LuaArg(const char* s) : value_(std::string(s ? s : "")) {}
    LuaArg(std::string s) : value_(std::move(s)) {}
    void push(lua_State* L) const;

private:
    std::variant<double, bool, std::string> value_;
};

class LuaEngine {
public:
    static LuaEngine& instance();

    lua_State* state() { return L_; }
    // Closes the state and opens a fresh one; registrations and globals are gone (tests).
    void reset();

    // Makes `fn` a global. A C++ exception escaping it becomes a script error.
    void registerFunction(const std::string& name, lua_CFunction fn);
    void setGlobalNumber(const std::string& name, double value);
    void setGlobalString(const std::string& name, const std::string& value);

    bool runString(const std::string& code, const std::string& chunkName = "script");
    bool runFile(const std::string& path);   // package-relative, through FileSystem

    // Calls a global function with the given arguments, dropping its results.
    template <class... Args>
    bool callGlobal(const std::string& name, const Args&... args) {
        return callGlobalWith(name, std::vector<LuaArg>{LuaArg(args)...});
    }
    bool callGlobalWith(const std::string& name, const std::vector<LuaArg>& args);

private:
    LuaEngine();
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    void open();
    bool load(const std::string& code, const std::string& chunkName, const std::string& what);
    // Runs the function below `nargs` arguments on the stack; logs and pops any error.
    bool call(int nargs, const std::string& what);

    lua_State* L_ = nullptr;
};

} // namespace eng
