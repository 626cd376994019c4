/*
 * Checks how a giant's XML becomes a GiantType: textures, outline points, a tree of parts and the
 * guns mounted on them. Most tests go through two helpers, one that wraps part and gun elements in
 * a root and one that runs a fresh loader on the text. Parts and guns are packed number lists
 * whose meaning depends on position, and they refer to textures and to each other by number. The
 * tests therefore cover the order of values, what missing ones become, and the refusal of the
 * whole giant when a reference is bad.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "GameObject/GiantLoader.h"
#include "GameObject/GiantType.h"
#include "engine/base/Log.h"
#include "../Model/ScrambledPackage.h"

namespace {

// A part's "d" holds texture, mirror, anchor x and y, scale x and y, position x and y, rotation, z
// order and parent. A gun's holds part, muzzle x and y, attack, range, burst, shot interval,
// reload, splash radius, pierce count, turn speed and two flags. The tests below depend on these
// exact values.
const char kGiant[] = R"(<giant hp="5000" hp_slot="0,-120" drop_gem="10" drop_ore="100" drop_diamon="1" tex="img/giant/body.png,img/giant/gun.png" points="0,0,50,20,-50,20">
  <parts><p d="1,0,0.5,0.5,1,1,0,0,0,1,0"/><p d="2,3,0.5,0.2,1.5,0.8,40,10,15,2,1"/></parts>
  <guns><g w="bullet01" d="2,0,30,120,400,3,100,1500,10,2,90,1,0"/></guns>
</giant>)";

// A giant of the given parts, guns and root attributes.
std::string giant(const std::string& parts, const std::string& guns = "",
                  const std::string& root = R"(tex="a.png,b.png")") {
    // The default root names two textures, which is why the refusals below speak of the range
    // 0..2.
    return "<giant " + root + "><parts>" + parts + "</parts><guns>" + guns + "</guns></giant>";
}

bool parse(const std::string& xml, GiantType& type) {
    GiantLoader loader;
    loader.setGiantType(&type);
    return loader.parseFromXml(xml.data(), xml.size());
}

TEST(GiantLoaderTest, ReadsTexturesPartsGunsAndHitPoints) {
    eng::LogCapture log;
    GiantType g;
    ASSERT_TRUE(parse(kGiant, g));
    EXPECT_EQ(5000, g.hp);
    EXPECT_EQ(eng::Vec2(0, -120), g.hpSlot);
    EXPECT_EQ(10, g.dropGem);
    EXPECT_EQ(100, g.dropOre);
    EXPECT_EQ(1, g.dropDiamon);
    ASSERT_EQ(2u, g.textures.size());
    EXPECT_EQ("img/giant/gun.png", g.textures[1]);
    ASSERT_EQ(3u, g.pointCount());
    EXPECT_EQ(eng::Vec2(-50, 20), g.points[2]);

    ASSERT_EQ(2u, g.parts.size());
    const GiantPart& p = g.parts[1];
    // References count from 1 while the vectors count from 0: texture 2 is textures[1], the gun
    // picture, and parent 1 is parts[0]. Zero is kept for "no texture" and "no parent".
    EXPECT_EQ(2, p.texture);
    EXPECT_EQ(3, p.mirror);
    EXPECT_EQ(eng::Vec2(0.5f, 0.2f), p.anchor);
    EXPECT_FLOAT_EQ(1.5f, p.scaleX);
    EXPECT_FLOAT_EQ(0.8f, p.scaleY);
    EXPECT_EQ(eng::Vec2(40, 10), p.position);
    EXPECT_FLOAT_EQ(15, p.rotation);
    EXPECT_EQ(2, p.zOrder);
    EXPECT_EQ(1, p.parent);

    ASSERT_EQ(1u, g.guns.size());
    const GiantGun& gun = g.guns[0];
    EXPECT_EQ("bullet01", gun.weapon);
    EXPECT_EQ(2, gun.part);
    EXPECT_EQ(eng::Vec2(0, 30), gun.muzzle);
    EXPECT_EQ(120, gun.attack);
    EXPECT_EQ(400, gun.range);
    EXPECT_EQ(3, gun.burst);
    EXPECT_EQ(100, gun.shotInterval);
    EXPECT_EQ(1500, gun.reload);
    EXPECT_EQ(10, gun.splashRadius);
    EXPECT_EQ(2, gun.pierceCount);
    EXPECT_FLOAT_EQ(90, gun.turnSpeed);
    EXPECT_TRUE(gun.flag1);
    EXPECT_FALSE(gun.flag2);

    EXPECT_TRUE(log.contains("Giant Hp Slot: 0.000000 -120.000000"));
    EXPECT_TRUE(log.contains("Giant Loaded!"));
    EXPECT_TRUE(log.contains("Giant Info (textures: 2 parts: 2 guns: 1 points: 3)"));
}

TEST(GiantLoaderTest, ValuesByPosition) {
    GiantType g;
    ASSERT_TRUE(parse(giant(R"(<p d="0,0,0,0,1,1,10,20,45,3,0"/><p d="1"/>)", R"(<g w="w" d="1,2,3,4,5,6,7,8,9"/>)",
                            R"(tex="a.png,,b.png" points="1,2,3,4,5,6,7" hp="12abc")"),
                      g));
    // The empty name between the commas keeps its place. Dropping it would move "b.png" from
    // number 3 to 2 and break the parts that refer to it.
    EXPECT_EQ(3u, g.textures.size());
    EXPECT_EQ("", g.textures[1]);
    EXPECT_EQ(3u, g.pointCount()) << "an odd last number is dropped";
    // Reading stops at the first character that is not part of the number, so "12abc" is 12 and
    // not an error.
    EXPECT_EQ(12, g.hp);
    EXPECT_EQ(0, g.parts[0].texture) << "an empty node";
    EXPECT_EQ(eng::Vec2(10, 20), g.parts[0].position);
    EXPECT_FLOAT_EQ(45, g.parts[0].rotation);
    EXPECT_EQ(3, g.parts[0].zOrder);
    EXPECT_EQ(1, g.parts[1].texture);
    EXPECT_EQ(0, g.parts[1].parent) << "missing values are 0";
    EXPECT_FLOAT_EQ(0, g.guns[0].turnSpeed);
    EXPECT_FALSE(g.guns[0].flag1);
    EXPECT_FALSE(g.guns[0].flag2);
    // The ninth and last number given, so everything after the splash radius falls back to 0 or
    // false.
    EXPECT_EQ(9, g.guns[0].splashRadius);

    // Numbers past the int range are held at its end, not cast out of range.
    ASSERT_TRUE(parse(giant(R"(<p d="0,0,0,0,1,1,0,0,0,1e30,0"/>)"), g));
    // The same giant is filled a second time, and index 0 now holds the new part, not the earlier
    // one with z order 3: a parse replaces the list instead of adding to it.
    EXPECT_EQ(INT_MAX, g.parts[0].zOrder);
}

TEST(GiantLoaderTest, BadIndexesRefuseTheGiant) {
    // Messages number parts and guns from 1. A parent may be 0, but a gun must sit on a real part,
    // so 0 is refused there. Loops are reported at the first part caught in one: with 2 and 3
    // pointing at each other, part 1 passes and part 2 is named.
    const struct {
        std::string parts, guns;
        const char* logged;
    } cases[] = {
        {R"(<p d="3"/>)", "", "Giant part 1: texture 3 not in 0..2"},
        {R"(<p d="-1"/>)", "", "Giant part 1: texture -1 not in 0..2"},
        {R"(<p d="1,0,0,0,1,1,0,0,0,0,2"/>)", "", "Giant part 1: parent 2 not another part of 1..1 or 0"},
        {R"(<p d="1,0,0,0,1,1,0,0,0,0,1"/>)", "", "Giant part 1: parent 1 not another part of 1..1 or 0"},
        {R"(<p d="1,0,0,0,1,1,0,0,0,0,2"/><p d="1,0,0,0,1,1,0,0,0,0,1"/>)", "", "Giant part 1: its parents form a loop"},
        {R"(<p d="1"/><p d="1,0,0,0,1,1,0,0,0,0,3"/><p d="1,0,0,0,1,1,0,0,0,0,2"/>)", "",
         "Giant part 2: its parents form a loop"},
        {R"(<p d="1"/>)", R"(<g w="w" d="2"/>)", "Giant gun 1: part 2 not in 1..1"},
        {R"(<p d="1"/>)", R"(<g w="w" d="0"/>)", "Giant gun 1: part 0 not in 1..1"},
        {R"(<p d="1"/>)", R"(<g w="w"/>)", "Assert failed: Giant gun without \"d\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts + c.guns);
        eng::LogCapture log;
        GiantType g;
        EXPECT_FALSE(parse(giant(c.parts, c.guns), g));
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(log.contains("Giant refused: its indexes point outside the file"));
        EXPECT_FALSE(log.contains("Giant Loaded!"));
        // A refusal leaves no half-read giant behind, even though the textures themselves were
        // fine.
        EXPECT_TRUE(g.parts.empty());
        EXPECT_TRUE(g.textures.empty());
    }

    // A deep but loop-free tree is fine.
    GiantType g;
    // The chain is 2 to 1 to 3 to none. Part 1 names a parent that comes later in the file, so
    // parents can only be checked once all parts are read.
    EXPECT_TRUE(parse(giant(R"(<p d="1,0,0,0,1,1,0,0,0,0,3"/><p d="1,0,0,0,1,1,0,0,0,0,1"/><p d="2"/>)"), g));
}

TEST(GiantLoaderTest, MalformedOrMissingInputFails) {
    eng::LogCapture log;
    GiantType g;
    EXPECT_FALSE(parse("<giant hp='1'><parts></giant>", g));
    // Only the fixed start of the message is compared, since an error code follows it.
    EXPECT_TRUE(log.containsSubstring("Giant File Invalid! Error Code: "));

    // No parts or guns elements: a giant of none.
    EXPECT_TRUE(parse(R"(<giant hp="7"/>)", g));
    EXPECT_EQ(7, g.hp);
    EXPECT_TRUE(g.parts.empty());

    GiantLoader loader;
    // Drops the messages of the two parses above, so the next check sees only this loader's. It
    // was given no GiantType and must fail before reading, even though the XML is well formed.
    log.clear();
    EXPECT_FALSE(loader.parseFromXml("<g/>", 4));
    EXPECT_TRUE(log.contains("Assert failed: GiantLoader: no GiantType to fill"));
}

// Writes the same giant in scrambled form and loads it by name, so the hit points match only if
// the loader undoes the scrambling first. A name with no file behind it returns false.
TEST(GiantLoaderTest, ReadsTheScrambledPackageFile) {
    ScrambledPackage package("giant-file");
    package.writeScrambled("Units/giant1", kGiant);
    GiantType g;
    GiantLoader loader;
    loader.setGiantType(&g);
    ASSERT_TRUE(loader.loadFromRawFileNamed("Units/giant1"));
    EXPECT_EQ(5000, g.hp);
    EXPECT_FALSE(loader.loadFromRawFileNamed("Units/giant9"));
}

} // namespace
