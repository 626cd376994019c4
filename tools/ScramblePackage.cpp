// Build-time tool: scrambles the game's data files from a plain source folder into the
// package folder, with the game's own key and scrambling code, so the game reads them
// back exactly as it reads a shipped package. Images, sounds and the other assets are
// not touched here; the plain copy of the folder brings them.
//
//   scramble_package <plain folder> <package folder>
//
// This file holds the one list of what a data file is (dataFilePatterns below).

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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

    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string relative = fs::relative(it->path(), source).generic_string();
        if (isDataFile(relative)) files.push_back(relative);
    }
    if (ec) {
        std::fprintf(stderr, "scramble_package: cannot list %s: %s\n", source.c_str(), ec.message().c_str());
        return 1;
    }

    for (const std::string& relative : files) {
        std::string bytes;
        if (!readAll(source / relative, bytes)) {
            std::fprintf(stderr, "scramble_package: cannot read %s\n", relative.c_str());
            return 1;
        }
        if (!bytes.empty() && !xorEn(&bytes[0], static_cast<unsigned>(bytes.size()))) {
            std::fprintf(stderr, "scramble_package: cannot scramble %s\n", relative.c_str());
            return 1;
        }
        if (!writeAll(package / relative, bytes)) {
            std::fprintf(stderr, "scramble_package: cannot write %s\n", (package / relative).c_str());
            return 1;
        }
    }
    std::printf("scramble_package: %u data files scrambled into %s\n", static_cast<unsigned>(files.size()),
                package.c_str());
    return 0;
}
