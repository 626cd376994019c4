/*
 * Finds files through an ordered list of search folders, reads them whole, and writes them by way
 * of a temporary file. Reads pass from readText to readFile to fullPath, while writing, renaming
 * and removing take paths as given. mutex_ guards the search list, its version and the writable
 * folder; fullPath works on a copy, so the disk is searched without the lock. Failed reads and
 * writes are logged and returned as nullopt or false.
 */
#include "engine/storage/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Folders end in a slash so that joining is plain concatenation. An empty name stays empty, as a
// slash alone would mean the root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The error_code form reports a failed lookup as false instead of throwing.
bool existsOnDisk(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

} // namespace

FileSystem& FileSystem::instance() {
    // Leaked on purpose: worker threads may still resolve paths during exit.
    static FileSystem* fsys = new FileSystem();
    return *fsys;
}

void FileSystem::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Raised at each call, even for an identical list; addSearchPath raises it only when it adds a
    // folder.
    ++searchPathsVersion_;
    searchPaths_.clear();
    for (const auto& p : paths) {
        std::string dir = withSlash(p);
        if (dir.empty()) continue;
        // Compared with the slash in place, so "data" and "data/" count as one; the first keeps
        // its position, which sets its priority.
        if (std::find(searchPaths_.begin(), searchPaths_.end(), dir) == searchPaths_.end())
            searchPaths_.push_back(dir);
    }
}

void FileSystem::addSearchPath(const std::string& path) {
    std::string dir = withSlash(path);
    if (dir.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(searchPaths_.begin(), searchPaths_.end(), dir) == searchPaths_.end()) {
        searchPaths_.push_back(dir);
        ++searchPathsVersion_;
    }
}

unsigned FileSystem::searchPathsVersion() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPathsVersion_;
}

std::vector<std::string> FileSystem::searchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

std::string FileSystem::fullPath(const std::string& path) const {
    if (path.empty()) return "";
    if (isAbsolute(path)) return existsOnDisk(path) ? path : "";
    // searchPaths takes mutex_ itself, so fullPath must not be called with it held: std::mutex is
    // not recursive.
    std::vector<std::string> dirs = searchPaths();
    if (dirs.empty()) return existsOnDisk(path) ? path : "";
    // The first hit wins: with "a/" before "b/", a file present in both comes from "a/".
    for (const auto& dir : dirs) {
        std::string candidate = dir + path;
        if (existsOnDisk(candidate)) return candidate;
    }
    return "";
}

std::optional<std::vector<unsigned char>> FileSystem::readFile(const std::string& path) const {
    std::string full = fullPath(path);
    if (full.empty()) {
        log("FileSystem: file not found: %s", path.c_str());
        return std::nullopt;
    }
    std::error_code ec;
    // Opening a directory can succeed on POSIX systems, so it is ruled out before the stream is
    // made.
    if (fs::is_directory(full, ec)) {
        log("FileSystem: cannot read %s: is a directory", full.c_str());
        return std::nullopt;
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        log("FileSystem: cannot open %s: %s", full.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // yields an empty vector, not nullopt.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log("FileSystem: read error on %s", full.c_str());
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> FileSystem::readText(const std::string& path) const {
    auto data = readFile(path);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

std::string FileSystem::defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative XDG values are invalid by the base-directory rules and are ignored.
    if (xdg && isAbsolute(xdg)) return withSlash(xdg) + "voidmantle/";
    const char* home = std::getenv("HOME");
    // With HOME set to /home/u the folder lies under /home/u/.local/share/; the temporary
    // directory is the last resort.
    if (home && *home) return withSlash(home) + ".local/share/voidmantle/";
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    return withSlash(ec ? std::string("/tmp") : tmp.string()) + "voidmantle/";
}

std::string FileSystem::writableDir() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string dir = writableDir_.empty() ? defaultWritableDir() : writableDir_;
    // Checked on every call: the folder may have been removed since (a user wiping saves).
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec && dir != failedDir_) {
            log("FileSystem: cannot create writable dir %s: %s", dir.c_str(), ec.message().c_str());
            failedDir_ = dir;   // once per folder; the writes that follow report their own failures
        }
    }
    // Returned even when the folder could not be created.
    return dir;
}

void FileSystem::setWritableDir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    writableDir_ = withSlash(dir);
    // Lets a failure be logged again, even for a folder that failed before. An empty dir brings
    // back the default.
    failedDir_.clear();
}

bool FileSystem::writeFileAtomically(const std::string& path, const void* data, size_t size) {
    // A unique temp name, so two writers of one file never share a half-written temp.
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates calls. The temp file sits
    // beside its target, because rename cannot cross file systems.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileSystem: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    // write may take only part: if 4096 of 10000 bytes go out, p moves on and 5904 remain. A size
    // of zero skips the loop and leaves an empty file.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal came before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Logged before the cleanup calls, which may change errno.
            log("FileSystem: cannot write %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the real file.
    bool synced = ::fsync(fd) == 0;
    // Saved because close may overwrite it.
    int syncErr = errno;
    // close runs in either case, and its error counts too, but an earlier fsync error is the one
    // reported.
    if (::close(fd) != 0 && synced) { synced = false; syncErr = errno; }
    if (!synced) {
        errno = syncErr;
        log("FileSystem: cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Replaces the target in one step, so a reader sees the old file or the new one; on failure
    // the old one stays.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        log("FileSystem: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool FileSystem::renameFile(const std::string& from, const std::string& to, bool replace) {
    // A check before the rename: the writable directory has one writer, this process.
    if (!replace && pathExists(to)) {
        log("FileSystem: %s is not renamed to %s: that name is taken", from.c_str(), to.c_str());
        return false;
    }
    // On POSIX this replaces an existing file silently, hence the check above.
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        log("FileSystem: cannot rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileSystem::pathExists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symlink counts as a taken name.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool FileSystem::removeFile(const std::string& path) {
    // A file that is already gone counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    log("FileSystem: cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

} // namespace eng
