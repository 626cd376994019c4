/*
 * Checks how the registry stores and finds its records: achievement pages, collection pages,
 * captains and skill types. The first tests build records by hand and look them up by index, id or
 * name, including refused duplicates and lookups outside the range. The later ones write small
 * scrambled files into a temporary package and let the registry load them, covering success,
 * reloading and missing files. Most failures show up twice, as a return value and as a log line,
 * and both are checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameObject/CollectionGalaxy.h"
#include "GameObject/CollectionType.h"
#include "RegistryFixture.h"
#include "engine/base/Log.h"

namespace {

using registrytest::RegistryTest;

// Builds a page whose sets are numbered from 1 and named after it, such as g1_set1 and g1_set2, so
// a lookup result shows which page and set it came from. The caller passes the new page on to the
// registry, which takes ownership.
CollectionGalaxy* collectionPage(const char* name, const std::vector<std::vector<int>>& sets) {
    auto* page = new CollectionGalaxy();
    page->setName(name);
    int id = 0;
    for (const auto& articles : sets) {
        auto* set = new CollectionType();
        set->setId(++id);
        set->setName(std::string(name) + "_set" + std::to_string(id));
        // Points into the caller's list, which in these tests is a temporary that ends with the
        // calling statement, while articles are looked up later.
        set->setCollectionVector(&articles);
        page->addCollectionType(set);
    }
    return page;
}

// Indexes start at 1. An unknown index or name yields a null pointer, and both kinds of lookup
// must return the very same object.
TEST_F(RegistryTest, AchievementPagesByIndexAndName) {
    EXPECT_EQ(2, registry.getAchievementGalaxyCount());
    ASSERT_NE(nullptr, registry.findAchievementGalaxy(2));
    EXPECT_EQ("g2", registry.findAchievementGalaxy(2)->getName());
    EXPECT_EQ(registry.findAchievementGalaxy(1), registry.findAchievementGalaxy("g1"));
    EXPECT_EQ(nullptr, registry.findAchievementGalaxy(3));
    EXPECT_EQ(nullptr, registry.findAchievementGalaxy("g9"));
    EXPECT_EQ(19, registry.getTotalAchievementOfGalaxy(1));

    // Opened only now, so the assertion line found below must come from asking for the total of
    // page 5, which answers 0 besides logging.
    eng::LogCapture log;
    EXPECT_EQ(0, registry.getTotalAchievementOfGalaxy(5));
    EXPECT_TRUE(log.containsSubstring("Assert failed: "));

    registry.findAchievementGalaxy(2)->setLocked(true);
    EXPECT_EQ(1, registry.getCompletedAchievementGalaxyCode());
}

// A record belongs to the registry from the moment it is passed in, even when it is refused, so
// the test neither deletes nor uses a refused record afterwards. After each refusal the count or a
// lookup confirms that the first record is still in place.
TEST_F(RegistryTest, RefusedRecordsAreLoggedAndFreed) {
    eng::LogCapture log;

    auto* again = new AchievementGalaxy();
    again->setName("g1");
    EXPECT_FALSE(registry.addAchievementGalaxy(again));
    EXPECT_TRUE(log.contains("[addAchievementGalaxy] insert failse!"));
    EXPECT_EQ(2, registry.getAchievementGalaxyCount());

    // Achievement and collection pages are kept apart: g1 already names an achievement page, yet
    // it is free here. Only the second collection page of that name is refused.
    EXPECT_TRUE(registry.addCollectionGalaxy(collectionPage("g1", {{1, 2, 3, 4, 5}})));
    EXPECT_FALSE(registry.addCollectionGalaxy(collectionPage("g1", {{6, 7, 8, 9, 10}})));
    EXPECT_TRUE(log.contains("Assert failed: Collection Exists!"));
    EXPECT_EQ(1, registry.getCollectionGalaxyCount());

    addCaptain(1, "Ada", 5, 1);
    auto* twin = new Captain();
    // The id is new and only the name repeats, so the refusal shows that captain names must be
    // unique as well as ids.
    twin->setId(7);
    twin->setName("Ada");
    EXPECT_FALSE(registry.addCaptain(twin));
    EXPECT_TRUE(log.contains("[addGalaxy] insert failse!"));
    EXPECT_EQ(1, registry.getCaptainCount());

    addSkillType(4, 3);
    SkillType* sameCode = SkillType::createSkillType(kSkillKindHeal);
    sameCode->setCode(4);
    EXPECT_FALSE(registry.addSkillType(sameCode));
    EXPECT_TRUE(log.contains("Assert failed: Skill Exists!"));
    EXPECT_FALSE(registry.addSkillType(nullptr));
    EXPECT_TRUE(log.contains("Assert failed: Null SkillType Add!"));
    // The kind tells the two records apart: attack means the first one stayed, heal would mean the
    // refused one replaced it.
    EXPECT_EQ(kSkillKindAttack, registry.findSkillType(4)->getKind());
    EXPECT_EQ(nullptr, registry.findSkillType(5));
}

// Article 6 sits in the second set of g1 and again in g2, so the search must follow the order in
// which pages were added. Article 13 exists only in the first set of g2.
TEST_F(RegistryTest, CollectionsInFileOrder) {
    registry.addCollectionGalaxy(collectionPage("g1", {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}));
    registry.addCollectionGalaxy(collectionPage("g2", {{11, 12, 13, 14, 15}, {6}}));

    EXPECT_EQ("g2", registry.getCollectionGalaxy(2)->getName());
    EXPECT_EQ(registry.getCollectionGalaxy(2), registry.findCollectionGalaxy("g2"));
    EXPECT_EQ(2, registry.getTotalCollectionOfGalaxy(1));
    ASSERT_NE(nullptr, registry.findArticleCollection(6));
    EXPECT_EQ("g1_set2", registry.findArticleCollection(6)->getName());   // the earlier page wins
    EXPECT_EQ("g2_set1", registry.findArticleCollection(13)->getName());
    EXPECT_EQ(nullptr, registry.findArticleCollection(99));
    EXPECT_EQ(0, registry.getCompletedCollectionGalaxyCode());

    eng::LogCapture log;
    // With two pages the valid indexes are 1 and 2, so 0 and 3 probe both sides of the range.
    EXPECT_EQ(nullptr, registry.getCollectionGalaxy(0));
    EXPECT_EQ(nullptr, registry.getCollectionGalaxy(3));
    EXPECT_TRUE(log.contains("Assert failed: Index out of range!"));
}

// The captains go in as 2, 1, 3, so a lookup that used the position instead of the id would return
// the wrong one.
TEST_F(RegistryTest, CaptainsByIdAndName) {
    addCaptain(2, "Nova", 5, 1);
    addCaptain(1, "Ada", 5, 1);
    addCaptain(3, "Zed", 5, 1, true);
    EXPECT_EQ(3, registry.getCaptainCount());
    EXPECT_EQ("Nova", registry.findCaptain(2)->getName());
    EXPECT_EQ(3, registry.findCaptain("Zed")->getId());
    EXPECT_EQ(nullptr, registry.findCaptain(4));

    registry.removeAllCaptainExcept(2);
    EXPECT_EQ(1, registry.getCaptainCount());
    EXPECT_EQ(nullptr, registry.findCaptain(1));
    EXPECT_NE(nullptr, registry.findCaptain(2));

    registry.removeAllCaptain();
    EXPECT_EQ(0, registry.getCaptainCount());
    EXPECT_EQ(nullptr, registry.findCaptain(2));
    // The duty id reads 1 even though no captain is left, so it does not prove that such a captain
    // is loaded.
    EXPECT_EQ(1, registry.captainOnDutyId);
}

// Captain files in the package, scrambled with the test key.
class RegistryLoadTest : public RegistryTest {
public:
    // Scrambles the text because the loaders expect package files in that form. Folders are
    // created first, as a file stream does not make them, and the temporary stream closes at the
    // end of its statement, so the file is complete before any load.
    void writePackage(const std::string& relativePath, const std::string& plain) const {
        std::filesystem::path path = std::filesystem::path(dir) / "package" / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << savetest::scrambled(plain);
    }
    // The smallest captain used here: one skill entry, a price and two levels. It carries no id;
    // that follows from the number in the file name, as Captain02 is found under 2. The tests add
    // skill type 1 beforehand because the skill entry refers to it.
    static std::string captainFile(const char* name) {
        return std::string("<captain name=\"") + name +
               "\" lock=\"open\" skill=\"1&amp;10\" price=\"1&amp;500\"><level_list>"
               "<level id=\"1\"><upgrade>10</upgrade></level><level id=\"2\"><upgrade>20</upgrade></level>"
               "</level_list></captain>";
    }
};

TEST_F(RegistryLoadTest, OneCaptainReplacesTheLoadedOnes) {
    addSkillType(1, 3);
    writePackage("Units/Captain02", captainFile("Nova"));
    addCaptain(1, "Ada", 5, 1);

    eng::LogCapture log;
    EXPECT_TRUE(registry.loadOneCaptain(2));
    EXPECT_TRUE(log.contains("loadOneCaptain SUCCESS!"));
    EXPECT_EQ(1, registry.getCaptainCount());
    EXPECT_EQ(nullptr, registry.findCaptain(1));
    ASSERT_NE(nullptr, registry.findCaptain(2));
    EXPECT_EQ("Nova", registry.findCaptain(2)->getName());

    // No file exists for captain 4. The count of 0 afterwards shows that the old captain is
    // removed before loading is tried, so a failed load leaves the registry empty instead of
    // keeping Nova.
    EXPECT_FALSE(registry.loadOneCaptain(4));
    EXPECT_TRUE(log.contains("loadOneCaptain FAILES!"));
    EXPECT_EQ(0, registry.getCaptainCount());
}

TEST_F(RegistryLoadTest, AllCaptainsFromTheList) {
    addSkillType(1, 3);
    writePackage("Units/Captain01", captainFile("Ada"));
    writePackage("Units/Captain02", captainFile("Nova"));
    // One file name per line, without the Units folder, which the loader supplies.
    writePackage("Units/captain_list", "Captain01\nCaptain02\n");

    eng::LogCapture log;
    EXPECT_TRUE(registry.reloadAllCaptain());
    EXPECT_TRUE(log.contains("loadAllCaptain SUCCESS!"));
    EXPECT_EQ(2, registry.getCaptainCount());
    EXPECT_TRUE(registry.reloadAllCaptain());   // a reload does not double them
    EXPECT_EQ(2, registry.getCaptainCount());

    // Without the list the loader has no names to go by, so the reload fails although both captain
    // files are still there.
    std::filesystem::remove(std::filesystem::path(dir) / "package/Units/captain_list");
    EXPECT_FALSE(registry.reloadAllCaptain());
    EXPECT_TRUE(log.contains("loadAllCaptain FAILES!"));
}

TEST_F(RegistryLoadTest, SkillTypesFromTheirFile) {
    eng::LogCapture log;
    // Tried before the file is written, so the first half covers the missing file and the second
    // half the same call succeeding.
    EXPECT_FALSE(registry.loadAllSkillsType());
    EXPECT_TRUE(log.contains("CaptainSkillsLoader load FAILSE!"));

    writePackage("Units/captainSkills_list",
                 "<skills><skill type=\"heal\" id=\"6\" levels=\"3\"><level id=\"1\" heal=\"5\"/></skill></skills>");
    EXPECT_TRUE(registry.loadAllSkillsType());
    EXPECT_TRUE(log.contains("CaptainSkillsLoader load SUCCESS!"));
    ASSERT_NE(nullptr, registry.findSkillType(6));
    EXPECT_EQ(kSkillKindHeal, registry.findSkillType(6)->getKind());
}

} // namespace
