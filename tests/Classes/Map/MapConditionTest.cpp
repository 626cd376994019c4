/*
 * Checks the small text language for level bonuses and their conditions, from parsing to judging
 * to describing. A text such as "+Gem:20%:@Kill>=10" is parsed into a bonus with a name, an
 * amount, a unit and a condition. ConditionExam then tests such a condition against the battle
 * counters, and getConditionDesc turns it into a sentence through a format from the global
 * language table. Refused input gives null, false or an empty text, often with a log line.
 * Counters and language texts are shared state, so the tests set them first and clear them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Language/Language.h"
#include "Map/ConditionExam.h"
#include "Map/MapCondition.h"
#include "engine/base/Log.h"

namespace {

std::unique_ptr<LevelBonus> bonus(const std::string& text) { return MapCondition::parseLevelBonusText(text); }

// Passes the length separately because parseCondition works on a counted range of bytes, not on a
// terminated string.
bool parse(const std::string& text, MCondition* out) {
    return MapCondition::parseCondition(text.data(), static_cast<unsigned>(text.size()), out);
}

TEST(MapConditionTest, LevelBonusGrammar) {
    const struct {
        const char* text;
        const char* name;
        // A '%' becomes 'p' and any other last character becomes 'v'. What stands before it is the
        // amount, so "%" alone leaves nothing and reads as 0, and a number too big for an int
        // stops at 2147483647.
        char unit;
        int amount;
        const char* key;
        // Small 'l' and 'g' are strict and their capitals include equality. 'e' is equal, 'E' is
        // not equal, and 'b' marks a '$' condition, which has no operator.
        char op;
        const char* value;   // null: no value
    } cases[] = {
        {"+Gem:20%:@Kill>=10", "Gem", 'p', 20, "Kill", 'G', "10"},
        {"+Gem:100v:@Loss<3", "Gem", 'v', 100, "Loss", 'l', "3"},
        {"+Gem:100x:@Loss<3", "Gem", 'v', 100, "Loss", 'l', "3"},   // any last character is the unit
        {"+Gem:100:$Ruin", "Gem", 'v', 10, "Ruin", 'b', nullptr},    // the last digit is taken as the unit
        {"+Gem:%:@Time<=120", "Gem", 'v', 0, "Time", 'L', "120"},
        {"+Gem:5v:@Kill>1:more", "Gem", 'v', 5, "Kill", 'g', "1"},  // text after a further field is ignored
        {"+Gem:5v:@Kill=", "Gem", 'v', 5, "Kill", 'e', ""},
        {"+Gem:5v:@Kill!=0", "Gem", 'v', 5, "Kill", 'E', "0"},
        {"+Gem:-5v:@Kill>1", "Gem", 'v', -5, "Kill", 'g', "1"},
        {"+Gem:99999999999v:@Kill>1", "Gem", 'v', 2147483647, "Kill", 'g', "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<LevelBonus> b = bonus(c.text);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(c.name, b->name);
        EXPECT_EQ(c.unit, b->unit);
        EXPECT_EQ(c.amount, b->amount);
        EXPECT_EQ(c.key, b->condition.key);
        EXPECT_EQ(c.op, b->condition.op);
        EXPECT_EQ('i', b->condition.type);
        // A '$' condition has a null value, while "@Kill=" has an empty one. Callers must keep the
        // two apart.
        if (c.value) { EXPECT_STREQ(c.value, b->condition.valueText()); }
        else EXPECT_EQ(nullptr, b->condition.valueText());
    }
}

TEST(MapConditionTest, TextsThatAreNoBonus) {
    // Both texts are one character over their limits of 31 and 127. Dropping one character with
    // substr(1) below gives the longest text that is accepted.
    const std::string longName(32, 'n');
    const std::string longValue(128, '1');
    const char* cases[] = {
        "+Gem:20%",            // two fields
        "+:5v:@Kill>1",        // no name
        "Gem:5v:@Kill>1",      // no '+'
        "+",
        "",
        "+Gem::@Kill>1",       // empty amount field
        "+Gem:5v:",            // empty condition field
        "+Gem:5v:@Kill>1:",    // empty last field
        "+Gem:5v:Kill>1",      // condition without '$' or '@'
        "+Gem:5v:@Kill==1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(nullptr, bonus(text));
    }
    EXPECT_EQ(nullptr, MapCondition::parseLevelBonus(nullptr, 5));

    eng::LogCapture log;
    EXPECT_EQ(nullptr, bonus("+" + longName + ":5v:$Ruin"));
    EXPECT_TRUE(log.contains("Level bonus name of 32 characters refused (at most 31)"));
    EXPECT_NE(nullptr, bonus("+" + longName.substr(1) + ":5v:$Ruin"));
    EXPECT_EQ(nullptr, bonus("+Gem:5v:@Kill>" + longValue));
    EXPECT_TRUE(log.contains("Condition value of 128 characters refused (at most 127)"));
    EXPECT_NE(nullptr, bonus("+Gem:5v:@Kill>" + longValue.substr(1)));
    EXPECT_EQ(nullptr, bonus("+Gem:5v:$" + longName));
    EXPECT_TRUE(log.contains("Condition key of 32 characters refused (at most 31)"));
    // The refusal reports the length only, so an overlong value never reaches the log.
    for (const std::string& line : log.lines()) EXPECT_EQ(std::string::npos, line.find(longValue)) << line;
}

TEST(MapConditionTest, ConditionOperators) {
    const struct {
        const char* text;
        bool ok;
        const char* key;
        char op;
    } cases[] = {
        {"@Kill==3", false, "", 0},  {"@Kill=<3", false, "", 0}, {"@=3", false, "", 0},
        {"@Kill!3", false, "", 0},   {"$Kill>1", false, "", 0},  {"@Kill", false, "", 0},
        {"@Kill<>3", false, "", 0},  {"@Kill>3=", false, "", 0}, {"@Kill!==3", false, "", 0},
        {"@Ki<ll>3", false, "", 0},  {"#Kill>3", false, "", 0},  {"@", false, "", 0},
        {"$", false, "", 0},         {"@K=1", true, "K", 'e'},   {"@Kill!=3", true, "Kill", 'E'},
        {"@Kill<3", true, "Kill", 'l'}, {"@Kill<=3", true, "Kill", 'L'}, {"@Kill>3", true, "Kill", 'g'},
        {"@Kill>=3", true, "Kill", 'G'}, {"$Ruin", true, "Ruin", 'b'},   {"$R", true, "R", 'b'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MCondition out;
        // The old key shows whether a failed parse touched the output. Callers can rely on the key
        // staying as it was.
        out.key = "old";
        EXPECT_EQ(c.ok, parse(c.text, &out));
        if (c.ok) {
            EXPECT_EQ(c.key, out.key);
            EXPECT_EQ(c.op, out.op);
        } else {
            EXPECT_EQ("old", out.key);   // nothing kept of a failed text
        }
    }
    MCondition out;
    // A zero byte inside the counted range makes the text invalid; it does not end the text early.
    const char embedded[] = {'@', 'K', '\0', '>', '1'};
    EXPECT_FALSE(MapCondition::parseCondition(embedded, 5, &out));
    // A missing output is refused even though the text itself is valid.
    EXPECT_FALSE(MapCondition::parseCondition("@Kill>3", 7, nullptr));
    // Only `length` bytes count: the rest of the buffer is not looked at.
    ASSERT_TRUE(MapCondition::parseCondition("@Kill>35:junk", 8, &out));
    EXPECT_STREQ("35", out.valueText());

    const struct {
        char op;
        const char* name;
    } names[] = {{'e', "="}, {'E', "!="}, {'l', "<"}, {'L', "<="}, {'g', ">"}, {'G', ">="}, {'b', ""}, {'x', "?"}};
    // 'b' has an empty name because there is no operator to show, and an unknown code gives "?"
    // rather than null.
    for (const auto& n : names) EXPECT_STREQ(n.name, MapCondition::getOperatorName(n.op));
}

// Stands in for a running battle: a test writes the fields and the judge reads them through the
// virtual getters.
struct Counters : ConditionCounters {
    int kills = 0, losses = 0, seconds = 0;
    bool ruined = false;
    int getKillCount() const override { return kills; }
    int getLossCount() const override { return losses; }
    int getBattleSeconds() const override { return seconds; }
    bool isEnemyBaseDestroyed() const override { return ruined; }
};

// Sets the type to int itself; tests for float or text change it afterwards. A parse failure is
// reported with EXPECT because ASSERT cannot be used in a function that returns a value.
MCondition condition(const std::string& text) {
    MCondition c;
    EXPECT_TRUE(parse(text, &c)) << text;
    c.type = MCondition::kTypeInt;
    return c;
}

TEST(ConditionExamTest, ConditionsAgainstTheCounters) {
    const struct {
        // Each key reads one counter only, so the others can stay 0. The Ruin rows follow the flag
        // alone: "@Ruin=0" holds when the base is destroyed, whatever its operator and value say.
        // A counter key written with '$' fails even with 5 kills, and so does an unknown key.
        const char* condition;
        int kills, losses, seconds;
        bool ruined;
        bool expected;
    } cases[] = {
        {"@Time<=120", 0, 0, 0, false, true},     {"@Time<=120", 0, 0, 120, false, true},
        {"@Time<=120", 0, 0, 121, false, false},  {"@Time<120", 0, 0, 120, false, false},
        {"@Kill>=10", 10, 0, 0, false, true},     {"@Kill>=10", 9, 0, 0, false, false},
        {"@Kill>10", 10, 0, 0, false, false},     {"@Kill>10", 11, 0, 0, false, true},
        {"@Kill=3", 3, 0, 0, false, true},        {"@Kill=3", 4, 0, 0, false, false},
        {"@Kill!=0", 0, 0, 0, false, false},      {"@Kill!=0", 1, 0, 0, false, true},
        {"@Loss<3", 0, 2, 0, false, true},        {"@Loss<3", 0, 3, 0, false, false},
        {"@Loss<=0", 0, 0, 0, false, true},       {"@Kill=", 0, 0, 0, false, true},   // empty value reads 0
        {"$Ruin", 0, 0, 0, true, true},           {"$Ruin", 0, 0, 0, false, false},
        {"@Ruin=0", 0, 0, 0, true, true},         {"@Ruin=0", 0, 0, 0, false, false},
        {"$Kill", 5, 0, 0, true, false},          {"@Foo=1", 1, 1, 1, true, false},
        {"@kill>=0", 5, 0, 0, false, false},      // keys are case-sensitive
        {"@Kill>=-2147483648", -2147483647 - 1, 0, 0, false, true},
        {"@Kill<2147483647", -2147483647 - 1, 0, 0, false, true},   // no overflow in the difference
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.condition << " kills " << c.kills << " losses " << c.losses
                                        << " seconds " << c.seconds << " ruined " << c.ruined);
        Counters counters;
        counters.kills = c.kills;
        counters.losses = c.losses;
        counters.seconds = c.seconds;
        counters.ruined = c.ruined;
        MCondition cond = condition(c.condition);
        // The last row guards against comparing by subtraction: -2147483648 minus 2147483647 would
        // wrap to 1 in 32 bits and make the smaller number look greater.
        EXPECT_EQ(c.expected, ConditionExam::testCondition(&cond, counters));
    }
}

TEST(ConditionExamTest, LogsAndTheJudgesCounters) {
    Counters counters;
    counters.kills = 12;
    MCondition cond = condition("@Kill>=10");
    eng::LogCapture log;

    // The form of testCondition without a counters argument uses the pointer set here. With none
    // set it logs the assertion and answers false.
    ConditionExam::setCounters(nullptr);
    EXPECT_FALSE(ConditionExam::testCondition(&cond));
    EXPECT_TRUE(log.contains("Assert failed: TestCondition without battle counters"));

    ConditionExam::setCounters(&counters);
    EXPECT_TRUE(ConditionExam::testCondition(&cond));
    // The line shows key, operator code, value type and value, in that order.
    EXPECT_TRUE(log.contains("TestCondition: Kill G i 10"));
    // The counters are local to this test, so the shared pointer must not keep their address after
    // it ends.
    ConditionExam::setCounters(nullptr);

    MCondition flag = condition("$Ruin");
    ConditionExam::testCondition(&flag, counters);
    // A flag has no value, so the line ends with the blank after the type.
    EXPECT_TRUE(log.contains("TestCondition: Ruin b i "));

    log.clear();
    EXPECT_FALSE(ConditionExam::conditionCompare(nullptr, &counters.kills));
    EXPECT_TRUE(log.contains("Null Condition Compare"));
}

// The counter arrives as an untyped pointer, and the condition's type decides how it is read. The
// type and the thing pointed to must therefore agree.
TEST(ConditionExamTest, CompareByValueType) {
    MCondition c = condition("@Time>=2.5");
    c.type = MCondition::kTypeFloat;
    // 2.5 and 2.25 are exact in binary, so the equal case does not depend on rounding.
    float f = 2.5f;
    EXPECT_TRUE(ConditionExam::conditionCompare(&c, &f));
    f = 2.25f;
    EXPECT_FALSE(ConditionExam::conditionCompare(&c, &f));

    MCondition s = condition("@Name=abc");
    s.type = MCondition::kTypeText;
    EXPECT_TRUE(ConditionExam::conditionCompare(&s, "abc"));
    EXPECT_FALSE(ConditionExam::conditionCompare(&s, "abd"));
    // The counter is the left side of the comparison and the condition's value the right side.
    s.op = MCondition::kLess;   // the counter "abb" is below the value "abc"
    EXPECT_TRUE(ConditionExam::conditionCompare(&s, "abb"));

    MCondition flag = condition("$Ruin");
    int one = 1;
    // conditionCompare has no answer for the flag operator 'b' and gives false even when the
    // counter is 1. Flags are judged in testCondition instead.
    EXPECT_FALSE(ConditionExam::conditionCompare(&flag, &one));
    MCondition odd = condition("@Kill=1");
    // An unknown operator is false although counter and value are both 1.
    odd.op = 'x';
    EXPECT_FALSE(ConditionExam::conditionCompare(&odd, &one));

    // An int counter compared with a float condition is handed over as a float.
    Counters counters;
    counters.seconds = 3;
    // 3 seconds become 3.0, which is at least 2.5. Reading the int's bytes as a float would give a
    // number close to zero, and the condition would fail.
    EXPECT_TRUE(ConditionExam::testCondition(&c, counters));
}

// The language table is global, so it is emptied before and after each test. Otherwise a text set
// by one test could hide that another one lacks it.
class ConditionDescTest : public ::testing::Test {
protected:
    void SetUp() override { gLanguage.purge(); }
    void TearDown() override { gLanguage.purge(); }
    static void text(const char* key, const std::string& value) {
        gLanguage.setString(key, static_cast<unsigned>(std::strlen(key)), value.data(),
                            static_cast<unsigned>(value.size()));
    }
    static std::string desc(const std::string& condText) {
        MCondition c = condition(condText);
        return MapCondition::getConditionDesc(&c);
    }
};

TEST_F(ConditionDescTest, TextsFromTheLanguage) {
    text("cond_time_desc", "%d:%02d");
    text("cond_kill_desc", "kill %d");
    text("cond_loss_desc", "lose at most %d (100%%)");
    text("destroy_the_enemy_base", "Destroy the enemy base 100%");
    // The time text gets minutes and seconds: 120 is 2 and 0, and 185 is 3 and 5, which %02d pads
    // to "3:05".
    EXPECT_EQ("2:00", desc("@Time<=120"));
    EXPECT_EQ("3:05", desc("@Time<=185"));
    EXPECT_EQ("kill 10", desc("@Kill>=10"));
    EXPECT_EQ("lose at most 3 (100%)", desc("@Loss<=3"));
    EXPECT_EQ("Destroy the enemy base 100%", desc("$Ruin"));   // a plain text, not a format
    // An empty value counts as 0 here, just as it does when the condition is tested.
    EXPECT_EQ("kill 0", desc("@Kill>="));
    EXPECT_EQ("", desc("@Foo>=1"));

    eng::LogCapture log;
    EXPECT_EQ("", MapCondition::getConditionDesc(nullptr));
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Map/MapCondition function:getConditionDesc"));
}

TEST_F(ConditionDescTest, UnfitTextsGiveNothing) {
    eng::LogCapture log;
    EXPECT_EQ("", desc("@Kill>=10"));   // no language text at all
    EXPECT_TRUE(log.contains("Condition description: no language text \"cond_kill_desc\""));

    // The format comes from language data, so its placeholders must match the numbers passed: one
    // for kills, two for time. A wrong type, an extra placeholder or a lone '%' gives an empty
    // description instead of reading arguments that are not there.
    const struct {
        const char* key;
        const char* value;
        const char* condition;
    } cases[] = {
        {"cond_kill_desc", "kill %s", "@Kill>=10"},         // would read a text that was never passed
        {"cond_kill_desc", "kill %d and %d", "@Kill>=10"},  // more numbers than there are
        {"cond_kill_desc", "kill %ld", "@Kill>=10"},
        {"cond_kill_desc", "kill %", "@Kill>=10"},
        {"cond_time_desc", "%d:%d:%d", "@Time<=10"},
        {"cond_time_desc", "%300d", "@Time<=10"},           // longer than a description may be
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Each row replaces the text stored under its key, so no earlier row affects the result.
        text(c.key, c.value);
        EXPECT_EQ("", desc(c.condition));
    }
    // A description holds at most 255 characters. One of 256 is dropped whole, not cut to fit.
    text("destroy_the_enemy_base", std::string(256, 'd'));
    EXPECT_EQ("", desc("$Ruin"));
    text("destroy_the_enemy_base", std::string(255, 'd'));
    EXPECT_EQ(std::string(255, 'd'), desc("$Ruin"));
}

TEST(LevelBonusGroupTest, OrderAndBounds) {
    LevelBonusGroup group;
    eng::LogCapture log;
    // A null bonus is logged and not stored, so the count stays 0.
    group.addBonus(static_cast<LevelBonus*>(nullptr));
    EXPECT_EQ(0, group.getCount());
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Map/MapCondition function:addBonus"));

    // The group takes over each bonus and keeps them in the order they were added.
    group.addBonus(bonus("+Gem:10v:$Ruin"));
    group.addBonus(bonus("+Gem:20%:@Time<=180"));
    ASSERT_EQ(2, group.getCount());
    EXPECT_EQ("Ruin", group.getBonusAt(0)->condition.key);
    EXPECT_EQ("Time", group.getBonusAt(1)->condition.key);

    log.clear();
    // With two bonuses the valid indexes are 0 and 1, so the count itself is already out of range
    // and gives null.
    EXPECT_EQ(nullptr, group.getBonusAt(2));
    EXPECT_EQ(nullptr, group.getBonusAt(-1));
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Map/MapCondition function:getBonusAt"));
    group.removeAllBonus();
    EXPECT_EQ(0, group.getCount());
}

} // namespace
