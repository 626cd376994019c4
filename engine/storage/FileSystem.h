#pragma once
// Where files come from and where they may be written: package search paths
// for read-only game data, and one writable directory for saves and settings.
// Safe to use from any thread.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileSystem {
public:
    static FileSystem& instance();

    // Package folders, searched in order. A path is stored with a trailing '/'.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);     // appended unless already present
    std::vector<std::string> searchPaths() const;
    // Changes whenever the search paths do, so a cache of resolved paths knows when it is stale.
    unsigned searchPathsVersion() const;

    // First existing match of a relative path in the search paths (the current
    // directory when none are set); an absolute path is returned as-is when it
    // exists. "" when nothing matches.
    std::string fullPath(const std::string& path) const;
    bool exists(const std::string& path) const { return !fullPath(path).empty(); }

    // Whole file, binary. A missing or unreadable file logs and gives nullopt.
    std::optional<std::vector<unsigned char>> readFile(const std::string& path) const;
    std::optional<std::string> readText(const std::string& path) const;

    // Always ends with '/'; the directory is created on first use.
    std::string writableDir();
    void setWritableDir(const std::string& dir);       // "" returns to the default
    // $XDG_DATA_HOME/voidmantle/, else ~/.local/share/voidmantle/.
    static std::string defaultWritableDir();

    // Writes a temp file beside `path`, syncs it, then renames it over `path`,
    // so a crash leaves either the old file or the new one, never half of one.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size);

    // Renames a file (or folder) in one step. Unless `replace`, it never replaces one:
    // false when anything exists at `to` already. False (logged) when the rename fails.
    static bool renameFile(const std::string& from, const std::string& to, bool replace);
    // Whether anything exists at the path as given (no search paths; a dangling link counts).
    static bool pathExists(const std::string& path);
    // Removes a file; true when nothing is left at the path, also when nothing was there.
    static bool removeFile(const std::string& path);

private:
    FileSystem() = default;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    unsigned searchPathsVersion_ = 0;
    std::string writableDir_;      // as set, with '/'; empty means the default
    std::string failedDir_;        // last writable dir we could not create, logged once
};

} // namespace eng
