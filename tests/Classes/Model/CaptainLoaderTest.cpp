/*
 * These tests turn captain XML into entries of the registry and check the result against gData,
 * the saved progress, and against the captured log. Text built by captainFile and levelList goes
 * either straight to CaptainLoader through parse, or into scrambled package files that the list,
 * single-file and on-duty loads read. Skill types have to be parsed before a captain, because a
 * captain's skill entries are matched to them by code. A first load of an unlocked captain writes
 * starting progress into gData, while later loads take progress from there. The last tests go
 * through DataLoader, which decides from the save which captain to load and mark as on duty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "GameObject/Captain.h"
#include "GameObject/SkillType.h"
#include "Model/CaptainLoader.h"
#include "Model/CaptainSkillsLoader.h"
#include "Model/DataLoader.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

using cataloguetest::CatalogueTest;

// Skill types 1, 2, 3, 5 and 7, each with three levels.
const char* const kSkills =
    "<skills>"
    "<skill type='attack' id='1' levels='3'><level id='1'/><level id='2'/><level id='3'/></skill>"
    "<skill type='loot' id='2' levels='3'><level id='1'/><level id='2'/><level id='3'/></skill>"
    "<skill type='attack' id='3' levels='3'><level id='1'/><level id='2'/><level id='3'/></skill>"
    "<skill type='heal' id='5' levels='3'><level id='1'/><level id='2'/><level id='3'/></skill>"
    "<skill type='transport' id='7' levels='3'><level id='1'/><level id='2'/><level id='3'/></skill>"
    "</skills>";

// Levels are numbered from 1, and upgrade and vitality grow with the number so that levels can be
// told apart: levelList(2) gives upgrades 100 and 200 and vitalities 1 and 2. Zero gives an empty
// level_list, which is not the same as a file without one.
std::string levelList(int levels) {
    std::string text = "<level_list>";
    for (int n = 1; n <= levels; ++n)
        text += "<level lv='" + std::to_string(n) + "'><upgrade>" + std::to_string(100 * n) +
                "</upgrade><vitality>" + std::to_string(n) + "</vitality><collect>2</collect><attack>3</attack>"
                "<armor>4</armor><heal>5</heal><icon>x</icon></level>";
    return text + "</level_list>";
}

// The arguments are pasted in unescaped, so an ampersand has to arrive as an XML entity: skills
// "3&amp;10,5&amp;20" is read as code 3 with value 10, then code 5 with value 20. The attribute
// order name, state, skill, price must stay, since the loader goes by position.
std::string captainFile(const std::string& name, const std::string& state, const std::string& skills,
                        const std::string& price, int levels = 3) {
    return "<captain name='" + name + "' state='" + state + "' skill='" + skills + "' price='" + price + "'>" +
           levelList(levels) + "</captain>";
}

class CaptainLoaderTest : public CatalogueTest {
protected:
    // The base fixture is set up first, then the skill types, so that every test starts with codes
    // 1, 2, 3, 5 and 7 known and any other code unknown.
    void SetUp() override {
        CatalogueTest::SetUp();
        eng::LogCapture quiet;
        CaptainSkillsLoader skills;
        ASSERT_TRUE(skills.parseFromXml(kSkills, std::strlen(kSkills)));
    }

    // Skips the package and takes the captain's number from the caller instead of from a file
    // name. The loader is new on each call, so what outlasts the call is in the registry and
    // gData.
    bool parse(int id, const std::string& xml) {
        CaptainLoader loader;
        return loader.parseFromXml(id, xml.data(), xml.size());
    }
    // Reads the levels held in gData, where slotLevels asks the Captain object; comparing the two
    // shows whether an update reached the save.
    static std::vector<int> savedSkillLevels(int id) {
        std::vector<int> levels;
        gData.getCaptainSkills(id, levels);
        return levels;
    }
    // Slots count from 1, so the loop includes getTotalSkills() itself and never asks for slot 0.
    static std::vector<int> slotLevels(const Captain* captain) {
        std::vector<int> levels;
        for (int slot = 1; slot <= captain->getTotalSkills(); ++slot) levels.push_back(captain->getSkillLevel(slot));
        return levels;
    }
};

// The list mixes both kinds of line ending and has a blank line, none of which may end up in a
// name or count as a captain. The ids come from the end of the names, Captain02 giving 2 and
// Captain12 giving 12.
TEST_F(CaptainLoaderTest, ListLoadsEveryCaptainWithSkillsAndSavedStateAndAReloadKeepsProgress) {
    package.writeScrambled("Units/captain_list", "Captain02\r\n\r\nCaptain12\n");
    package.writeScrambled("Units/Captain02", captainFile("nova", "unlock", "3&amp;10,5&amp;20,7&amp;30", "3&amp;0"));
    package.writeScrambled("Units/Captain12", captainFile("vega", "lock", "1&amp;5", "1&amp;500"));

    eng::LogCapture log;
    CaptainLoader loader;
    ASSERT_TRUE(loader.loadAllCaptainsFromRawFileNamed("Units/captain_list"));
    Captain* nova = registry.findCaptain(2);
    Captain* vega = registry.findCaptain(12);
    ASSERT_NE(nullptr, nova);
    ASSERT_NE(nullptr, vega);
    EXPECT_TRUE(log.contains("cap skills level: 0"));

    EXPECT_EQ("nova", nova->getName());
    EXPECT_EQ(3, nova->getLevelCount());
    EXPECT_FALSE(nova->getCaptainLock());
    // Without saved skills, an unlocked captain starts with its first slot at level 1 and the
    // others at 0.
    EXPECT_EQ((std::vector<int>{1, 0, 0}), slotLevels(nova));
    EXPECT_EQ(10, nova->getSkill(1)->getValue());
    EXPECT_EQ(30, nova->getSkill(3)->getValue());
    EXPECT_EQ(3, nova->getSkill(1)->getSkillCode());
    EXPECT_EQ(registry.findSkillType(5), nova->getSkill(2)->getSkillType());
    EXPECT_EQ(7, nova->getSkill(3)->getSkillCode());
    int level = 0;
    EXPECT_TRUE(gData.getCaptainLevel(2, level));
    EXPECT_EQ(1, level);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), nova->getCaptainSkillsExperience());
    EXPECT_EQ(Captain::kPurchaseNone, nova->getPurchaseType());

    EXPECT_TRUE(vega->getCaptainLock());
    EXPECT_EQ(Captain::kPurchaseGems, vega->getPurchaseType());
    EXPECT_EQ(500, vega->getPrice());
    // Starts as true so that the check below fails if the call leaves it untouched.
    bool unlocked = true;
    gData.isCaptainUnlocked(12, unlocked);
    EXPECT_FALSE(unlocked);

    // Progress made since must survive every later reading of the file.
    ASSERT_TRUE(gData.setCaptainLevel(2, 5));
    ASSERT_TRUE(gData.setCaptainExperience(2, 40));
    ASSERT_TRUE(gData.setCaptainSkills(2, {2, 3, 1}));
    ASSERT_TRUE(gData.setCaptainSkillsExperience(2, {7, 8, 9}));
    // With the registry emptied, the captain has to be built anew from the file, so the progress
    // seen afterwards can only have come from gData.
    registry.removeAllCaptain();
    ASSERT_TRUE(loader.loadFromRawFileNamed("Units/Captain02", 2));
    nova = registry.findCaptain(2);
    ASSERT_NE(nullptr, nova);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), slotLevels(nova));
    EXPECT_TRUE(gData.getCaptainLevel(2, level));
    EXPECT_EQ(5, level);
    EXPECT_EQ(5, nova->getCaptainCurrentLevelIndex());
    EXPECT_EQ(40, nova->getCaptainExperience());
    EXPECT_EQ((std::vector<int>{7, 8, 9}), nova->getCaptainSkillsExperience());
}

// A price is a type and an amount, exactly two fields. Types 1 to 3 keep their amount, even type
// 3, which needs no purchase: its 7 is still stored. Another type, or one or three fields, gives
// kPurchaseUnpriced and drops the amount, so type 4 with 500 yields 0.
TEST_F(CaptainLoaderTest, PriceGivesPurchaseTypeAndPriceOnlyWhenWellFormed) {
    struct Case {
        const char* price;
        int type;
        int amount;
    };
    const Case cases[] = {
        {"1&amp;500", Captain::kPurchaseGems, 500}, {"2&amp;0", Captain::kPurchaseShop, 0},
        {"3&amp;7", Captain::kPurchaseNone, 7},     {"4&amp;500", Captain::kPurchaseUnpriced, 0},
        {"0&amp;5", Captain::kPurchaseUnpriced, 0}, {"1", Captain::kPurchaseUnpriced, 0},
        {"1&amp;2&amp;3", Captain::kPurchaseUnpriced, 0},
    };
    // Each case gets its own id, 20 to 26, so a lookup cannot return the captain of an earlier
    // case.
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        eng::LogCapture quiet;
        ASSERT_TRUE(parse(id, captainFile("c" + std::to_string(id), "lock", "1&amp;1", c.price)));
        Captain* captain = registry.findCaptain(id);
        ASSERT_NE(nullptr, captain);
        EXPECT_EQ(c.type, captain->getPurchaseType());
        EXPECT_EQ(c.amount, captain->getPrice());
        ++id;
    }
}

TEST_F(CaptainLoaderTest, BadSkillEntriesAddNothingAndLaterEntriesKeepTheirSlotNumber) {
    ASSERT_TRUE(gData.unlockCaptain(6, 1));
    // The three levels differ so that a slot's level tells which entry of the file it was matched
    // with.
    ASSERT_TRUE(gData.setCaptainSkills(6, {4, 5, 6}));
    eng::LogCapture log;
    // The middle entry, "5", has no value and takes no slot. Code 7 therefore moves up to slot 2
    // but is still the third entry, so it gets the saved 6 and not the 5.
    ASSERT_TRUE(parse(6, captainFile("six", "unlock", "3&amp;10,5,7&amp;30", "3&amp;0")));
    Captain* captain = registry.findCaptain(6);
    ASSERT_NE(nullptr, captain);
    ASSERT_EQ(2, captain->getTotalSkills());
    EXPECT_EQ(3, captain->getSkill(1)->getSkillCode());
    EXPECT_EQ(7, captain->getSkill(2)->getSkillCode());
    EXPECT_EQ((std::vector<int>{4, 6}), slotLevels(captain));   // the third entry's saved level
    EXPECT_TRUE(log.contains("Captain 6: skill entry 2 is not code&value"));

    // Two slots are stored padded to three levels.
    EXPECT_TRUE(captain->updateCaptainSkills());
    EXPECT_EQ((std::vector<int>{4, 6, 0}), savedSkillLevels(6));
}

// An unknown code differs from a malformed entry: it still uses up a slot, only without a type.
// Codes 1, 99 and 3 thus fill the three slots, and the fourth entry is refused although its code 5
// is known.
TEST_F(CaptainLoaderTest, AFourthSkillEntryIsRefusedAndAnUnknownCodeLeavesAnEmptySlot) {
    eng::LogCapture log;
    ASSERT_TRUE(parse(7, captainFile("seven", "lock", "1&amp;1,99&amp;2,3&amp;3,5&amp;4", "3&amp;0")));
    Captain* captain = registry.findCaptain(7);
    ASSERT_NE(nullptr, captain);
    ASSERT_EQ(3, captain->getTotalSkills());
    EXPECT_TRUE(log.contains("Captain 7: skill entry 4 refused (a captain has at most 3 skills)"));
    EXPECT_TRUE(log.contains("Null Skill Type Of Captain!"));
    EXPECT_EQ(nullptr, captain->getSkill(2)->getSkillType());
    EXPECT_EQ(-1, captain->getSkill(2)->getSkillCode());
    // The slot has no skill type to take a highest level from, so the question must be answered
    // without one.
    EXPECT_FALSE(captain->getSkill(2)->isMaxLevel());
}

// The level number is the first attribute whatever it is called, n here and lv in levelList.
// Missing children and empty texts count as 0, and a number is read up to its first non-digit, so
// 12abc gives 12.
TEST_F(CaptainLoaderTest, LevelsComeFromTheFirstAttributeAndChildTexts) {
    const std::string xml =
        "<captain name='lv' state='lock' skill='' price=''><level_list>"
        "<level n='1'><upgrade>100</upgrade><vitality>7</vitality></level>"
        "<level n='2'><upgrade></upgrade><attack>12abc</attack></level>"
        "<level n='2'><upgrade>999</upgrade></level>"
        "<level><upgrade>5</upgrade></level>"
        "</level_list></captain>";
    eng::LogCapture log;
    ASSERT_TRUE(parse(8, xml));
    Captain* captain = registry.findCaptain(8);
    ASSERT_NE(nullptr, captain);
    // This counts the level elements in the file, while the record count below covers only those
    // kept: the repeated level 2 and the one without a number leave two of the four.
    EXPECT_EQ(4, captain->getLevelCount());
    EXPECT_EQ(2, captain->getCaptainLevelRecordCount());
    ASSERT_NE(nullptr, captain->findCaptainLevel(1));
    EXPECT_EQ(100, captain->findCaptainLevel(1)->upgrade);
    EXPECT_EQ(7, captain->findCaptainLevel(1)->vitality);
    EXPECT_EQ(0, captain->findCaptainLevel(1)->heal);
    EXPECT_EQ(0, captain->findCaptainLevel(2)->upgrade);   // the first of the two kept
    EXPECT_EQ(12, captain->findCaptainLevel(2)->attack);
    EXPECT_TRUE(log.contains("Captain 8: level 2 given twice, the first kept"));
    EXPECT_TRUE(log.contains("Captain 8: level element 4 has no level number"));
    EXPECT_TRUE(log.contains("Captain 8: level 3 of 4 is missing"));
    EXPECT_EQ(0, captain->getTotalSkills());
}

// The cases share id 9, which works only because none of them may leave a captain behind.
TEST_F(CaptainLoaderTest, FilesThatMakeNoCaptainAddNone) {
    struct Case {
        const char* what;
        std::string xml;
        const char* line;
    };
    const Case cases[] = {
        {"no level list", "<captain name='a' state='lock' skill='1&amp;1' price='3&amp;0'/>",
         "Captain 9: file has no level_list"},
        {"no attributes", "<captain>" + levelList(1) + "</captain>", "Captain 9: root element has no name"},
        {"malformed", "<captain name='a'><level_list></captain>", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::LogCapture log;
        EXPECT_FALSE(parse(9, c.xml));
        EXPECT_EQ(nullptr, registry.findCaptain(9));
        // The malformed file has no expected line; for it, only the refusal and the empty registry
        // are checked.
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }

    eng::LogCapture log;
    CaptainLoader loader;
    EXPECT_FALSE(loader.parseFromXml(9, nullptr, 0));
    EXPECT_TRUE(log.contains("Assert failed: Captain file without text"));
    // Matched only up to the line number, which moves whenever the loader's source is edited.
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Model/CaptainLoader function:parseFromXml line:"));
}

// Only the name is needed. Without the other three attributes the captain is locked, has no skills
// and is unpriced, but its levels are still read.
TEST_F(CaptainLoaderTest, MissingRootAttributesCountAsAbsent) {
    eng::LogCapture log;
    ASSERT_TRUE(parse(10, "<captain name='two'>" + levelList(2) + "</captain>"));
    Captain* captain = registry.findCaptain(10);
    ASSERT_NE(nullptr, captain);
    EXPECT_TRUE(log.contains("Captain 10: root element has 1 attributes of 4"));
    EXPECT_TRUE(captain->getCaptainLock());
    EXPECT_EQ(0, captain->getTotalSkills());
    EXPECT_EQ(Captain::kPurchaseUnpriced, captain->getPurchaseType());
    EXPECT_EQ(2, captain->getLevelCount());

    // Attributes count by position: a third attribute of another name holds no skills.
    ASSERT_TRUE(parse(11, "<captain name='p' state='lock' skills='1&amp;1' price='1&amp;9'>" + levelList(1) + "</captain>"));
    EXPECT_EQ(0, registry.findCaptain(11)->getTotalSkills());
    // The fourth attribute is still read as the price, so the misnamed third one costs only its
    // own value.
    EXPECT_EQ(9, registry.findCaptain(11)->getPrice());
}

// A refused name or a missing file skips that line and not the rest: Captain03 comes last and must
// still load. Captain00 is refused because numbers start at 1.
TEST_F(CaptainLoaderTest, ListNamesMustEndInACaptainNumberAndFitTheLimit) {
    // One character over the limit of 25. A valid file is written under this name too, so the
    // absence of captain 13 is due to the length and not to a missing file.
    const std::string tooLong = std::string(24, 'x') + "13";   // 26 characters
    package.writeScrambled("Units/captain_list", "C\nCaptainXY\nCaptain00\n" + tooLong + "\nCaptain05\nCaptain03\n");
    package.writeScrambled("Units/Captain03", captainFile("three", "lock", "1&amp;1", "2&amp;0"));
    package.writeScrambled("Units/" + tooLong, captainFile("long", "lock", "1&amp;1", "2&amp;0"));

    eng::LogCapture log;
    CaptainLoader loader;
    EXPECT_TRUE(loader.loadAllCaptainsFromRawFileNamed("Units/captain_list"));
    EXPECT_TRUE(log.contains("Captain list: a name of 1 characters refused (2 to 25 allowed)"));
    EXPECT_TRUE(log.contains("Captain list: CaptainXY does not end in a captain number"));
    EXPECT_TRUE(log.contains("Captain list: Captain00 does not end in a captain number"));
    EXPECT_TRUE(log.contains("Captain list: a name of 26 characters refused (2 to 25 allowed)"));
    EXPECT_TRUE(log.contains("Captain list: Units/Captain05 skipped"));
    EXPECT_NE(nullptr, registry.findCaptain(3));
    EXPECT_EQ(nullptr, registry.findCaptain(13));
    EXPECT_EQ(1, registry.getCaptainCount());

    // Only the list itself being unreadable makes the whole load fail.
    EXPECT_FALSE(loader.loadAllCaptainsFromRawFileNamed("Units/no_such_list"));
}

// The same setup under its own name, for the tests that go through DataLoader.
class CaptainOnDutyTest : public CaptainLoaderTest {};

TEST_F(CaptainOnDutyTest, WithNoneSavedCaptainOneIsLoadedMarkedAndSaved) {
    package.writeScrambled("Units/Captain01", captainFile("first", "unlock", "1&amp;1", "3&amp;0"));
    package.writeScrambled("Units/Captain02", captainFile("second", "unlock", "1&amp;1", "3&amp;0"));
    // A leftover number with a loadable file behind it: the load has to go by the save, which is
    // empty, and replace this 2 with the default 1.
    registry.captainOnDutyId = 2;
    eng::LogCapture log;
    // The argument's type matters: true asks for the captain on duty, while a number asks for the
    // captain with that id, so true must not be replaced by 1.
    EXPECT_TRUE(testDataLoader().loadCaptain(true));
    EXPECT_TRUE(log.contains("loadOneCaptain SUCCESS!"));
    EXPECT_EQ(1, registry.captainOnDutyId);
    Captain* captain = registry.findCaptain(1);
    ASSERT_NE(nullptr, captain);
    EXPECT_TRUE(captain->isOnDuty());
    EXPECT_EQ(1, Captain::getCaptainOnDuty());
    EXPECT_EQ(nullptr, registry.findCaptain(2));
}

TEST_F(CaptainOnDutyTest, TheSavedCaptainIsLoadedAloneAndKeepsItsSavedLevel) {
    package.writeScrambled("Units/Captain01", captainFile("first", "unlock", "1&amp;1", "3&amp;0"));
    package.writeScrambled("Units/Captain03", captainFile("third", "unlock", "1&amp;1,2&amp;2", "2&amp;0"));
    // The second argument is the saved level, which differs from the starting level 1 so that the
    // last check shows it was kept.
    ASSERT_TRUE(gData.unlockCaptain(3, 7));
    ASSERT_TRUE(gData.setCaptainOnDuty(3));
    eng::LogCapture quiet;
    ASSERT_TRUE(testDataLoader().loadCaptain(1));   // another captain first: a load replaces the registry's
    EXPECT_TRUE(testDataLoader().loadCaptain(true));
    EXPECT_EQ(3, registry.captainOnDutyId);
    ASSERT_NE(nullptr, registry.findCaptain(3));
    EXPECT_EQ(1, registry.getCaptainCount());
    EXPECT_TRUE(registry.findCaptain(3)->isOnDuty());
    EXPECT_EQ(7, registry.findCaptain(3)->getCaptainCurrentLevelIndex());
}

// The on-duty load returns true even when the file is missing, so the failure shows only in the
// log. The message tells the two cases apart: falling back to captain 1 with nothing saved, or
// failing to read the saved captain.
TEST_F(CaptainOnDutyTest, AMissingFileMarksNobodyAndSaysWhichCaseFailed) {
    eng::LogCapture log;
    EXPECT_TRUE(testDataLoader().loadCaptain(true));
    EXPECT_TRUE(log.contains("loadOneCaptain FAILES!"));
    EXPECT_TRUE(log.contains("Assert failed: 设置默认第一个舰长存档失败"));
    EXPECT_EQ(-1, Captain::getCaptainOnDuty());

    ASSERT_TRUE(gData.setCaptainOnDuty(4));
    // A fresh capture, so the lines of the first attempt cannot satisfy the check for the second.
    eng::LogCapture again;
    EXPECT_TRUE(testDataLoader().loadCaptain(true));
    EXPECT_TRUE(again.contains("Assert failed: 读取第一个舰长存档失败"));
    EXPECT_EQ(4, registry.captainOnDutyId);
    // Loading by number, unlike the on-duty load, reports the missing file in its result.
    EXPECT_FALSE(testDataLoader().loadCaptain(4));
}

} // namespace
