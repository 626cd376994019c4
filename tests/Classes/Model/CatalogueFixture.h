#pragma once
// A scrambled fixture package with a fresh save database beside it, for the catalogue
// loaders (captains, skills, achievements, collections). The progress registry is
// emptied again at the end, so no test sees another's records.

#include <gtest/gtest.h>

#include <string>

#include "Model/Data.h"
#include "Model/MainInterfaceManager.h"
#include "ScrambledPackage.h"
#include "engine/base/Log.h"

namespace cataloguetest {

class CatalogueTest : public ::testing::Test {
protected:
    ScrambledPackage package{"catalogue"};
    MainInterfaceManager& registry = gMainInterfaceManager;

    void SetUp() override {
        eng::LogCapture quiet;
        ASSERT_TRUE(gData.init());
        ASSERT_TRUE(gData.checkAndFixDefaults());
    }
    void TearDown() override {
        registry.removeAllAchievementGalaxy();
        registry.removeAllCollectionGalaxy();
        registry.removeAllCaptain();
        registry.removeAllSkillTypes();
        registry.captainOnDutyId = 1;
        gData.close();
    }
};

} // namespace cataloguetest
