/*
 * Answers both queries with false without looking at the path, and sends each change through one
 * helper that logs the operation and its path and gives 0.
 */
#include "Utils/FileUtil.h"

#include "engine/base/Log.h"

namespace {

int notAvailable(const char* operation, const std::string& path) {
    eng::log("FileUtil: %s is not available on this platform; '%s' left as it is", operation, path.c_str());
    return 0;
}

} // namespace

// False here says nothing about the path itself: a file that exists gets the same answer.
bool FileUtil::isFilePath(const std::string&) { return false; }
bool FileUtil::isDirectoryPath(const std::string&) { return false; }

int FileUtil::removeFileAt(const std::string& path) { return notAvailable("removeFileAt", path); }
int FileUtil::removeDirectoryAt(const std::string& path) { return notAvailable("removeDirectoryAt", path); }
int FileUtil::mkdirIfNotExists(const std::string& path, bool, bool) { return notAvailable("mkdirIfNotExists", path); }
int FileUtil::mkEmptyFileAt(const std::string& path) { return notAvailable("mkEmptyFileAt", path); }
