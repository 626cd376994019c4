#include "Event/EventDispatcherLua.h"

#include <climits>
#include <cmath>
#include <string>

#include "Event/EventDispatcher.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/script/LuaStack.h"

namespace {

// Truncates toward zero; a double outside the int range has no int value in C++,
// so it is clamped first.
int toEventId(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

enum TableKind { kBoolTable, kNumberTable, kStringTable, kUserdataTable, kMixedTable };

// The first kind that every entry 1..n fits; an empty table is a bool table.
TableKind classifyTable(lua_State* L, int index, int n) {
    bool allBool = true, allNumber = true, allText = true, allUserdata = true;
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, index, i);
        int type = lua_type(L, -1);
        allBool = allBool && type == LUA_TBOOLEAN;
        allNumber = allNumber && lua_isnumber(L, -1);
        allText = allText && lua_isstring(L, -1);
        allUserdata = allUserdata && (type == LUA_TUSERDATA || type == LUA_TLIGHTUSERDATA);
        lua_pop(L, 1);
    }
    if (allBool) return kBoolTable;
    if (allNumber) return kNumberTable;
    if (allText) return kStringTable;
    if (allUserdata) return kUserdataTable;
    return kMixedTable;
}

eng::Array* tableValue(lua_State* L, int index) {
    int n = eng::lua::tableLength(L, index);
    TableKind kind = classifyTable(L, index, n);
    if (kind == kMixedTable) eng::lua::raiseError(L, "Invalid Lua Table");

    eng::Array* array = eng::Array::create(static_cast<size_t>(n));
    switch (kind) {
    case kBoolTable: eng::log("vdDispatchEvent: bool table"); break;
    case kNumberTable: eng::log("vdDispatchEvent: number table"); break;
    case kStringTable: eng::log("vdDispatchEvent: string table"); break;
    case kUserdataTable:
        // Raw userdata pointers are not engine objects the array could retain.
        eng::log("vdDispatchEvent: userdata table");
        return array;
    case kMixedTable: break;
    }
    for (int i = 1; i <= n; ++i) {
        lua_rawgeti(L, index, i);
        if (kind == kBoolTable) {
            array->items.push(eng::BoolValue::create(lua_toboolean(L, -1) != 0));
        } else if (kind == kNumberTable) {
            array->items.push(eng::DoubleValue::create(lua_tonumber(L, -1)));
        } else {
            // Converts the copy on the stack, not the table's entry.
            size_t length = 0;
            const char* text = lua_tolstring(L, -1, &length);
            array->items.push(eng::StringValue::create(std::string(text, length)));
        }
        lua_pop(L, 1);
    }
    return array;
}

} // namespace

void openEventDispatcher(lua_State* L) {
    // Guarded, so a C++ exception from a handler becomes a script error.
    eng::lua::pushGuarded(L, lua_dispatchEvent, "vdDispatchEvent");
    lua_setglobal(L, "vdDispatchEvent");
}

int lua_dispatchEvent(lua_State* L) {
    // Missing reads as -1; present but not a number reads as 0.
    double rawId = lua_gettop(L) < 1 ? -1.0 : static_cast<double>(lua_tonumber(L, 1));
    int eventId = toEventId(rawId);
    if (eventId == -1) eng::lua::raiseError(L, "Invalid Event Type");

    // Engine values are passed as eng::Object*, so handlers can cast back and test the type.
    const void* data = nullptr;
    int type = lua_type(L, 2);
    if (type == LUA_TBOOLEAN) {
        bool value = lua_toboolean(L, 2) != 0;
        data = static_cast<eng::Object*>(eng::BoolValue::create(value));
        eng::log("vdDispatchEvent: boolean<%s>", value ? "true" : "false");
    } else if (lua_isnumber(L, 2)) {
        double value = lua_tonumber(L, 2);
        data = static_cast<eng::Object*>(eng::DoubleValue::create(value));
        eng::log("vdDispatchEvent: number<%f>", value);
    } else if (type == LUA_TSTRING) {
        size_t length = 0;
        const char* text = lua_tolstring(L, 2, &length);
        eng::StringValue* value = eng::StringValue::create(std::string(text, length));
        data = static_cast<eng::Object*>(value);
        eng::log("vdDispatchEvent: string<%s>", value->c_str());
    } else if (type == LUA_TTABLE) {
        data = static_cast<eng::Object*>(tableValue(L, 2));
    } else if (type == LUA_TUSERDATA || type == LUA_TLIGHTUSERDATA) {
        data = lua_touserdata(L, 2);
        eng::log("vdDispatchEvent: userdata");
    }
    gEventDispatcher.dispatchEvent(eventId, data);
    return 0;
}
