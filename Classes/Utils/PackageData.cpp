/*
 * Reads the file whole, copies it into the caller's buffer and unscrambles it there. On
 * NotUnscrambled the buffer still holds the raw bytes, so go by the result.
 */
#include "Utils/PackageData.h"

#include <optional>

#include "Utils/XorEn.h"
#include "engine/storage/FileSystem.h"

PackageRead readPackageData(const char* path, std::vector<char>& data) {
    data.clear();
    std::optional<std::vector<unsigned char>> bytes = eng::FileSystem::instance().readFile(path);
    if (!bytes) return PackageRead::Unreadable;
    if (bytes->empty()) return PackageRead::Empty;
    data.assign(bytes->begin(), bytes->end());
    if (!xorEn(data.data(), static_cast<unsigned>(data.size()))) return PackageRead::NotUnscrambled;
    return PackageRead::Ok;
}
