/*
 * Checks how fragment ids turn into names and icons, and how fragment records are read from XML
 * and looked up. The name tests put family texts into the shared gLanguage and purge it
 * afterwards; the icon and list tests need no setup. The catalogue tests load records from a
 * scrambled package file or parse them from memory, then look them up by id and read the log for
 * what was turned away.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Language/Language.h"
#include "Model/FragmentManager.h"
#include "ScrambledPackage.h"
#include "engine/base/Log.h"

namespace {

class FragmentNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        set("frag1", "Collector");
        set("frag3", "Angel");
        set("frag4", "Defender");
    }
    // gLanguage is shared by the whole process, so texts left here would reach later tests.
    void TearDown() override { gLanguage.purge(); }
    static void set(const char* key, const char* text) {
        gLanguage.setString(key, static_cast<unsigned>(std::strlen(key)), text, static_cast<unsigned>(std::strlen(text)));
    }
};

// The hundreds pick the text and the remainder plus one is the numeral: 301 gives the key frag3
// and 1 + 1 = 2, so "Angel II".
TEST_F(FragmentNameTest, NamesAreTheFamilyTextAndTheNumeralWithinTheFamily) {
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {100, "Collector I"}, {101, "Collector II"}, {301, "Angel II"}, {400, "Defender I"}, {409, "Defender X"},
        {99, ""},             {500, ""},             {-1, ""},
        {110, "Collector"},   // past X: the text alone
        {200, "frag2 I"},     // a missing text shows its key
    };
    for (const auto& c : cases) EXPECT_EQ(c.name, FragmentManager::getFragName(c.id)) << c.id;
}

// Unlike names, icons have no upper limit: 900 still gets the defender icon, while 500 already has
// no name.
TEST(FragmentVocabularyTest, IconsGoByFamilyAndTheListIsAppended) {
    EXPECT_EQ(nullptr, FragmentManager::getFragIcon(50));
    EXPECT_EQ(nullptr, FragmentManager::getFragIcon(99));
    EXPECT_STREQ("img/icons/icon_tatter_collection.png", FragmentManager::getFragIcon(100));
    EXPECT_STREQ("img/icons/icon_tatter_collection.png", FragmentManager::getFragIcon(199));
    EXPECT_STREQ("img/icons/icon_tatter_killer.png", FragmentManager::getFragIcon(201));
    EXPECT_STREQ("img/icons/icon_tatter_angel.png", FragmentManager::getFragIcon(300));
    EXPECT_STREQ("img/icons/icon_tatter_defender.png", FragmentManager::getFragIcon(450));
    EXPECT_STREQ("img/icons/icon_tatter_defender.png", FragmentManager::getFragIcon(900));

    // The 7 put in beforehand shows that the call adds to the list without clearing it.
    std::vector<int> ids{7};
    FragmentManager::getTotalFrags(ids);
    EXPECT_EQ((std::vector<int>{7, 100, 101, 200, 201, 300, 301, 400, 401}), ids);
    EXPECT_EQ("img/collections/collection_7.png", _getArticleIcon(7));
}

TEST(FragmentCatalogueTest, FileRecordsKeepTheFirstOfAnIdInOrder) {
    ScrambledPackage package("fragments");
    package.writeScrambled("frags.xml",
                           "<frags><F name='b' icon='b.png' id='200'/><F name='a' icon='a.png' id='100'/>"
                           "<F name='again' icon='x.png' id='200'/><G id='5'/></frags><F name='out' id='7'/>");
    FragmentManager catalogue;
    eng::LogCapture log;
    ASSERT_TRUE(catalogue.load("frags.xml"));
    EXPECT_TRUE(log.contains("Frag: 200 b b.png"));
    EXPECT_TRUE(log.contains("Frag Already In"));
    std::vector<Fragment*> all;
    catalogue.getFragments(&all);
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(200, all[0]->id);
    EXPECT_EQ("a", all[1]->name);
    EXPECT_EQ("b.png", catalogue.getFragment(200)->icon);
    EXPECT_EQ(nullptr, catalogue.getFragment(7));
    EXPECT_FALSE(catalogue.addFragment(nullptr));
    catalogue.removeAllFrags();
    EXPECT_EQ(nullptr, catalogue.getFragment(100));
    EXPECT_FALSE(catalogue.load("missing.xml"));
    // The length of 10 covers the whole text, so the parse fails on the elements left open.
    EXPECT_FALSE(catalogue.parse("<frags><F>", 10));
}

// An overlong text costs only its own record: parse still succeeds, so a caller learns of the
// refusal from the log alone.
TEST(FragmentCatalogueTest, OverlongTextsRefuseTheRecord) {
    FragmentManager catalogue;
    const std::string xml = "<frags><F name='" + std::string(300, 'n') + "' icon='i' id='1'/></frags>";
    eng::LogCapture log;
    ASSERT_TRUE(catalogue.parse(xml.data(), xml.size()));
    EXPECT_TRUE(log.contains("Frag refused: name of 300 and icon of 1 characters (at most 255)"));
    EXPECT_EQ(nullptr, catalogue.getFragment(1));
}

} // namespace
