/*
 * Expands the function list into one SDL lookup per entry and stops at the first that fails,
 * leaving the earlier pointers set and the later ones as they were.
 */
#include "engine/render/GlFunctions.h"

#include <SDL2/SDL_video.h>

namespace eng {

bool GlFunctions::load(std::string* missing) {
#define ENG_GL_LOAD(name, type)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));             \
    if (!name) {                                                                  \
        if (missing) *missing = "gl" #name;                                       \
        return false;                                                             \
    }
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
    return true;
}

} // namespace eng
