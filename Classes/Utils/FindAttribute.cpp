/*
 * Steps through the list two entries at a time and compares only the names, so a value equal to
 * `name` never matches.
 */
#include "Utils/FindAttribute.h"

#include <cstring>

const char* findAttribute(const char* name, const char** attributes) {
    if (!name || !attributes) return nullptr;
    for (const char** pair = attributes; pair[0]; pair += 2) {
        if (std::strcmp(pair[0], name) == 0) return pair[1];
    }
    return nullptr;
}
