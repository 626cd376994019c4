/*
 * Surrounds each test with global state that belongs to it alone and puts the surroundings back
 * afterwards. SetUp builds in layers: first the battle, then folder, key and save data, then the
 * galaxies, and last the judge. TearDown takes the battle down first and deletes the folder last.
 * In between, a test uses the helpers to change the running battle or to fill the global
 * registries, which TearDown empties again, so objects obtained from a helper are good for one
 * test only.
 */
#pragma once
// A headless battle (BattleTest) with a save of its own: a fresh save database and
// settings store in a temporary folder, the settings of a player past every tutorial,
// galaxies 1 to 3 of five stages and the black hole 100, a judge, and helpers for
// captains with skills. Everything is taken out of the globals again at the end.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/TestDataLoader.h"
#include "BattleFixture.h"
#include "Game/GameDirector.h"
#include "Game/GameJudge.h"
#include "GameObject/Captain.h"
#include "GameObject/SkillType.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

namespace rulestest {

using battletest::BattleTest;

// Used both as the loader's scramble key and for the files of scrambledPackage; the two must stay
// the same or the loader could not read the package.
constexpr const char* kSaveKey = "Rules#Key-07";
constexpr int kHole = 100;
constexpr int kHoleCost = 3;

class RulesTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Process id and counter together keep folders apart, between tests of one run as well as
        // between test programs running side by side.
        static std::atomic<int> serial{0};
        root = std::filesystem::temp_directory_path() /
               ("rules-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        // Process ids come round again, so a folder left by an aborted run may already have this
        // name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        eng::FileSystem::instance().setWritableDir(root.string());
        eng::SettingsStore::instance().openAt(root.string());
        savedKey = testDataLoader().getScrambleKey();
        // Folder, settings store and key are in place before the save data is initialised below;
        // the old key has been copied for TearDown.
        testDataLoader().setScrambleKey(kSaveKey);
        ASSERT_TRUE(gData.init());
        ASSERT_TRUE(gData.checkAndFixDefaults());
        for (const char* key : {kSettingTutorial1, kSettingTutorial3, kSettingUnlockGuard}) gCommonSave.setInt(key, 1);
        gCommonSave.setInt(kSettingMusic, 0);
        eng::AudioEngine::instance().useSilentBackend();

        // The former manager is only set aside, not deleted, and comes back in TearDown.
        savedGalaxies = gGalaxyManager;
        gGalaxyManager = new GalaxyManager();
        for (int g = 1; g <= 3; ++g) {
            auto galaxy = std::make_unique<GalaxyData>(g, "g" + std::to_string(g));
            galaxy->stages = 5;
            gGalaxyManager->addGalaxy(std::move(galaxy));
        }
        auto hole = std::make_unique<GalaxyData>(kHole, "hole");
        hole->endless = EndlessConfig{};
        hole->endless->cost = kHoleCost;
        // Optional until the line above fills it, so the configuration must exist before cost and
        // drops are written.
        hole->endless->drops = {{100, 0}, {200, 0}};
        gGalaxyManager->addGalaxy(std::move(hole));
        gGalaxyManager->countGalaxy();
        // World and map each hold the galaxy, one as a pointer and the other as a number, and both
        // have to name the same one. endless() changes them together too.
        GameTestAccess::setGalaxy(*world, gGalaxyManager->findGalaxyData(1));
        mapPtr->galaxy = 1;

        gGameJudge = new GameJudge();
    }

    void TearDown() override {
        // The battle goes first because its world was given plain pointers to a galaxy and perhaps
        // a captain, which the lines below remove.
        BattleTest::TearDown();
        delete gGameJudge;
        gGameJudge = nullptr;
        gGameDirector = GameDirector();
        gMainInterfaceManager.removeGameObserver();
        gMainInterfaceManager.removeAllAchievementGalaxy();
        gMainInterfaceManager.removeAllCaptain();
        gMainInterfaceManager.removeAllSkillTypes();
        gMainInterfaceManager.captainOnDutyId = 1;
        gFighterManager.removeAllFighterType();
        gFighterManager.removeAllWeaponType();
        delete gGalaxyManager;
        gGalaxyManager = savedGalaxies;
        // The database lies in the temporary folder, so it is closed before the folder is deleted.
        gData.close();
        testDataLoader().setScrambleKey(savedKey.c_str());
        eng::SettingsStore::instance().resetForTests();
        eng::FileSystem::instance().setWritableDir("");
        // With an error code a failed removal is ignored instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The repository's data files (all of them when `only` is empty) scrambled with the
    // save's key into a package folder searched before Resources/, which still serves
    // the images.
    void scrambledPackage(const std::vector<std::string>& only = {}) {
        namespace fs = std::filesystem;
        fs::path package = root / "package";
        fs::path resources = packagefiles::resources();
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(resources)) {
            if (!e.is_regular_file()) continue;
            std::string relative = fs::relative(e.path(), resources).generic_string();
            // Data means anything under Units/ or Maps/ and the XML files directly in the resource
            // folder; an XML file in another subfolder is passed over.
            bool data = relative.rfind("Units/", 0) == 0 || relative.rfind("Maps/", 0) == 0 ||
                        (relative.find('/') == std::string::npos && e.path().extension() == ".xml");
            if (!data) continue;
            // Entries of `only` must be relative paths with forward slashes, just as they are
            // built above; a name that matches nothing is silently ignored.
            if (!only.empty() && std::find(only.begin(), only.end(), relative) == only.end()) continue;
            std::string text = packagefiles::read(e.path());
            size_t keyLength = std::strlen(kSaveKey);
            // The key repeats along the text, and applying the same XOR again gives back the
            // original bytes.
            for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kSaveKey[i % keyLength]);
            fs::path out = package / relative;
            fs::create_directories(out.parent_path());
            std::ofstream(out, std::ios::binary) << text;
        }
        std::vector<std::string> paths = eng::FileSystem::instance().searchPaths();
        paths.insert(paths.begin(), package.string());
        eng::FileSystem::instance().setSearchPaths(paths);
    }

    // Makes the map (and the world's galaxy) endless.
    void endless() {
        mapPtr->type = GameMap::kTypeEndless;
        mapPtr->galaxy = kHole;
        mapPtr->stage = 0;
        GameTestAccess::setGalaxy(*world, gGalaxyManager->findGalaxyData(kHole));
    }

    // A skill type of the registry with one level.
    SkillType* skillType(int id, int kind, int target, bool continuous, const SkillLevel& values) {
        SkillType* type = SkillType::createSkillType(kind);
        type->setCode(id);
        type->setTarget(target);
        type->setContinuous(continuous);
        type->setHighestLevel(1);
        // The registry keeps a pointer, so the caller's values are copied into a level of their
        // own, and a temporary may be passed.
        auto* level = new SkillLevel();
        *level = values;
        type->addLevel(1, level);
        gMainInterfaceManager.addSkillType(type);
        return type;
    }

    // The battle's captain (id 1) with the given skill codes in its slots, each at level 1.
    Captain* captain(std::vector<int> skillCodes, int energy) {
        auto* c = new Captain();
        c->setId(1);
        c->setName("Nova");
        auto* level = new CaptainLevel();
        level->level = 1;
        c->addCaptainLevel(level);
        for (size_t i = 0; i < skillCodes.size(); ++i) {
            c->addCaptainSkillType(static_cast<int>(i), skillCodes[i], 0);
            // Slots are added counting from 0 but fetched counting from 1: the first code goes
            // into slot 0 and comes back as skill 1.
            c->getSkill(static_cast<int>(i) + 1)->setLevel(1);
        }
        gMainInterfaceManager.addCaptain(c);
        c->setSkillEnergy(energy);
        // Registry and world get the same object, so changes through the returned pointer reach
        // the running battle.
        GameTestAccess::setCaptain(*world, c);
        return c;
    }

    std::filesystem::path root;
    // A copy of the text, not a pointer, so it outlasts the change of key in the loader.
    std::string savedKey;
    GalaxyManager* savedGalaxies = nullptr;
};

} // namespace rulestest
