/*
 * Checks the static lookups between a skill's kind number, its word and the object made for it,
 * then two things kept on such an object: the code, from which texts and the effect icon are
 * derived, and the table of levels. Each test makes its own skill type through the factory and
 * owns the result in a unique_ptr. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameObject/SkillType.h"
#include "engine/base/Log.h"

namespace {

TEST(SkillTypeTest, KindWordsMakeTheirSubclassesAndBack) {
    const char* const words[] = {"attack", "heal", "armor", "loot", "enhance", "rebel", "transport"};
    // The index into the table is the kind number, so reordering the words breaks the round trip
    // from word to kind and back.
    for (int kind = 0; kind < 7; ++kind) {
        EXPECT_EQ(kind, SkillType::getSkillType(words[kind]));
        EXPECT_STREQ(words[kind], SkillType::getSkillName(kind));
        std::unique_ptr<SkillType> type(SkillType::createSkillType(kind));
        ASSERT_NE(nullptr, type);
        EXPECT_EQ(kind, type->getKind());
        EXPECT_EQ(0, type->getTarget());
        EXPECT_FALSE(type->isContinuous());
    }
    // The temporary unique_ptr lives until the whole expression ends, so the cast still looks at a
    // live object. 4 is the index of "enhance" in the table.
    EXPECT_NE(nullptr, dynamic_cast<SkillTypeEnhance*>(std::unique_ptr<SkillType>(SkillType::createSkillType(4)).get()));
    EXPECT_EQ(-1, SkillType::getSkillType("fly"));
    // Matching is case sensitive: a capital letter gives the same -1 as an unknown word or a null
    // pointer.
    EXPECT_EQ(-1, SkillType::getSkillType("Attack"));
    EXPECT_EQ(-1, SkillType::getSkillType(nullptr));
    EXPECT_EQ(nullptr, SkillType::createSkillType(-1));
    EXPECT_EQ(nullptr, SkillType::createSkillType(7));
    EXPECT_EQ(nullptr, SkillType::getSkillName(7));
}

TEST(SkillTypeTest, LanguageKeysAndEffectIconsFollowTheCode) {
    std::unique_ptr<SkillType> type(SkillType::createSkillType(kSkillKindLoot));
    const struct {
        int code;
        const char* icon;
    } icons[] = {
        {2, "img/icons/greed_skill.png"}, {4, "img/icons/angle_skill.png"}, {6, "img/icons/guard_skill.png"},
        {7, "img/icons/gate_skill.png"},  {8, "img/icons/kill_skill.png"},  {1, ""},
        {3, ""},                          {9, ""},
    };
    // The kind stays loot throughout, so the icon can depend only on the code; codes without an
    // icon give an empty string.
    for (const auto& c : icons) {
        type->setCode(c.code);
        EXPECT_EQ(c.icon, type->getEffectIcon()) << c.code;
    }
    type->setCode(7);
    EXPECT_EQ("skill_name_7", type->getName());
    EXPECT_EQ("skill_des_7", type->getDescription());
}

TEST(SkillTypeTest, ALevelNumberIsKeptOnceAndClearingEmptiesThem) {
    std::unique_ptr<SkillType> type(SkillType::createSkillType(kSkillKindAttack));
    auto* first = new SkillLevel;
    first->value = 1;
    auto* second = new SkillLevel;
    second->value = 2;
    eng::LogCapture log;
    EXPECT_TRUE(type->addLevel(2, first));
    EXPECT_FALSE(type->addLevel(2, second));
    char line[64];
    // The expected line carries the address of the first level, which ties the logged message to
    // that object and not to the second one.
    std::snprintf(line, sizeof line, "add level: %d @ %p", 2, static_cast<void*>(first));
    EXPECT_TRUE(log.contains(line));
    EXPECT_TRUE(log.contains("Level Data Exists!"));
    // The value 1 shows that the refused call left the first entry in place.
    EXPECT_EQ(1, type->getLevel(2)->value);
    EXPECT_EQ(nullptr, type->getLevel(1));
    type->clearLevels();
    EXPECT_EQ(nullptr, type->getLevel(2));
    EXPECT_EQ(0, type->getLevelCount());
}

} // namespace
