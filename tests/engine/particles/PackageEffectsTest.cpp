// The game's own particle files under Resources/effects/: every one loads, finds its texture,
// and the ones the code names exist with the lifetime their use needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleFile.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/storage/FileSystem.h"

namespace {

namespace fs = std::filesystem;

// tests/engine/particles/ -> the repository root.
fs::path repositoryRoot() { return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path(); }

class PackageEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The search paths belong to a process-wide singleton, so they are kept here and put back
        // in TearDown; otherwise later tests in the same binary would look for their files in the
        // real Resources folder.
        saved_ = eng::FileSystem::instance().searchPaths();
        eng::FileSystem::instance().setSearchPaths({(repositoryRoot() / "Resources").string()});
    }
    void TearDown() override {
        // Cached textures go first, then the pool gives up the systems and textures the test
        // created, so the next test starts without them.
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        eng::FileSystem::instance().setSearchPaths(saved_);
    }
    std::vector<std::string> saved_;
};

// Package paths ("effects/x.plist") of every particle file in the folder.
std::vector<std::string> packagedEffects() {
    std::vector<std::string> out;
    fs::path dir = repositoryRoot() / "Resources" / "effects";
    // Iterating a folder that is not there would throw; an empty list lets the caller report it as
    // an ordinary failed assertion.
    if (!fs::is_directory(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".plist")
            out.push_back("effects/" + e.path().filename().string());
    // Directory order is unspecified, so sorting keeps the order of checks and failure messages
    // the same on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(PackageEffectsTest, EveryFileLoadsWithARealTexture) {
    std::vector<std::string> files = packagedEffects();
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // A new capture for each file, so the lines of one file are not counted against the next.
        eng::LogCapture log;
        std::optional<eng::ParticleConfig> config = eng::loadParticleFile(path);
        ASSERT_TRUE(config.has_value()) << (log.lines().empty() ? "" : log.lines()[0]);
        ASSERT_FALSE(config->texture.empty());
        eng::ParticleSystem* system = eng::ParticleSystem::create(path);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->texture(), nullptr);
        // A non-null texture is not enough: a placeholder also has a texture object, so this is
        // the check that the image was really found.
        EXPECT_FALSE(system->texture()->isPlaceholder()) << config->texture;
        // The message after << is evaluated only when the check fails, so lines()[0] is not read
        // from an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
}

// Bursts end so that auto-remove takes them away; glows stay as long as their icon.
TEST_F(PackageEffectsTest, NamedEffectsExistWithTheirLifetime) {
    struct Case {
        const char* path;
        bool finite;
    };
    const Case cases[] = {
        {"effects/engrey_effect.plist", false},       {"effects/gem_effect.plist", false},
        {"effects/diamond_effect.plist", false},      {"effects/skill_max_effect.plist", false},
        {"effects/ore_effect.plist", false},          {"effects/portal_effect.plist", false},
        {"effects/icon_plain_effect.plist", false},   {"effects/space_station_effect.plist", false},
        {"effects/logo_effect_2.plist", false},       {"effects/logo_effect_3.plist", false},
        {"effects/get_ore_effect.plist", true},       {"effects/pa_firework.plist", true},
        {"effects/skill_pa_fireball.plist", true},    {"effects/skill_pa_bomb.plist", true},
        {"effects/pa_captainupdatelight.plist", true}, {"effects/upgrade_captain_effect.plist", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<eng::ParticleConfig> config = eng::loadParticleFile(c.path);
        ASSERT_TRUE(config.has_value());
        if (c.finite) {
            // The last particle can be born when emission ends and lives at most life + lifeVar,
            // so the sum bounds the whole effect. With duration 1, life 2 and lifeVar 0.5 it is
            // over by 3.5 s.
            EXPECT_GT(config->duration, 0);
            // Everything emitted dies within a few seconds of the end of emission.
            EXPECT_LT(config->duration + config->life + config->lifeVar, 5);
        } else {
            EXPECT_EQ(config->duration, eng::ParticleConfig::kForever);
        }
        EXPECT_GT(config->rate, 0);
    }
}

// A new effect named in the game's code without a file here shows up as a failure.
TEST_F(PackageEffectsTest, EveryEffectTheCodeNamesIsPackaged) {
    std::set<std::string> named;
    // Matches a whole quoted literal; group 1 is the path without its quotes. A name put together
    // at run time from pieces is not matched.
    const std::regex literal("\"(effects/[A-Za-z0-9_./-]+\\.plist)\"");
    for (const auto& e : fs::recursive_directory_iterator(repositoryRoot() / "Classes")) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The default-constructed iterator marks the end of the matches. The matches point into
        // text, so text has to stay alive and unchanged during the loop.
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
            named.insert((*it)[1].str());
    }
    std::vector<std::string> files = packagedEffects();
    // The packaged list covers the top level of the folder, so a literal with a subfolder, such as
    // effects/a/b.plist, would match the pattern and fail here.
    for (const std::string& name : named)
        EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
}

} // namespace
