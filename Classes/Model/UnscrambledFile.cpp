/*
 * Turns the outcome of readPackageData into a bool and a log line that names the cause.
 */
#include "Model/UnscrambledFile.h"

#include <vector>

#include "Utils/PackageData.h"
#include "engine/base/Log.h"

bool readUnscrambledFile(const char* path, std::string& text) {
    if (!path) return false;
    std::vector<char> data;
    PackageRead read = readPackageData(path, data);
    if (read == PackageRead::Unreadable) {
        eng::log("%s cannot be read", path);
        return false;
    }
    if (read == PackageRead::Empty) {
        eng::log("%s is empty", path);
        return false;
    }
    if (read != PackageRead::Ok) {
        eng::log("%s cannot be unscrambled", path);
        return false;
    }
    // Reached only on success, so a failed read leaves the caller's text as it was. Copying by
    // range keeps zero bytes.
    text.assign(data.begin(), data.end());
    return true;
}
