#pragma once
// Failed preconditions of the map code: the two assertion lines, with the source named
// the way the game's logs have always named it (for example "jni/../../Classes/Map/MapLoader"),
// so a log reader can match them whatever folder the build ran in. Execution goes on.

#include "engine/base/Log.h"

#define MAP_ASSERT(source, cond, msg)                                          \
    do {                                                                       \
        if (!(cond)) ::eng::assertFailed((msg), (source), __func__, __LINE__); \
    } while (0)
