/*
 * Gives each test its own AnimManager, fed with XML text and looking files up under the package's
 * resources, and compares the number of live engine objects before and after the test. SetUp takes
 * the baseline after clearing leftovers, and TearDown counts again once the catalogue, the caches
 * and the pool have let go. A subclass that overrides either must call it and drop its own objects
 * before TearDown counts.
 */
#pragma once
// The animation catalogue over the repository's Resources/ (real sheets and images), with
// the engine's caches emptied afterwards and a check that nothing made in the test stays
// alive.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/PackageFiles.h"
#include "Animation/AnimConfig.h"
#include "Animation/AnimManager.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "engine/render/Texture.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileSystem.h"

class AnimationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers of an earlier test must die before the baseline is read; if they died later,
        // the final count would fall below it.
        eng::Director::instance().end();
        eng::AutoreleasePool::instance().drain();
        savedPaths = eng::FileSystem::instance().searchPaths();
        eng::FileSystem::instance().setSearchPaths({packagefiles::resources().string()});
        baseline = eng::Object::liveCount();
        catalogue = std::make_unique<AnimManager>();
    }

    void TearDown() override {
        catalogue.reset();
        // Caches go before the drain, so objects they had handed to the pool are gone when the
        // count is read.
        eng::AnimationCache::instance().removeAll();
        eng::SpriteFrameCache::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        eng::FileSystem::instance().setSearchPaths(savedPaths);
        EXPECT_EQ(eng::Object::liveCount(), baseline) << "objects left alive";
    }

    // Entries inside the root; the parser's result.
    int load(const std::string& entries) {
        std::string text = "<?xml version=\"1.0\"?><animations>" + entries + "</animations>";
        return catalogue->parseFromXml(text.data(), text.size(), nullptr);
    }
    int loadShipped() {
        std::string text = packagefiles::resource("animations.xml");
        return catalogue->parseFromXml(text.data(), text.size(), nullptr);
    }

    std::unique_ptr<AnimManager> catalogue;
    std::vector<std::string> savedPaths;
    long baseline = 0;
};
