#include "Model/UnscrambledFile.h"

#include <optional>
#include <vector>

#include "Utils/XorEn.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

bool readUnscrambledFile(const char* path, std::string& text) {
    if (!path) return false;
    std::optional<std::vector<unsigned char>> bytes = eng::FileSystem::instance().readFile(path);
    if (!bytes) {
        eng::log("%s cannot be read", path);
        return false;
    }
    text.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (text.empty()) {
        eng::log("%s is empty", path);
        return false;
    }
    if (!xorEn(&text[0], static_cast<unsigned>(text.size()))) {
        eng::log("%s cannot be unscrambled", path);
        return false;
    }
    return true;
}
