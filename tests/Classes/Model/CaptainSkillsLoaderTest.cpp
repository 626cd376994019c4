/*
 * Feeds captain skill XML to the loader, as a scrambled package file or as text in memory, and
 * checks what arrives in the shared registry. The loader object holds no results: a test parses,
 * then looks a skill up in the registry by id and a level by its number. Problems in the data show
 * up as log lines, so a log capture has to be open before the parse. The registry outlives a
 * single test, which is why the base fixture empties it at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CatalogueFixture.h"
#include "GameObject/SkillType.h"
#include "Model/CaptainSkillsLoader.h"

namespace {

using cataloguetest::CatalogueTest;

class CaptainSkillsLoaderTest : public CatalogueTest {
protected:
    // The loader can be a local that dies on return, because the parsed skills are read from the
    // registry afterwards.
    bool parse(const std::string& xml) {
        CaptainSkillsLoader loader;
        return loader.parseFromXml(xml.data(), xml.size());
    }
    // The first level of a one-level skill with these attributes.
    SkillLevel* level(const std::string& attributes) {
        // Each call reuses skill id 1, and a second skill with a held id is dropped in favour of
        // the first. Without this clearing, the second row of a table would read the first row's
        // values. Read the returned record before calling again.
        registry.removeAllSkillTypes();
        eng::LogCapture quiet;
        // This is an EXPECT because gtest's fatal ASSERT macros return void and cannot be used in
        // a function that returns a value. The caller asserts on the pointer instead.
        EXPECT_TRUE(parse("<skills><skill type='attack' id='1'><level id='1' " + attributes + "/></skill></skills>"));
        SkillType* type = registry.findSkillType(1);
        return type ? type->getLevel(1) : nullptr;
    }
};

TEST_F(CaptainSkillsLoaderTest, FileLoadsEverySkillAndSkipsUnknownKinds) {
    package.writeScrambled("Units/captainSkills_list",
                           "<?xml version='1.0'?><skills><note/>"
                           "<skill type='attack' id='1' levels='2' continuous='false' target='0'>"
                           "<level id='1' attack='100' count='5' upg_cost='100' cd='30' weapon='bullet01'/>"
                           "<level id='2' attack='120' count='6' upg_cost='200' cd='30' weapon='bullet01' weapon_lv='2'/>"
                           "</skill>"
                           "<skill type='fly' id='2' levels='1'><level id='1'/></skill>"
                           "<power type='loot' id='3' levels='1' continuous='true' target='2'><level id='1' duration='20' prob='30'/></power>"
                           "</skills>");
    eng::LogCapture log;
    CaptainSkillsLoader loader;
    ASSERT_TRUE(loader.loadFromRawFileNamed("Units/captainSkills_list"));
    EXPECT_TRUE(log.contains("Create SkillType Failed!"));
    // Three entries are given and the one of kind "fly" is refused, so ids 1 and 3 remain. A
    // refused skill does not make the load return false.
    EXPECT_EQ(2, registry.getSkillTypeCount());
    EXPECT_EQ(nullptr, registry.findSkillType(2));

    SkillType* attack = registry.findSkillType(1);
    ASSERT_NE(nullptr, attack);
    EXPECT_EQ(kSkillKindAttack, attack->getKind());
    EXPECT_EQ(2, attack->getHighestLevel());
    EXPECT_FALSE(attack->isContinuous());
    ASSERT_NE(nullptr, attack->getLevel(2));
    EXPECT_EQ(120, attack->getLevel(2)->value);
    EXPECT_EQ(6, attack->getLevel(2)->count);
    EXPECT_EQ(200, attack->getLevel(2)->upgradeCost);
    EXPECT_EQ(30, attack->getLevel(2)->cooldown);
    // The weapon is optional, so value_or turns an absent one into an empty text that fails the
    // comparison cleanly.
    EXPECT_EQ("bullet01", attack->getLevel(2)->weapon.value_or(""));
    EXPECT_EQ(2, attack->getLevel(2)->weaponLevel);

    // A sibling of another name counts once the first "skill" is found.
    SkillType* loot = registry.findSkillType(3);
    ASSERT_NE(nullptr, loot);
    EXPECT_EQ(kSkillKindLoot, loot->getKind());
    EXPECT_TRUE(loot->isContinuous());
    EXPECT_EQ(2, loot->getTarget());
    EXPECT_EQ(20, loot->getLevel(1)->duration);
    EXPECT_EQ(30, loot->getLevel(1)->probability);
    // Without a weapon the weapon level stays 0, while a weapon given without weapon_lv gets level
    // 1.
    EXPECT_FALSE(loot->getLevel(1)->weapon.has_value());
    EXPECT_EQ(0, loot->getLevel(1)->weaponLevel);
}

TEST_F(CaptainSkillsLoaderTest, LevelAttributesFillTheirFields) {
    struct Case {
        const char* attributes;
        // A pointer to member lets one loop check different int fields. The optional weapon text
        // has another type and cannot be listed here.
        int SkillLevel::*field;
        int expected;
    };
    // Attributes sharing a field are applied in document order and the last one wins: attack 5
    // then damage 9 gives 9, and the reverse order gives 5. A weapon raises a level of 0 to 1 but
    // leaves a 3 read before it. Numbers stop at the first non-digit, so "12abc" is 12 and an
    // empty text is 0.
    const Case cases[] = {
        {"attack='5' damage='9'", &SkillLevel::value, 9},
        {"damage='9' attack='5'", &SkillLevel::value, 5},
        {"heal='7'", &SkillLevel::value, 7},
        {"drop='4'", &SkillLevel::count, 4},
        {"count='3' drop='8'", &SkillLevel::count, 8},
        {"weapon='w'", &SkillLevel::weaponLevel, 1},
        {"weapon='w' weapon_lv='0'", &SkillLevel::weaponLevel, 1},
        {"weapon_lv='3' weapon='w'", &SkillLevel::weaponLevel, 3},
        {"weapon_lv='3'", &SkillLevel::weaponLevel, 3},
        {"range='150' armor='x'", &SkillLevel::range, 150},
        {"armor='40'", &SkillLevel::armor, 40},
        {"damage_min='200' damage_max='400'", &SkillLevel::damageMin, 200},
        {"damage_min='200' damage_max='400'", &SkillLevel::damageMax, 400},
        {"duration='12abc'", &SkillLevel::duration, 12},
        {"duration=''", &SkillLevel::duration, 0},
        {"prob='-5'", &SkillLevel::probability, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        SkillLevel* record = level(c.attributes);
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(c.expected, record->*c.field);
    }
}

TEST_F(CaptainSkillsLoaderTest, DuplicatesKeepTheFirstLevelAndTheFirstSkill) {
    eng::LogCapture log;
    ASSERT_TRUE(parse("<skills>"
                      "<skill type='heal' id='4' levels='2'><level id='2' heal='1'/><level id='2' heal='2'/><level heal='3'/></skill>"
                      "<skill type='armor' id='4' levels='1'><level id='1'/></skill>"
                      "</skills>"));
    // Level 2 arrives twice and keeps heal 1. The level without an id is filed as 0, so of the two
    // declared levels number 1 has no record, which is logged. The armor skill repeats id 4 and is
    // refused, so the kind stays heal.
    SkillType* type = registry.findSkillType(4);
    ASSERT_NE(nullptr, type);
    EXPECT_EQ(kSkillKindHeal, type->getKind());
    EXPECT_EQ(1, type->getLevel(2)->value);
    EXPECT_EQ(3, type->getLevel(0)->value);   // no id: level 0
    EXPECT_TRUE(log.contains("Level Data Exists!"));
    EXPECT_TRUE(log.contains("Skill 4: level 1 of 2 is missing"));
    EXPECT_TRUE(log.containsSubstring("Skill Exists!"));
}

TEST_F(CaptainSkillsLoaderTest, NoTextOrBadXmlLoadsNothing) {
    eng::LogCapture log;
    CaptainSkillsLoader loader;
    EXPECT_FALSE(loader.parseFromXml(nullptr, 0));
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Model/CaptainSkillsLoader function:parseFromXml"));
    // The skill element is not closed, so the text is not well-formed XML and the whole parse
    // fails, leaving no skill behind.
    EXPECT_FALSE(parse("<skills><skill type='heal' id='1'></skills>"));
    EXPECT_FALSE(loader.loadFromRawFileNamed("Units/missing"));
    EXPECT_EQ(0, registry.getSkillTypeCount());
}

} // namespace
