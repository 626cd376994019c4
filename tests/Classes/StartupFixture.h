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

#include "Animation/AnimManager.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Model/FighterManager.h"
#include "Model/MainInterfaceManager.h"
#include "Model/PackageFiles.h"
#include "Model/TuningGlobals.h"
#include "UI/StartupNotice.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "Classes/Model/TestDataLoader.h"

class StartupFixture : public ::testing::Test {
protected:
    static constexpr long long kStartMs = 1700000123456LL;

    std::filesystem::path root, package, writable;
    std::vector<std::string> savedSearchPaths;

    // Start-up writes the tuning globals from whatever parameter file the test's package
    // holds (the largest float where it holds none); later battles in this process need
    // the values they started with.
    static std::vector<float*> tuningGlobals() {
        return {&gDistanceTolerance,   &gDecelerateDistance,       &gMinDecelerateSpeed,    &gStandbyRadius,
                &gFighterSpeedVaryRate, &gRangeSpeedVaryRateTop,   &gRangeSpeedVaryRateBottom, &gAlliesOffsetKeep,
                &gFighterMoveOmega_,   &gFighterMoveOmega,         &gRotationTolerance,     &gFighterPosXLeft,
                &gAttTarSearchFreq,    &gAttTarSearchRegulator,    &gFixTarSearchFreq,      &gFixTarSearchRegulator,
                &gAttackWeight,        &gAttackRangeWeight,        &gAttackIntervalWeight,  &gMaxHpWeight,
                &gHpRemainWeight,      &gDefenceWeight};
    }
    std::vector<float> savedTuning;

    void SetUp() override {
        for (float* g : tuningGlobals()) savedTuning.push_back(*g);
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
        testDataLoader().init();
        const char* key = testDataLoader().getScrambleKey();
        size_t keyLength = std::strlen(key);
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ key[i % keyLength]);
        std::filesystem::path path = package / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The repository's own data files, scrambled as the packaging tool writes them.
    void writeRealPackage() {
        namespace fs = std::filesystem;
        fs::path resources = packagefiles::resources();
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(resources)) {
            if (!e.is_regular_file()) continue;
            std::string relative = fs::relative(e.path(), resources).generic_string();
            bool data = relative.rfind("Units/", 0) == 0 || relative.rfind("Maps/", 0) == 0 ||
                        relative.rfind("Lang/", 0) == 0 ||
                        (relative.find('/') == std::string::npos && e.path().extension() == ".xml");
            if (data) writePackageFile(relative, packagefiles::read(e.path()));
        }
    }

    void TearDown() override {
        // Start-up fills process-wide tables; later tests in this process start empty.
        gMainInterfaceManager.removeEventObserve();
        gMainInterfaceManager.removeAllAchievementGalaxy();
        gMainInterfaceManager.removeAllCollectionGalaxy();
        gMainInterfaceManager.removeAllCaptain();
        gMainInterfaceManager.removeAllSkillTypes();
        gFighterManager.removeAllFighterType();
        gFighterManager.removeAllWeaponType();
        delete gAnimManager;
        gAnimManager = nullptr;
        gData.close();
        StartupNotice::reset();
        eng::Director::instance().end();
        // The first scene's pictures stay cached after it.
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        eng::Clock::setReal();
        eng::SettingsStore::instance().resetForTests();
        auto& files = eng::FileSystem::instance();
        files.setWritableDir("");
        files.setSearchPaths(savedSearchPaths);
        testDataLoader().init();
        std::filesystem::remove_all(root);
        std::vector<float*> tuning = tuningGlobals();
        for (size_t i = 0; i < tuning.size() && i < savedTuning.size(); ++i) *tuning[i] = savedTuning[i];
    }
};
