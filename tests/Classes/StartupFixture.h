#pragma once
// A clean process state for launching the game: an empty package folder and an empty
// writable folder of this test's own, a 720x1280 view, no running scene, silent audio
// and a manual clock. Everything is put back afterwards.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Model/DataLoader.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

class StartupFixture : public ::testing::Test {
protected:
    static constexpr long long kStartMs = 1700000123456LL;

    std::filesystem::path root, package, writable;
    std::vector<std::string> savedSearchPaths;

    void SetUp() override {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() /
               ("startup-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        package = root / "package";
        writable = root / "writable";
        fs::create_directories(package);
        fs::create_directories(writable);
        auto& files = eng::FileSystem::instance();
        savedSearchPaths = files.searchPaths();
        files.setSearchPaths({package.string()});
        files.setWritableDir(writable.string());
        eng::SettingsStore::instance().resetForTests();
        eng::AudioEngine::instance().useSilentBackend();
        eng::Clock::setManual(kStartMs);
        eng::Director::instance().end();
        eng::Director::instance().attachView(eng::Size(720, 1280));
    }

    // A package file as the packaging tool writes it: scrambled with the key start-up builds.
    void writePackageFile(const std::string& relativePath, std::string text) {
        gDataLoader.init();
        const char* key = gDataLoader.getScrambleKey();
        size_t keyLength = std::strlen(key);
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ key[i % keyLength]);
        std::filesystem::path path = package / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The smallest package start-up reads without a failed step: a language file and
    // a parameter file naming every tuning value.
    void writeMinimalPackage() {
        writePackageFile("Lang/lang.en", "font_name=DejaVu Sans\n");
        std::string xml = "<values><float>";
        for (const char* name : {"distanceTolerance", "decelerateDistance", "minDecelerateSpeed", "standbyRadius",
                                 "fighterSpeedVaryRate", "rangeSpeedVaryRateTop", "rangeSpeedVaryRateBottom",
                                 "alliesOffsetKeep", "rotationTolerance", "fighterPosXLeft", "attTargetSearchFreq",
                                 "attTargetSearchRegulator", "fixTarSearchFreq", "fixTarSearchRegulator",
                                 "attackWeight", "attackRangeWeight", "attackIntervalWeight", "maxHpWeight",
                                 "hpRemainWeight", "defenceWeight"})
            xml += std::string("<F id=\"") + name + "\" value=\"1\"/>";
        writePackageFile("param.xml", xml + "</float></values>");
    }

    void TearDown() override {
        eng::Director::instance().end();
        eng::AutoreleasePool::instance().drain();
        eng::Clock::setReal();
        eng::SettingsStore::instance().resetForTests();
        auto& files = eng::FileSystem::instance();
        files.setWritableDir("");
        files.setSearchPaths(savedSearchPaths);
        gDataLoader.init();
        std::filesystem::remove_all(root);
    }
};
