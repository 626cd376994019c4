#pragma once
// Failed preconditions of the battle code: the two assertion lines, with the source named
// the way the game's logs have always named it ("jni/../../Classes/Game/Game"), so a log
// reader can match them whatever folder the build ran in. Execution goes on: every caller
// returns early after a failed check instead of using what was missing.

#include "engine/base/Log.h"

namespace battle {
inline constexpr const char* kGameSource = "jni/../../Classes/Game/Game";
inline constexpr const char* kFighterSlotSource = "jni/../../Classes/Game/FighterSlot";
inline constexpr const char* kDirectorSource = "jni/../../Classes/Game/GameDirector";
inline constexpr const char* kLuaGameSource = "jni/../../Classes/Model/LuaGame";

// The message line only when there is a message; the source line always.
inline void assertFailed(const char* message, const char* source, const char* function, int line) {
    if (message && *message) eng::log("Assert failed: %s", message);
    eng::log("%s function:%s line:%d", source, function, line);
}
} // namespace battle

// `source` is one of the names above (or another "jni/../../Classes/..." text).
#define BATTLE_ASSERT(source, cond, msg)                                          \
    do {                                                                          \
        if (!(cond)) ::battle::assertFailed((msg), (source), __func__, __LINE__); \
    } while (0)
