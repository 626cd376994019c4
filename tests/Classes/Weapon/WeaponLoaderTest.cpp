/*
 * Feeds small XML texts to the weapon loader and compares the weapon types it builds, field by
 * field, with what the attributes say. Most loader tests go through one helper that parses a
 * string and returns an owning list; the tests for failures call the loader directly, because that
 * helper expects success. Captured log lines serve as a second result, since a refused weapon is
 * reported there while the parse itself still succeeds. The last two tests leave XML out and check
 * the static name tables, the sound class and the texture paths on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/FighterManager.h"
#include "Weapon/WeaponLoader.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"
#include "../Model/ScrambledPackage.h"

namespace {

// The expectation inside is not fatal: when parsing fails the test is marked as failed but still
// gets the list back, perhaps empty, so callers check its size with ASSERT before they index it. A
// null filter lets every named type through.
WeaponLoader::TypeList parse(const std::string& xml, const std::vector<std::string>* filter = nullptr) {
    WeaponLoader loader;
    WeaponLoader::TypeList out;
    EXPECT_TRUE(loader.parseFromXml(out, xml.data(), xml.size(), filter));
    return out;
}

// The pointer is borrowed from the list and dies with it. An unknown name gives null, and the
// callers use the result unchecked, so a misspelt name here crashes the test instead of failing
// it.
const WeaponType* byName(const WeaponLoader::TypeList& list, const std::string& name) {
    for (const auto& t : list)
        if (t->name == name) return t.get();
    return nullptr;
}

// Each entry leaves out different attributes, so the tests can read defaults from it: bullet01 has
// no max_speed, mi04 no mode, and heal01 no id. The order of the entries matters too, because the
// first and last are looked up by index.
const char kFile[] = R"(<?xml version="1.0"?>
<weapons>
  <w name="bullet01" type="attack" id="1" orbit="p2p" speed_mode="constant" init_speed="300" splash="0" mode="discrete"><anim ex="bullet"/></w>
  <w name="mi04" type="betray" id="4" orbit="track" speed_mode="fadein" init_speed="100" max_speed="400" re_lock="1"/>
  <w name="beam01" type="attack" id="2" orbit="linear" speed_mode="instant" mode="continous" attach_source="1"/>
  <w name="gather01" type="gather" id="3" orbit="zero" speed_mode="instant" mode="continous"/>
  <w name="heal01" type="heal" orbit="linear" speed_mode="instant" chain="arc"><anim body="b" tail="t" ex="e"/></w>
</weapons>)";

TEST(WeaponLoaderTest, ReadsEveryTypeWithItsFieldsInFileOrder) {
    // The capture has to exist before parsing starts, or the lines checked at the end would be
    // missed.
    eng::LogCapture log;
    WeaponLoader::TypeList list = parse(kFile);
    ASSERT_EQ(5u, list.size());
    EXPECT_EQ("bullet01", list[0]->name);
    EXPECT_EQ("heal01", list[4]->name);

    const WeaponType* bullet = byName(list, "bullet01");
    EXPECT_EQ(kWeaponTypeAttack, bullet->type);
    EXPECT_EQ(1, bullet->id);
    EXPECT_EQ(kWeaponOrbitP2P, bullet->orbit);
    EXPECT_EQ(kWeaponSpeedConstant, bullet->speedMode);
    EXPECT_EQ(kWeaponModeDiscrete, bullet->mode);
    // Only init_speed is given for this weapon, so its 300 also becomes the maximum.
    EXPECT_FLOAT_EQ(300, bullet->maxSpeed);
    // The attribute splash="0" is present in the entry but must leave its bit clear.
    EXPECT_EQ(0, bullet->flags);
    EXPECT_STREQ("bullet", bullet->getExplodeAnimation());
    EXPECT_FALSE(bullet->bodyAnimation);

    const WeaponType* mi = byName(list, "mi04");
    EXPECT_EQ(kWeaponTypeBetray, mi->type);
    EXPECT_EQ(kWeaponOrbitTrack, mi->orbit);
    EXPECT_FLOAT_EQ(100, mi->initSpeed);
    EXPECT_FLOAT_EQ(400, mi->maxSpeed);
    EXPECT_EQ(kWeaponFlagReLock, mi->flags);
    // A missing mode is stored as -1, which is distinct from the codes for discrete and continous.
    EXPECT_EQ(-1, mi->mode);

    const WeaponType* beam = byName(list, "beam01");
    EXPECT_EQ(kWeaponModeContinous, beam->mode);
    EXPECT_TRUE(beam->hasFlag(kWeaponFlagAttachSource));
    EXPECT_EQ(kWeaponTypeGather, byName(list, "gather01")->type);

    const WeaponType* heal = byName(list, "heal01");
    EXPECT_EQ(kWeaponTypeHeal, heal->type);
    // A missing id reads as 0, unlike a missing mode.
    EXPECT_EQ(0, heal->id);
    EXPECT_TRUE(heal->isChain());
    EXPECT_EQ("b", *heal->bodyAnimation);
    EXPECT_EQ("t", *heal->tailAnimation);
    EXPECT_STREQ("e", heal->getExplodeAnimation());
    EXPECT_FALSE(bullet->isChain());

    EXPECT_TRUE(log.contains("Weapon Named: mi04"));
    EXPECT_TRUE(log.contains("weapon orbit: track"));
    EXPECT_TRUE(log.contains("weapon speed mode: fadein"));
    EXPECT_TRUE(log.contains("weapon mode: continous"));
}

// A maximum that is absent, empty or zero counts as not given, and the starting speed takes its
// place: 300 with max_speed="0" gives 300. A positive maximum stands even when the starting speed
// is zero or absent, so 0 and 50 give 50.
TEST(WeaponLoaderTest, MaximumSpeedFollowsTheStartingSpeedWhenNotGiven) {
    const struct {
        const char* attrs;
        float max;
    } cases[] = {
        {R"(init_speed="300")", 300},
        {R"(init_speed="300" max_speed="0")", 300},
        {R"(init_speed="300" max_speed="")", 300},
        {R"(init_speed="0" max_speed="50")", 50},
        {R"(max_speed="50")", 50},
        {R"(init_speed="120" max_speed="500")", 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        // The attributes are pasted into a one-weapon document, which for the first case reads
        // <x><w name="a" type="attack" init_speed="300"/></x>. The root's name does not matter to
        // the loader: x works as well as weapons.
        WeaponLoader::TypeList list = parse(std::string(R"(<x><w name="a" type="attack" )") + c.attrs + "/></x>");
        ASSERT_EQ(1u, list.size());
        EXPECT_FLOAT_EQ(c.max, list[0]->maxSpeed);
    }
}

// An attribute is read as a number and then reduced to one bit, so pierce="2" sets the same bit as
// pierce="1" would. Each case compares the whole flag byte, which also catches a bit set by the
// wrong attribute.
TEST(WeaponLoaderTest, FlagAttributesSetOnNonZeroAndClearOnZeroOrEmpty) {
    const struct {
        const char* attrs;
        unsigned char flags;
    } cases[] = {
        {R"(keep_lock="0")", 0},
        {"", 0},
        {R"(keep_lock="1")", kWeaponFlagKeepLock},
        {R"(pierce="2")", kWeaponFlagPierce},
        {R"(splash="1" re_lock="1")", kWeaponFlagSplash | kWeaponFlagReLock},
        {R"(attach_source="")", 0},
        {R"(re_lock="1" pierce="1" splash="1" keep_lock="1" attach_source="1")", 0x5b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        WeaponLoader::TypeList list = parse(std::string(R"(<x><w name="a" type="heal" )") + c.attrs + "/></x>");
        ASSERT_EQ(1u, list.size());
        // In the last case all five attributes are on and the byte must be 0x5b, binary 01011011:
        // five bits for five flags, with the other three clear.
        EXPECT_EQ(c.flags, list[0]->flags);
    }
}

// A refused weapon must not leave its anim child behind for a neighbour to pick up. The three bad
// entries stand before the good one and carry the body "stray", so a leak would show as a wrong
// body on "good" or as an extra list entry.
TEST(WeaponLoaderTest, AWeaponWithoutAUsableTypeIsSkippedWithItsAnim) {
    eng::LogCapture log;
    WeaponLoader::TypeList list = parse(R"(<x>
        <w name="laser" type="laser"><anim body="stray"/></w>
        <w type="attack"><anim body="stray"/></w>
        <w name="notype"><anim body="stray"/></w>
        <w name="good" type="attack"><anim body="mine"/></w>
      </x>)");
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("good", list[0]->name);
    EXPECT_EQ("mine", *list[0]->bodyAnimation);
    EXPECT_TRUE(log.contains("Assert failed: unkown weapon"));
    EXPECT_TRUE(log.contains("Assert failed: Weapon without a name"));
    EXPECT_TRUE(log.contains("Assert failed: Weapon without a type"));
    // The type is checked before the name is logged, so a refused weapon leaves no "Weapon Named"
    // line.
    EXPECT_FALSE(log.contains("Weapon Named: laser"));
}

TEST(WeaponLoaderTest, AFilterMakesOnlyTheNamedTypes) {
    std::string xml = "<weapons>";
    for (int i = 0; i < 10; ++i) {
        // The names run w0 to w3, beam01, then w5 to w9, which puts accepted input between
        // rejected entries on both sides. The body carries the index, so b4 proves that the anim
        // came from the right weapon.
        std::string name = i == 4 ? "beam01" : "w" + std::to_string(i);
        // The rejected types carry an anim that would be refused if it were read.
        xml += R"(<w name=")" + name + R"(" type="attack"><anim body="b)" + std::to_string(i) + R"("/></w>)";
    }
    xml += "</weapons>";
    const std::vector<std::string> filter = {"beam01"};
    WeaponLoader::TypeList list = parse(xml, &filter);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("beam01", list[0]->name);
    EXPECT_EQ("b4", *list[0]->bodyAnimation);

    // A loader that was given no filter ignores nothing.
    WeaponLoader loader;
    EXPECT_FALSE(loader.shouldIgnore("anything"));
}

TEST(WeaponLoaderTest, MalformedOrMissingInputMakesNothing) {
    WeaponLoader loader;
    WeaponLoader::TypeList out;
    // The w element is opened but not closed, so the error comes after a complete weapon tag has
    // been read. The output must stay empty even so: a failed parse hands over no partial list.
    const std::string bad = R"(<x><w name="a" type="attack"></x>)";
    EXPECT_FALSE(loader.parseFromXml(out, bad.data(), bad.size()));
    EXPECT_TRUE(out.empty());

    eng::LogCapture log;
    // Null data with a length of 5 and real data with a length of 0 are refused by separate
    // checks, each with its own message.
    EXPECT_FALSE(loader.parseFromXml(out, nullptr, 5));
    EXPECT_FALSE(loader.parseFromXml(out, "<x/>", 0));
    EXPECT_TRUE(log.contains("Assert failed: WeaponLoader: null data"));
    EXPECT_TRUE(log.contains("Assert failed: WeaponLoader: empty data"));

    // A name over the limit drops that one weapon, not the whole document: the parse returns true
    // with an empty list. The log gives the length, 200, and must not repeat the name itself.
    const std::string longName(200, 'n');
    const std::string xml = R"(<x><w name=")" + longName + R"(" type="attack"/></x>)";
    // Earlier messages are dropped so that the checks below see only this parse.
    log.clear();
    EXPECT_TRUE(loader.parseFromXml(out, xml.data(), xml.size()));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.contains("Weapon name of 200 characters refused (at most 127)"));
    for (const std::string& line : log.lines()) EXPECT_EQ(std::string::npos, line.find(longName));
}

TEST(WeaponLoaderTest, LoadsTheScrambledPackageFile) {
    ScrambledPackage package("weapon-file");
    package.writeScrambled("weapons.xml", kFile);
    WeaponLoader loader;
    WeaponLoader::TypeList out;
    ASSERT_TRUE(loader.loadFromRawFileNamed("weapons.xml", out));
    EXPECT_EQ(5u, out.size());

    eng::LogCapture log;
    WeaponLoader::TypeList none;
    // A file that cannot be read makes the call return false and puts the file's name in the log.
    EXPECT_FALSE(loader.loadFromRawFileNamed("missing.xml", none));
    EXPECT_TRUE(log.contains("Weapon file missing.xml cannot be read"));
}

TEST(WeaponTypeTest, NameTables) {
    EXPECT_EQ(kWeaponModeContinous, WeaponType::name2WeaponMode("continous"));
    // The table knows only the spelling used in the weapon files, "continous", so the dictionary
    // spelling is unknown and gives -1.
    EXPECT_EQ(-1, WeaponType::name2WeaponMode("continuous"));
    EXPECT_EQ(kWeaponOrbitTrack, WeaponType::name2Orbit("track"));
    EXPECT_EQ(-1, WeaponType::name2Orbit("x"));
    EXPECT_EQ(-1, WeaponType::name2Orbit(nullptr));
    EXPECT_EQ(kWeaponSpeedInstant, WeaponType::name2SpeedMode("instant"));
    EXPECT_EQ(kWeaponTypeBetray, WeaponType::name2Type("betray"));
    // Codes outside a table give null in this direction, where unknown names give -1 in the other.
    // Callers need to test for null before they print a result.
    EXPECT_EQ(nullptr, WeaponType::code2SpeedMode(6));
    EXPECT_EQ(nullptr, WeaponType::code2Orbit(-1));
    EXPECT_STREQ("fadeoutin", WeaponType::code2SpeedMode(4));
    EXPECT_STREQ("zero", WeaponType::code2Orbit(3));
    EXPECT_STREQ("gather", WeaponType::code2TypeName(2));
    EXPECT_STREQ("continous", WeaponType::code2WeaponMode(1));
    // Codes 0 to 3 each build a type that carries its own code; the values just outside, 4 and -1,
    // build nothing.
    for (int code = 0; code < 4; ++code) EXPECT_EQ(code, WeaponType::makeType(code)->type);
    EXPECT_EQ(nullptr, WeaponType::makeType(4));
    EXPECT_EQ(nullptr, WeaponType::makeType(-1));
}

// The class depends on how the name begins, and the prefixes differ in length: "bu" is already
// enough for 1 and "mi04" gives 2, but "bea" is still 0 and only "beam" gives 3. Anything else,
// the empty name included, falls back to 0.
TEST(WeaponTypeTest, SoundClassComesFromTheNamePrefix) {
    const struct {
        const char* name;
        int cls;
    } cases[] = {{"b", 0},      {"bea", 0},    {"beam", 3}, {"beam01", 3}, {"bullet", 1},
                 {"missile", 2}, {"mi04", 2},  {"zz", 0},   {"", 0},       {"bu", 1}};
    for (const auto& c : cases) {
        std::unique_ptr<WeaponType> t = WeaponType::makeType(0);
        t->name = c.name;
        EXPECT_EQ(c.cls, t->getClass()) << c.name;
    }
    // The flag picks the letter e or w, and the two numbers follow, joined by an underscore.
    EXPECT_EQ("img/Bullet/e3_2.png", WeaponType::getBuiltinTexture(3, 2, true));
    EXPECT_EQ("img/Bullet/w3_2.png", WeaponType::getBuiltinTexture(3, 2, false));
    EXPECT_EQ("w_4_5.png", WeaponType::getExpandTexture(4, 5));
}

} // namespace
