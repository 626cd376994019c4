#pragma once
// File-system queries and changes outside the engine's file access. They are not
// available on this platform: the queries answer false and the changes do nothing and
// give 0 (each change logs that it did nothing). Start-up relies on isFilePath
// answering false, so the parameters always come from the package.

#include <string>

class FileUtil {
public:
    static bool isFilePath(const std::string& path);
    static bool isDirectoryPath(const std::string& path);

    static int removeFileAt(const std::string& path);
    static int removeDirectoryAt(const std::string& path);
    // The two flags are accepted for the callers' sake and ignored.
    static int mkdirIfNotExists(const std::string& path, bool createParents, bool quiet);
    static int mkEmptyFileAt(const std::string& path);
};
