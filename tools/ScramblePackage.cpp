// Build-time tool: makes the package folder from the plain source folder. Data files are
// scrambled with the game's own key and scrambling code, so the game reads them back
// exactly as it reads a shipped package; every other file (images, sounds, fonts) is
// copied as it is. A build with nothing to do should cost nothing, so only what changed
// is redone: a copy whose size and time match its source is left alone, a scrambled file
// is rewritten only when its bytes would differ (a new key changes them all), and what is
// no longer in the source is removed. The source's own README.md is not part of the package.
//
//   scramble_package <plain folder> <package folder>
//
// This file holds the one list of what a data file is (dataFilePatterns below).

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "Model/DataLoader.h"
#include "Utils/XorEn.h"

namespace fs = std::filesystem;

namespace {

// Package paths (relative, '/'-separated) of data files: a folder prefix ("Units/"
// holds every file below it) or a top-level extension ("*.xml": weapons, parameters,
// animations). Fighters, giants, captains, skills, achievements, collections and the
// two plain lists live in Units/, galaxies and maps in Maps/, the languages in Lang/.
struct DataFilePattern {
    const char* folder;      // prefix, or null
    const char* extension;   // top-level files with this ending, or null
};
const DataFilePattern dataFilePatterns[] = {
    {"Units/", nullptr},
    {"Maps/", nullptr},
    {"Lang/", nullptr},
    {nullptr, ".xml"},
};

bool endsWith(const std::string& text, const char* end) {
    size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool isDataFile(const std::string& path) {
    for (const DataFilePattern& p : dataFilePatterns) {
        if (p.folder && path.compare(0, std::strlen(p.folder), p.folder) == 0) return true;
        if (p.extension && path.find('/') == std::string::npos && endsWith(path, p.extension)) return true;
    }
    return false;
}

bool readAll(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeAll(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

bool sameFileBytes(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size() || ec) return false;
    std::string present;
    return readAll(path, present) && present == bytes;
}

// A copy is current when it has its source's size and time (the copy is given the
// source's time), as a build tool's quick check goes.
bool copyIsCurrent(const fs::path& source, const fs::path& copy) {
    std::error_code ec;
    if (!fs::is_regular_file(copy, ec)) return false;
    auto size = fs::file_size(copy, ec);
    if (ec || size != fs::file_size(source, ec) || ec) return false;
    auto time = fs::last_write_time(copy, ec);
    return !ec && time == fs::last_write_time(source, ec) && !ec;
}

bool copyWithTime(const fs::path& source, const fs::path& copy) {
    std::error_code ec;
    fs::create_directories(copy.parent_path(), ec);
    if (ec) return false;
    if (fs::exists(copy, ec) && !fs::is_regular_file(copy, ec)) fs::remove_all(copy, ec);
    // A copy cut short keeps a time other than its source's, so the next run redoes it.
    if (!fs::copy_file(source, copy, fs::copy_options::overwrite_existing, ec) || ec) return false;
    fs::last_write_time(copy, fs::last_write_time(source, ec), ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <plain folder> <package folder>\n", argv[0]);
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path package = argv[2];
    if (!fs::is_directory(source)) {
        std::fprintf(stderr, "scramble_package: %s is not a folder\n", source.c_str());
        return 1;
    }
    gDataLoader = new DataLoader();
    if (!gDataLoader->init()) {
        std::fprintf(stderr, "scramble_package: the game's data key could not be built\n");
        return 1;
    }

    std::error_code ec;
    fs::create_directories(package, ec);
    if (ec) {
        std::fprintf(stderr, "scramble_package: cannot make %s: %s\n", package.c_str(), ec.message().c_str());
        return 1;
    }
    std::set<std::string> files;
    std::set<std::string> folders;
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        std::string relative = it->path().lexically_relative(source).generic_string();
        if (it->is_directory(ec)) folders.insert(relative);
        else if (it->is_regular_file(ec) && relative != "README.md") files.insert(relative);
    }
    if (ec) {
        std::fprintf(stderr, "scramble_package: cannot list %s: %s\n", source.c_str(), ec.message().c_str());
        return 1;
    }

    unsigned scrambled = 0, copied = 0, current = 0, removed = 0;
    for (const std::string& relative : files) {
        const fs::path from = source / relative, to = package / relative;
        if (!isDataFile(relative)) {
            if (copyIsCurrent(from, to)) {
                ++current;
            } else if (copyWithTime(from, to)) {
                ++copied;
            } else {
                std::fprintf(stderr, "scramble_package: cannot copy %s to %s\n", relative.c_str(), to.c_str());
                return 1;
            }
            continue;
        }
        std::string bytes;
        if (!readAll(from, bytes)) {
            std::fprintf(stderr, "scramble_package: cannot read %s\n", relative.c_str());
            return 1;
        }
        if (!bytes.empty() && !xorEn(&bytes[0], static_cast<unsigned>(bytes.size()))) {
            std::fprintf(stderr, "scramble_package: cannot scramble %s\n", relative.c_str());
            return 1;
        }
        if (sameFileBytes(to, bytes)) {
            ++current;
            continue;
        }
        if (fs::exists(to, ec) && !fs::is_regular_file(to, ec)) fs::remove_all(to, ec);
        if (!writeAll(to, bytes)) {
            std::fprintf(stderr, "scramble_package: cannot write %s\n", to.c_str());
            return 1;
        }
        ++scrambled;
    }

    // What the source no longer has: files first, then the folders left over, deepest first.
    std::vector<fs::path> strayFiles, strayFolders;
    for (fs::recursive_directory_iterator it(package, ec), end; !ec && it != end; it.increment(ec)) {
        std::string relative = it->path().lexically_relative(package).generic_string();
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            if (!folders.count(relative)) strayFolders.push_back(it->path());
        } else if (!files.count(relative)) {
            strayFiles.push_back(it->path());
        }
    }
    if (ec) {
        std::fprintf(stderr, "scramble_package: cannot list %s: %s\n", package.c_str(), ec.message().c_str());
        return 1;
    }
    for (const fs::path& p : strayFiles)
        if (fs::remove(p, ec)) ++removed;
    for (auto it = strayFolders.rbegin(); it != strayFolders.rend(); ++it)
        if (fs::is_empty(*it, ec)) fs::remove(*it, ec);

    std::printf("scramble_package: %s: %u data files scrambled, %u files copied, %u removed, %u up to date\n",
                package.c_str(), scrambled, copied, removed, current);
    return 0;
}
