/*
 * Runs small Lua chunks that call vdDispatchEvent and checks what reaches a C++ handler on the
 * process-wide dispatcher: the event id, the engine value made from the script value, and the log
 * lines. A Listener registered for a few ids records raw pointers, which describe turns into text
 * for comparison. Those pointers are not retained, so they must be read before the autorelease
 * pool is drained. Refused arguments must raise a Lua error and reach no handler.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Event/EventDispatcher.h"
#include "Event/EventDispatcherLua.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/script/LuaEngine.h"

namespace {

// Describes an engine value the way the tables below write it.
std::string describe(const eng::Object* o) {
    // Arrays are described by recursion, with commas between items only, so an empty array gives
    // "[]". A type not handled here gives "other object", which no expectation uses and which
    // therefore fails the comparison.
    if (!o) return "null";
    if (auto* v = dynamic_cast<const eng::BoolValue*>(o)) return v->value ? "bool true" : "bool false";
    if (auto* v = dynamic_cast<const eng::DoubleValue*>(o)) {
        char text[64];
        std::snprintf(text, sizeof text, "double %g", v->value);
        return text;
    }
    if (auto* v = dynamic_cast<const eng::StringValue*>(o)) return "string " + v->value;
    if (auto* v = dynamic_cast<const eng::Array*>(o)) {
        std::string out = "[";
        for (size_t i = 0; i < v->items.size(); ++i) out += (i ? "," : "") + describe(v->items[i]);
        return out + "]";
    }
    return "other object";
}

// Records what each dispatch brought, while the data is still valid.
class Listener : public eng::Object {
public:
    void onEvent(int id, const void* data) {
        ids.push_back(id);
        raw.push_back(data);
    }
    std::vector<int> ids;
    std::vector<const void*> raw;
};

class VdDispatchEventTest : public ::testing::Test {
protected:
    Listener* listener = nullptr;
    // Covers the ids the chunks can produce, including the edges: 0 for an id that is not a number
    // and the largest int for one that is too big. An id missing here would go unrecorded.
    const std::vector<int> watched = {0, 7, 27, 2147483647};

    void SetUp() override {
        // The reset comes first because the function is then registered on the state that the
        // chunks run in.
        eng::LuaEngine::instance().reset();
        openEventDispatcher(eng::LuaEngine::instance().state());
        listener = new Listener();
        for (int id : watched) gEventDispatcher.registerHandler(id, listener, &Listener::onEvent);
    }
    void TearDown() override {
        // The dispatcher outlives the test, so the listener is taken off it here; otherwise it
        // would stay registered and be called in later tests.
        for (int id : watched) gEventDispatcher.removeHandler(id, listener);
        listener->release();
        eng::AutoreleasePool::instance().drain();
    }
    bool run(const std::string& chunk) { return eng::LuaEngine::instance().runString(chunk, "test"); }
};

struct Case {
    const char* chunk;
    int id;
    const char* value;
    const char* logLine;   // the conversion's own line, or "" for none
};

// The cases pin down how types are chosen. Text that reads as a number is sent as one, a table
// mixing numbers with other text becomes all strings, and an empty table counts as a bool table.
// Nil and functions are sent as null. The id is cut to a whole number, 7.9 to 7, and 1e300 is held
// at the largest int.
TEST_F(VdDispatchEventTest, ConvertsTheScriptValue) {
    const Case cases[] = {
        {"vdDispatchEvent(27)", 27, "null", ""},
        {"vdDispatchEvent(7, 12)", 7, "double 12", "vdDispatchEvent: number<12.000000>"},
        {"vdDispatchEvent(7, '12')", 7, "double 12", "vdDispatchEvent: number<12.000000>"},
        {"vdDispatchEvent(7, 'ab')", 7, "string ab", "vdDispatchEvent: string<ab>"},
        {"vdDispatchEvent(7, true)", 7, "bool true", "vdDispatchEvent: boolean<true>"},
        {"vdDispatchEvent(7, false)", 7, "bool false", "vdDispatchEvent: boolean<false>"},
        {"vdDispatchEvent(7, {})", 7, "[]", "vdDispatchEvent: bool table"},
        {"vdDispatchEvent(7, {'a', 'b'})", 7, "[string a,string b]", "vdDispatchEvent: string table"},
        {"vdDispatchEvent(7, {true, false})", 7, "[bool true,bool false]", "vdDispatchEvent: bool table"},
        {"vdDispatchEvent(7, {1.5, 2})", 7, "[double 1.5,double 2]", "vdDispatchEvent: number table"},
        {"vdDispatchEvent(7, {1, 'a'})", 7, "[string 1,string a]", "vdDispatchEvent: string table"},
        // Numeric text counts as a number inside a table as it does on its own.
        {"vdDispatchEvent(7, {'12', 3})", 7, "[double 12,double 3]", "vdDispatchEvent: number table"},
        {"vdDispatchEvent(7, nil)", 7, "null", ""},
        {"vdDispatchEvent(7, print)", 7, "null", ""},
        {"vdDispatchEvent('x')", 0, "null", ""},
        {"vdDispatchEvent(7.9)", 7, "null", ""},
        {"vdDispatchEvent(1e300)", 2147483647, "null", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        listener->ids.clear();
        listener->raw.clear();
        eng::LogCapture log;
        ASSERT_TRUE(run(c.chunk));
        ASSERT_EQ(std::vector<int>({c.id}), listener->ids);
        EXPECT_EQ(c.value, describe(static_cast<const eng::Object*>(listener->raw[0])));
        // The whole log is compared, so the conversion line must come before the dispatch line and
        // nothing else may be logged.
        std::vector<std::string> expected;
        if (*c.logLine) expected.push_back(c.logLine);
        expected.push_back("DispatchEvent: " + std::to_string(c.id));
        EXPECT_EQ(expected, log.lines());
    }
}

TEST_F(VdDispatchEventTest, ValuesLiveUntilTheEndOfTheFrame) {
    eng::AutoreleasePool::instance().drain();
    long before = eng::Object::liveCount();
    ASSERT_TRUE(run("vdDispatchEvent(7, {'a', 'b'})"));
    // The handler received a void pointer to an eng::Object, so it is cast back to that type first
    // and only then down to Array; a direct cast could give a wrong address.
    auto* array = static_cast<const eng::Array*>(static_cast<const eng::Object*>(listener->raw.at(0)));
    EXPECT_TRUE(eng::AutoreleasePool::instance().contains(array));
    EXPECT_EQ(before + 3, eng::Object::liveCount());   // the array and its two strings
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(before, eng::Object::liveCount());
}

TEST_F(VdDispatchEventTest, UserdataPassesItsRawPointer) {
    lua_State* L = eng::LuaEngine::instance().state();
    // A light userdata is just an address, so the handler must get &marker itself and not an
    // engine object wrapped around it.
    int marker = 0;
    lua_pushlightuserdata(L, &marker);
    lua_setglobal(L, "marker");

    eng::LogCapture log;
    ASSERT_TRUE(run("vdDispatchEvent(7, marker)"));
    ASSERT_EQ(1u, listener->raw.size());
    EXPECT_EQ(&marker, listener->raw[0]);
    EXPECT_TRUE(log.contains("vdDispatchEvent: userdata"));

    // Inside a table neither the light userdata nor the full one, io.stdout, is carried over: the
    // event is still sent, but with an empty array.
    ASSERT_TRUE(run("vdDispatchEvent(7, {marker, io.stdout})"));
    ASSERT_EQ(2u, listener->raw.size());
    EXPECT_EQ("[]", describe(static_cast<const eng::Object*>(listener->raw[1])));
    EXPECT_TRUE(log.contains("vdDispatchEvent: userdata table"));
}

TEST_F(VdDispatchEventTest, BadArgumentsRaiseScriptErrorsAndDispatchNothing) {
    const struct {
        const char* chunk;
        const char* error;
    } cases[] = {
        {"vdDispatchEvent()", "Invalid Event Type"},
        {"vdDispatchEvent(-1, 5)", "Invalid Event Type"},
        {"vdDispatchEvent(7, {1, true})", "Invalid Lua Table"},
        {"vdDispatchEvent(7, {'a', {}})", "Invalid Lua Table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        eng::LogCapture log;
        EXPECT_FALSE(run(c.chunk));
        EXPECT_TRUE(log.containsSubstring(c.error));
        // rfind with position 0 matches only at the start of a line, so this checks that no
        // dispatch was logged. The ids are not cleared between cases, so the list stays empty
        // throughout.
        for (const std::string& line : log.lines()) EXPECT_NE(0u, line.rfind("DispatchEvent: ", 0)) << line;
        EXPECT_TRUE(listener->ids.empty());
    }
    // The error is an ordinary script error: a script can catch it and go on.
    EXPECT_TRUE(run("local ok, err = pcall(vdDispatchEvent)\n"
                    "assert(not ok and string.find(err, 'Invalid Event Type'))\n"
                    "vdDispatchEvent(27)"));
    EXPECT_EQ(std::vector<int>({27}), listener->ids);
}

} // namespace
