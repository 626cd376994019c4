#pragma once
// The script side of the event bus: the global vdDispatchEvent(eventId, value), which
// turns the script value into an engine object and raises the event.

#include <lua.hpp>

// Registers vdDispatchEvent in the state; the script manager calls it once at start-up.
void openEventDispatcher(lua_State* L);

// vdDispatchEvent(eventId, value). Booleans, numbers (numeric text too) and strings
// become autoreleased Bool/Double/StringValue objects, an array table becomes an Array
// of them; these reach the handlers as an eng::Object*. A userdata passes its raw
// pointer, anything else passes no data. Raises "Invalid Event Type" without an id
// and "Invalid Lua Table" for a table of mixed kinds.
int lua_dispatchEvent(lua_State* L);
