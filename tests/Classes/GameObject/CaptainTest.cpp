/*
 * Checks the captain's records on objects built by hand: bonuses by fighter class, the limits of
 * skill energy, skill slots, purchase types, ownership of levels, icon paths and a skill's top
 * level. Refused input is judged by both the returned value and the log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GameObject/Captain.h"
#include "GameObject/SkillType.h"
#include "engine/base/Log.h"

namespace {

TEST(CaptainLevelTest, EachBonusKindAppliesToItsFighterClassesOnly) {
    CaptainLevel level;
    // Each bonus has its own value, so a result also tells which field was read.
    level.vitality = 1;
    level.collect = 2;
    level.attack = 3;
    level.armor = 4;
    level.heal = 5;
    struct Case {
        int fighterClass;
        int kind;
        int expected;
    };
    // Kind 1 reaches classes 0 and 4, kind 2 class 0, kind 3 classes 1 and 2, kind 4 class 3 and
    // kind 5 class 4. Other pairs listed here, and the unknown kinds 0 and 6, give 0.
    const Case cases[] = {
        {2, 3, 3}, {1, 3, 3}, {0, 3, 0}, {4, 1, 1}, {0, 1, 1}, {0, 2, 2}, {1, 2, 0},
        {3, 4, 4}, {2, 4, 0}, {4, 5, 5}, {1, 5, 0}, {0, 0, 0}, {0, 6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, level.getAttibute(c.fighterClass, c.kind)) << c.fighterClass << "," << c.kind;
}

TEST(CaptainRecordTest, SkillEnergyStaysWithinZeroAndAHundred) {
    Captain captain;
    EXPECT_EQ(90, captain.addSkillEnergy(90));
    // 90 + 30 would be 120 and is cut to 100, so the next subtraction starts from 100 and gives
    // 80. The setter keeps the same limits: 250 becomes 100.
    EXPECT_EQ(100, captain.addSkillEnergy(30));
    EXPECT_EQ(80, captain.subSkillEnergy(20));
    captain.setSkillEnergy(20);
    EXPECT_EQ(0, captain.subSkillEnergy(30));
    captain.setSkillEnergy(250);
    EXPECT_EQ(100, captain.getSkillEnergy());
}

TEST(CaptainRecordTest, SlotsOutsideTheCaptainsSkillsGiveNothing) {
    Captain captain;
    eng::LogCapture log;
    EXPECT_EQ(nullptr, captain.getSkill(0));
    EXPECT_EQ(nullptr, captain.getSkill(1));
    EXPECT_EQ(0, captain.getSkillLevel(4));
    EXPECT_TRUE(log.contains("Index out of Range!"));
    Skill stranger;
    EXPECT_EQ(-1, captain.getSkillNum(&stranger));
    captain.setCaptainSkillsExperience(4, 9);   // ignored, logged
    // The count is exact, so a call that starts or stops logging shows up here.
    EXPECT_EQ(4u, log.lines().size());
}

TEST(CaptainRecordTest, PurchaseTypeFollowsTheKind) {
    Captain captain;
    // Before a kind is set the answer is unpriced, which is distinct from the none that kinds 0
    // and 3 give.
    EXPECT_EQ(Captain::kPurchaseUnpriced, captain.getPurchaseType());
    const int expected[] = {Captain::kPurchaseNone, Captain::kPurchaseGems, Captain::kPurchaseShop,
                            Captain::kPurchaseNone};
    for (int kind = 0; kind < 4; ++kind) {
        captain.setCaptainAmountOfPurchaseType(kind);
        EXPECT_EQ(expected[kind], captain.getPurchaseType()) << kind;
    }
}

TEST(CaptainRecordTest, LevelsAreKeptOncePerNumberAndNullIsRefused) {
    Captain captain;
    // The captain takes over the levels it is handed, even one it refuses, so the test deletes
    // neither and must not touch `second` after adding it.
    auto* first = new CaptainLevel;
    first->level = 2;
    first->upgrade = 10;
    auto* second = new CaptainLevel;
    second->level = 2;
    second->upgrade = 99;
    eng::LogCapture log;
    EXPECT_TRUE(captain.addCaptainLevel(first));
    EXPECT_FALSE(captain.addCaptainLevel(second));   // freed by the captain
    EXPECT_FALSE(captain.addCaptainLevel(nullptr));
    EXPECT_TRUE(log.contains("Assert failed: Null CaptainLevel!"));
    // The first level with a number wins: 10 stays and 99 is not merged in.
    EXPECT_EQ(10, captain.findCaptainLevel(2)->upgrade);
    EXPECT_EQ(nullptr, captain.findCaptainLevel(1));
}

TEST(CaptainRecordTest, IconPathsUseTheId) {
    EXPECT_EQ("img/captains/captain_3_icon.png", Captain::getCaptainIcon(3));
    Captain captain;
    captain.setId(12);
    EXPECT_EQ("img/captains/captain_12_icon.png", captain.getIcon());
}

TEST(SkillSlotTest, MaxLevelIsTheTypesHighestLevel) {
    // The test owns the type and the skill only points to it. Declared first, the type is
    // destroyed after the skill.
    std::unique_ptr<SkillType> type(SkillType::createSkillType(kSkillKindArmor));
    type->setCode(6);
    type->setHighestLevel(5);
    Skill skill;
    eng::LogCapture log;
    skill.setSkill(nullptr);
    EXPECT_TRUE(log.contains("Assert failed: Null SkillType!"));
    // The refused null leaves the skill without a type, and its code reads as -1.
    EXPECT_EQ(-1, skill.getSkillCode());
    skill.setSkill(type.get());
    EXPECT_EQ(6, skill.getSkillCode());
    skill.setLevel(4);
    EXPECT_FALSE(skill.isMaxLevel());
    skill.setLevel(5);
    EXPECT_TRUE(skill.isMaxLevel());
}

} // namespace
