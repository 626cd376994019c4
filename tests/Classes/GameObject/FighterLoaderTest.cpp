/*
 * Feeds small fighter documents to FighterLoader and checks both the FighterType that comes out
 * and the lines it logs. Most tests go through parse(), which expects the loader to succeed even
 * when single values are bad, so a refused value shows as a default in the type plus a message in
 * the log. A test that checks messages therefore opens its LogCapture before it parses. oneLevel()
 * wraps a class and one level body into a full document for the rules that depend on the class.
 * The last two tests call the loader directly, for input it refuses as a whole and for loading by
 * file name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GameObject/FighterLoader.h"
#include "GameObject/FighterType.h"
#include "engine/base/Log.h"
#include "../Model/ScrambledPackage.h"

namespace {

// The atts promise 15 levels while two are present, and the first upgrade carries an attack that a
// gatherer must ignore. Level 2 leaves out the meter, the arm and the thruster, which shows
// whether anything leaks over from level 1. The scrambled file test writes this same text to its
// package.
const char kGatherer[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<fighter>
  <atts name="gatherer01" type="gatherer" desc="d" num="1" levels="15" can_gather="1" can_move="1" bound_box="60;80" evolution_cond="gatherer02,25000,100,10"/>
  <levels>
    <lv1>
      <animation explode="fighterEx"/>
      <weapon ref="gather01" lv="1"/>
      <upgrade max_hp="100" speed="80" gather_speed="5" range="120" capacity="20" build_time="3000" build_cd="1000" build_cost="50" upg_cost="100" thruster="0,-20,180" attack="50"/>
      <gather_meter meter_rect="10,10,20,40" position="1,2"/>
      <gather_arm anchor="5,5" position="20,30" normal_angle="30" rotate_angle="20" rotate_speed="40" side="left"/>
    </lv1>
    <lv2>
      <weapon ref="gather01" lv="2"/>
      <upgrade max_hp="130" speed="85" gather_speed="6" range="125" capacity="24" build_cost="55" upg_cost="160"/>
    </lv2>
  </levels>
</fighter>)";

// The loader fills the type through a plain pointer, so the type is made first and outlives the
// loader. The 1 given to setFighterType does not become the id: that comes from the file's num,
// and a document without a fighter root leaves it 0.
std::unique_ptr<FighterType> parse(const std::string& xml) {
    auto type = std::make_unique<FighterType>();
    FighterLoader loader;
    loader.setFighterType(type.get(), 1);
    EXPECT_TRUE(loader.parseFromXml(xml.data(), xml.size()));
    return type;
}

// A one-level file of the given class with the given `upgrade` attributes (and more
// level elements after it).
std::string oneLevel(const std::string& atts, const std::string& levelBody) {
    // The atts come before the levels because the loader decides which upgrade fields to read from
    // the class flags it has met so far.
    return R"(<fighter><atts name="f" num="21" )" + atts + "/><levels><lv1>" + levelBody + "</lv1></levels></fighter>";
}
const std::string kAttacker = R"(type="blood-a" can_attack="1" can_move="1")";
const std::string kGuardian = R"(type="guardian" can_attack="1")";

TEST(FighterLoaderTest, ReadsTheClassAndItsLevels) {
    eng::LogCapture log;
    std::unique_ptr<FighterType> t = parse(kGatherer);
    EXPECT_EQ(kFighterGatherer, t->type);
    EXPECT_EQ(1, t->id);
    EXPECT_EQ("gatherer01", t->name);
    EXPECT_EQ("d", t->desc);
    EXPECT_EQ(kFighterCanGather | kFighterCanMove, t->flags);
    EXPECT_FLOAT_EQ(60, t->boundBox.width);
    EXPECT_FLOAT_EQ(80, t->boundBox.height);
    // The count is the file's own claim and is independent of the levels read: 15 here, against
    // the two entries that levels() holds below.
    EXPECT_EQ(15, t->levelCount);
    ASSERT_TRUE(t->evolution);
    EXPECT_EQ("gatherer02", t->evolution->target);
    EXPECT_EQ(25000, t->evolution->gemCost);
    EXPECT_EQ(100, t->evolution->fragmentId);
    EXPECT_EQ(10, t->evolution->fragmentCount);
    EXPECT_EQ(2u, t->levels().size());

    const FighterLevel* lv1 = t->getLevel(1);
    ASSERT_TRUE(lv1);
    EXPECT_EQ(100, lv1->maxHp);
    EXPECT_FLOAT_EQ(80, lv1->speed);
    EXPECT_EQ(5, lv1->gatherSpeed);
    EXPECT_EQ(120, lv1->range);
    EXPECT_EQ(20, lv1->capacity);
    EXPECT_EQ(3000, lv1->buildTime);
    EXPECT_EQ(1000, lv1->buildCd);
    EXPECT_EQ(50, lv1->buildCost);
    EXPECT_EQ(100, lv1->upgCost);
    EXPECT_EQ(0, lv1->attack) << "a gatherer reads no attack";
    EXPECT_EQ(0, lv1->splashRadius);
    // The file does not mention this field, so 1 is its default, unlike the zeros of the other
    // absent numbers.
    EXPECT_EQ(1, lv1->actionRepeat);
    EXPECT_EQ("fighterEx", lv1->explodeAnimation);
    EXPECT_EQ("gather01", lv1->weaponName);
    EXPECT_EQ(1u, lv1->getThrusterNum());
    EXPECT_EQ(0u, lv1->getMuzzleNum());
    ASSERT_TRUE(lv1->gatherMeter);
    EXPECT_FLOAT_EQ(10, lv1->gatherMeter->meterRect.origin.x);
    EXPECT_FLOAT_EQ(40, lv1->gatherMeter->meterRect.size.height);
    ASSERT_EQ(1u, lv1->gatherArms.size());
    const GatherArm& arm = lv1->gatherArms[0];
    EXPECT_EQ('l', arm.side);
    EXPECT_FLOAT_EQ(5, arm.anchor.x);
    EXPECT_FLOAT_EQ(30, arm.position.y);
    EXPECT_FLOAT_EQ(30, arm.normalAngle);
    EXPECT_FLOAT_EQ(20, arm.rotateAngle);
    EXPECT_FLOAT_EQ(40, arm.rotateSpeed);

    const FighterLevel* lv2 = t->getLevel(2);
    ASSERT_TRUE(lv2);
    EXPECT_EQ(130, lv2->maxHp);
    EXPECT_EQ(2, lv2->weaponLevel);
    // Levels do not inherit from each other: level 1 has a meter, and level 2 has none because its
    // own element lacks one.
    EXPECT_FALSE(lv2->gatherMeter);
    EXPECT_EQ(nullptr, t->getLevel(3));
    EXPECT_EQ(nullptr, t->getLevel(-1));
    // Cut to eight bits, 257 would become 1, a level that exists. The null shows that the number
    // is looked up whole.
    EXPECT_EQ(nullptr, t->getLevel(257));

    EXPECT_TRUE(log.contains("Evolution: gatherer02 25000 100 10"));
    EXPECT_TRUE(log.contains("Parsing Level: 1"));
    EXPECT_TRUE(log.contains("Parsing Level: 2"));
    std::vector<std::string> lines = log.lines();
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "One Level Parsed!"));
    EXPECT_FALSE(log.containsSubstring("Assert failed"));
}

TEST(FighterLoaderTest, UpgradeRulesDependOnTheClass) {
    {
        std::unique_ptr<FighterType> t = parse(oneLevel(kAttacker, R"(<upgrade attack="40" attack_range="200" attack_interval="900" max_target="2" pierce_count="3" pierce_range="150" speed="95" max_hp="10" gather_speed="9" heal_speed="9"/>)"));
        const FighterLevel* lv = t->getLevel(1);
        EXPECT_EQ(40, lv->attack);
        EXPECT_EQ(200, lv->attackRange);
        EXPECT_EQ(900, lv->attackInterval);
        EXPECT_EQ(2, lv->maxTarget);
        EXPECT_EQ(3, lv->pierceCount);
        EXPECT_EQ(150, lv->pierceRange);
        EXPECT_EQ(30, lv->splashRadius) << "an attacker without splash_radius gets 30";
        EXPECT_FLOAT_EQ(95, lv->speed);
        // The file gives 9 for gathering and for healing, but this class has neither can_gather
        // nor can_heal, so both stay 0.
        EXPECT_EQ(0, lv->gatherSpeed);
        EXPECT_EQ(0, lv->healSpeed);
    }
    {
        // A class that cannot move keeps speed 0; a healer reads its heal fields.
        std::unique_ptr<FighterType> t = parse(oneLevel(R"(type="repairer" can_heal="1")",
                                                         R"(<upgrade heal_speed="7" heal_interval="800" range="170" max_target="3" heal_all="1" speed="90" attack="5"/>)"));
        const FighterLevel* lv = t->getLevel(1);
        EXPECT_EQ(7, lv->healSpeed);
        EXPECT_EQ(800, lv->healInterval);
        EXPECT_EQ(170, lv->range);
        EXPECT_EQ(3, lv->maxTarget);
        EXPECT_TRUE(lv->healAll);
        EXPECT_FLOAT_EQ(0, lv->speed);
        EXPECT_EQ(0, lv->attack);
    }
    {
        // Chains are stated by every upgrade: a later one without them resets them.
        std::unique_ptr<FighterType> t = parse(oneLevel(kAttacker, R"(<upgrade chains="3" splash_radius="12"/><upgrade max_hp="5"/>)"));
        EXPECT_EQ(0, t->getLevel(1)->chains);
        // The splash radius is restated as well: the first upgrade sets 12, the second names none
        // and puts the attacker's default of 30 back.
        EXPECT_EQ(30, t->getLevel(1)->splashRadius);
        EXPECT_EQ(5, t->getLevel(1)->maxHp);
    }
    {
        // The class flags are read from atts, so atts after levels leaves them unset.
        std::unique_ptr<FighterType> t =
            parse(R"(<fighter><levels><lv1><upgrade attack="40" max_hp="7"/></lv1></levels><atts name="f" type="blood-a" can_attack="1"/></fighter>)");
        EXPECT_EQ(0, t->getLevel(1)->attack);
        EXPECT_EQ(7, t->getLevel(1)->maxHp);
        EXPECT_TRUE(t->canAttack());
    }
}

TEST(FighterLoaderTest, GuardianArmorAndTurnRate) {
    // Armor must be exactly two numbers. With one or three the pair stays 0 and 0, so a partly
    // usable list is not half applied, and the missing attribute has a message of its own.
    const struct {
        const char* upgrade;
        int armor0, armor1;
        float conf;
        const char* logged;
    } cases[] = {
        {R"(armor="3,4" guardian_conf="25")", 3, 4, 25, "Armor: 3 4"},
        {R"(armor="3")", 0, 0, 0, "Assert failed: Invalid Armor!"},
        {R"(armor="1,2,3")", 0, 0, 0, "Assert failed: Invalid Armor!"},
        {"", 0, 0, 0, "Assert failed: Null Armor!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upgrade);
        eng::LogCapture log;
        std::unique_ptr<FighterType> t = parse(oneLevel(kGuardian, std::string("<upgrade ") + c.upgrade + "/>"));
        const FighterLevel* lv = t->getLevel(1);
        EXPECT_EQ(c.armor0, lv->armor[0]);
        EXPECT_EQ(c.armor1, lv->armor[1]);
        // For a guardian the turn rate is present even when the file omits it, with the value 0.
        // For the attacker at the end it is absent altogether, so code has to test for it before
        // reading.
        ASSERT_TRUE(lv->guardianConf);
        EXPECT_FLOAT_EQ(c.conf, *lv->guardianConf);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(log.containsSubstring("Armor: "));
    }
    // An attacker reads neither.
    std::unique_ptr<FighterType> t = parse(oneLevel(kAttacker, R"(<upgrade armor="3,4" guardian_conf="9"/>)"));
    EXPECT_EQ(0, t->getLevel(1)->armor[0]);
    EXPECT_FALSE(t->getLevel(1)->guardianConf);
}

TEST(FighterLoaderTest, WeaponLevelOrColour) {
    std::unique_ptr<FighterType> t = parse(oneLevel(kAttacker, R"(<weapon ref="b1" lv="2" color="255,0,0"/>)"));
    EXPECT_EQ(2, t->getLevel(1)->weaponLevel);
    // The level wins over the colour: with both given, the colour stays black. The colour is taken
    // when lv is missing, as in the next document, and the level is then 0.
    EXPECT_EQ(eng::Color3B(0, 0, 0), t->getLevel(1)->weaponColor);

    t = parse(oneLevel(kAttacker, R"(<weapon ref="b1" color="255,0,0"/>)"));
    EXPECT_EQ(0, t->getLevel(1)->weaponLevel);
    EXPECT_EQ(eng::Color3B(255, 0, 0), t->getLevel(1)->weaponColor);
    EXPECT_EQ("b1", t->getLevel(1)->weaponName);

    eng::LogCapture log;
    t = parse(oneLevel(kAttacker, R"(<weapon ref="b1" lv="70000"/>)"));
    // Cut to 16 bits, 70000 would turn into 4464. The refused value leaves 1 instead, which also
    // differs from the 0 of a weapon given by colour.
    EXPECT_EQ(1, t->getLevel(1)->weaponLevel) << "a value that does not fit is refused, not cut";
    EXPECT_TRUE(log.contains("Fighter file: weapon lv 70000 out of range 0..65535"));
}

TEST(FighterLoaderTest, RepeatedLevelsAndLists) {
    eng::LogCapture log;
    std::unique_ptr<FighterType> t = parse(R"(<fighter><atts name="f" type="blood-a" can_attack="1"/><levels>
        <lv3><upgrade max_hp="10" defence="4" thruster="1,2,3"/></lv3>
        <lv3><upgrade max_hp="20" muzzles="1,2,3,4,5,6,7" thruster="4,5,6,7,8,9"/></lv3>
        <lv3><upgrade muzzles=""/></lv3>
      </levels></fighter>)");
    // The three lv3 elements fill one entry in turn. Health goes from 10 to 20 and stays there,
    // since the third names none, and the defence of 4 from the first survives both later
    // upgrades.
    ASSERT_EQ(1u, t->levels().size());
    const FighterLevel* lv = t->getLevel(3);
    EXPECT_EQ(20, lv->maxHp);
    EXPECT_EQ(4, lv->defence);
    // The second thruster list replaces the first instead of joining it: six values make two
    // triples, where appending would give nine values and three triples.
    EXPECT_EQ(2u, lv->getThrusterNum());
    EXPECT_FLOAT_EQ(4, (*lv->thrusters)[0]);
    EXPECT_TRUE(log.contains("Assert failed: Truster Dup!"));
    EXPECT_TRUE(log.contains("Assert failed: Invalid Muzzles Format!"));
    ASSERT_TRUE(lv->muzzles);
    EXPECT_EQ(7u, lv->muzzles->size()) << "an empty list keeps the earlier one";
    // Emptied so that the next message can come from getMuzzleNum() alone. Seven values hold two
    // full triples, and the one left over is reported when they are counted, while the list itself
    // keeps all seven.
    log.clear();
    EXPECT_EQ(2u, lv->getMuzzleNum());
    EXPECT_TRUE(log.contains("Assert failed: List of triples with a stray value"));
}

TEST(FighterLoaderTest, BadInputIsReportedAndParsingGoesOn) {
    const struct {
        const char* file;
        const char* logged;
    } cases[] = {
        {R"(<fighter><atts name="f" bound_box="60,80"/></fighter>)", "invalid data"},
        {R"(<fighter><atts name="f" type="bomber"/></fighter>)", "Assert failed: Invalid Fighter Type!"},
        {R"(<fighter><atts name="f" evolution_cond="x"/></fighter>)", "Assert failed: Invalid EvolutionCond!"},
        {R"(<fighter><atts name="f" evolution_cond="abc"/></fighter>)", "Assert failed: Invalid EvolutionCond!"},
        {R"(<fighter><atts name="f" evolution_cond="../up,1,2,3"/></fighter>)", "Assert failed: Invalid EvolutionCond!"},
        {R"(<fighter><atts name="f" evolution_cond="g2,1,2"/></fighter>)", "Assert failed: Invalid Upgrade Condition."},
        {R"(<fighter><atts name="f" levels="300"/></fighter>)", "Fighter file: level count 300 out of range 0..255"},
        {R"(<fighter><levels><lv><upgrade max_hp="1"/></lv></levels></fighter>)", "Assert failed: Level element without a number"},
        {R"(<fighter><levels><upgrade max_hp="1"/></levels></fighter>)", "Assert failed: Level data outside a level"},
        {R"(<fighter><levels><lv300/></levels></fighter>)", "Fighter file: level element \"lv\" + 3 characters is not a level of 1 to 255"},
        {R"(<fighter><levels><lv1x/></levels></fighter>)", "Fighter file: level element \"lv\" + 2 characters is not a level of 1 to 255"},
        {R"(<fighter><atts name="f" type="gatherer" can_gather="1"/><levels><lv1><gather_arm anchor="1" position="1,2,3"/></lv1></levels></fighter>)", "Assert failed: Invalid Arm Anchor!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A capture for each case, so that a message logged by an earlier document cannot satisfy
        // a later one.
        eng::LogCapture log;
        std::unique_ptr<FighterType> t = parse(c.file);
        EXPECT_TRUE(log.contains(c.logged));
    }

    // What the bad values left behind.
    std::unique_ptr<FighterType> t = parse(R"(<fighter><atts name="f" bound_box="60,80" levels="300" evolution_cond="abc"/></fighter>)");
    // The box needs a semicolon between its numbers, as in 60;80 above. With a comma neither side
    // is taken.
    EXPECT_FLOAT_EQ(0, t->boundBox.width);
    // Cut to eight bits, 300 would be 44. The count stays 0 instead.
    EXPECT_EQ(0, t->levelCount);
    EXPECT_FALSE(t->evolution);
    t = parse(R"(<fighter><atts name="f" evolution_cond="g2,1,2"/></fighter>)");
    // A target followed by too few numbers still leaves an evolution with its name, but the costs
    // stay 0. A lone word, as in the document before, leaves no evolution at all.
    ASSERT_TRUE(t->evolution);
    EXPECT_EQ("g2", t->evolution->target);
    EXPECT_EQ(0, t->evolution->gemCost);
    // Trailing letters, the number 0 and a missing number each fail to name a level, so no empty
    // entry is created for them.
    t = parse(R"(<fighter><levels><lv1x/><lv0/><lv/></levels></fighter>)");
    EXPECT_TRUE(t->levels().empty());
    t = parse(R"(<fighter><atts name="f" type="bomber"/></fighter>)");
    EXPECT_EQ(kFighterClassNone, t->type);

    // Outside the root nothing is read.
    t = parse(R"(<unit><atts name="f" num="3"/></unit>)");
    EXPECT_EQ("", t->name);
    EXPECT_EQ(0, t->id);
}

TEST(FighterLoaderTest, LongTextsAreRefusedAndLoggedByLength) {
    const std::string longName(300, 'q');
    eng::LogCapture log;
    std::unique_ptr<FighterType> t = parse(R"(<fighter><atts name=")" + longName + R"(" evolution_cond=")" + longName +
                                           R"(,1,2,3"/><levels><lv1><weapon ref=")" + longName + R"("/></lv1></levels></fighter>)");
    EXPECT_EQ("", t->name);
    EXPECT_FALSE(t->evolution);
    EXPECT_EQ("", t->getLevel(1)->weaponName);
    EXPECT_TRUE(log.contains("Fighter file: name of 300 characters refused (at most 127)"));
    EXPECT_TRUE(log.contains("Fighter file: weapon name of 300 characters refused (at most 127)"));
    EXPECT_TRUE(log.contains("Fighter file: reform target of 300 characters is not a usable file name"));
    // The messages give the length of a refused text, and no line may repeat the text itself.
    for (const std::string& line : log.lines()) EXPECT_EQ(std::string::npos, line.find(longName));
}

TEST(FighterLoaderTest, LoaderRefusesWhatItCannotParse) {
    FighterLoader loader;
    eng::LogCapture log;
    // The text is well formed and its length of 10 is right, so the refusal can come only from the
    // missing type.
    EXPECT_FALSE(loader.parseFromXml("<fighter/>", 10));
    EXPECT_TRUE(log.contains("Assert failed: FighterLoader: no FighterType to fill"));

    FighterType type;
    loader.setFighterType(&type);
    const std::string broken = R"(<fighter><atts name="f"></fighter>)";
    EXPECT_FALSE(loader.parseFromXml(broken.data(), broken.size()));
    EXPECT_EQ("", type.name) << "a malformed file fills nothing";
    // Null with a length and a real pointer with length 0 are both refused, even though a type is
    // now set.
    EXPECT_FALSE(loader.parseFromXml(nullptr, 4));
    EXPECT_FALSE(loader.parseFromXml("<a/>", 0));
}

TEST(FighterLoaderTest, ReadsTheScrambledPackageFile) {
    ScrambledPackage package("fighter-file");
    package.writeScrambled("Units/gatherer01", kGatherer);
    FighterType type;
    FighterLoader loader;
    loader.setFighterType(&type, 3);
    ASSERT_TRUE(loader.loadFromRawFileNamed("Units/gatherer01"));
    EXPECT_EQ("gatherer01", type.name);
    EXPECT_EQ(2u, type.levels().size());

    eng::LogCapture log;
    FighterType other;
    // One loader can serve several types: pointing it at another one before the next load is
    // enough.
    loader.setFighterType(&other);
    EXPECT_FALSE(loader.loadFromRawFileNamed("Units/none"));
    EXPECT_TRUE(log.contains("Fighter file Units/none cannot be read"));
}

} // namespace
