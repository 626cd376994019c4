#pragma once
// A throw-away game installation for data-layer tests: a package folder on the engine's
// search path whose files are scrambled with a test key, a writable folder, and the
// settings store opened there; on request the repository's Resources/ is searched after
// the package, for the pictures and sounds it does not hold. Everything it changed is put
// back when it goes.

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Model/PackageFiles.h"
#include "Model/DataLoader.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "Classes/Model/TestDataLoader.h"

class ScrambledPackage {
public:
    static constexpr const char* kTestKey = "Pkg&Test=K3y";
    enum Behind { kNothingBehind, kResourcesBehind };   // what is searched after the package

    explicit ScrambledPackage(const std::string& name, Behind behind = kNothingBehind) {
        static std::atomic<int> serial{0};
        root = std::filesystem::temp_directory_path() /
               (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(packageDir());
        std::filesystem::create_directories(writableDir());
        eng::FileSystem& files = eng::FileSystem::instance();
        savedSearchPaths = files.searchPaths();
        std::vector<std::string> paths{packageDir().string()};
        if (behind == kResourcesBehind) paths.push_back(packagefiles::resources().string());
        files.setSearchPaths(paths);
        files.setWritableDir(writableDir().string());
        eng::SettingsStore::instance().openAt(writableDir().string());
        savedKey = testDataLoader().getScrambleKey();
        testDataLoader().setScrambleKey(kTestKey);
    }
    ~ScrambledPackage() {
        testDataLoader().setScrambleKey(savedKey.c_str());
        eng::SettingsStore::instance().resetForTests();
        eng::FileSystem& files = eng::FileSystem::instance();
        files.setWritableDir("");
        files.setSearchPaths(savedSearchPaths);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ScrambledPackage(const ScrambledPackage&) = delete;
    ScrambledPackage& operator=(const ScrambledPackage&) = delete;

    std::filesystem::path packageDir() const { return root / "package"; }
    std::filesystem::path writableDir() const { return root / "writable"; }

    // The way the packaging tool writes a data file: every byte xor the repeating key.
    void writeScrambled(const std::string& relativePath, std::string text) const {
        size_t keyLength = std::strlen(kTestKey);
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kTestKey[i % keyLength]);
        writePlain(relativePath, text);
    }
    // The repository's own file, scrambled into the package.
    void copyScrambled(const std::string& relativePath) const {
        writeScrambled(relativePath, packagefiles::resource(relativePath));
    }
    void writePlain(const std::string& relativePath, const std::string& bytes) const {
        std::filesystem::path path = packageDir() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::filesystem::path root;

private:
    std::vector<std::string> savedSearchPaths;
    std::string savedKey;
};
