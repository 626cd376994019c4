/*
 * Checks the fighter type's static lookups, its level table and the icon trees it builds. The
 * first group of tests calls lookups that turn numbers into picture paths, class keys, names and
 * priorities, and needs no files. The icon tests use a fixture that writes small pictures, loads a
 * fighter from inline XML through FighterLoader, and compares the resulting node tree with
 * positions worked out from the picture sizes. The language table, weapon registry, autorelease
 * pool and texture cache are shared by the whole process, so tests that fill them also empty them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "GameObject/FighterLoader.h"
#include "GameObject/FighterType.h"
#include "Language/Language.h"
#include "Model/FighterManager.h"
#include "Weapon/WeaponType.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/fixtures/PackageDir.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"

namespace {

// The bool for gather pictures means the opposite of the one genIcon takes: true gives the "e_"
// prefix here, while genIcon's true draws "f_" pictures. The last number of a gather path is the
// piece: 1 outline, 3 background, 4 arm. Codes without a picture give a null pointer, not an empty
// string.
TEST(FighterTypeTest, TexturePathsAndClassTables) {
    EXPECT_EQ("Fighters/f_23_4.png", FighterType::getAllyTexture(23, 4));
    EXPECT_EQ("Fighters/e_23_4.png", FighterType::getEnemyTexture(23, 4));
    EXPECT_EQ("Fighters/b_81_1.png", FighterType::getBatterySeat(81, 1));
    EXPECT_EQ("Fighters/e_1_2_1.png", GatherMeter::getOutlineTex(true, 1, 2));
    EXPECT_EQ("Fighters/f_1_2_3.png", GatherMeter::getBackgroundTex(false, 1, 2));
    EXPECT_EQ("Fighters/f_2_15_4.png", GatherArm::getArmTex(false, 2, 15));
    EXPECT_STREQ("img/battle_ui/plain_light_yello.png", FighterType::getLightIcon(3));
    EXPECT_STREQ("img/battle_ui/plain_light_purple.png", FighterType::getLightIcon(2));
    EXPECT_EQ(nullptr, FighterType::getLightIcon(5));
    EXPECT_EQ(nullptr, FighterType::getLightIcon(-1));
    EXPECT_STREQ("img/battle_ui/plain_progress_gold.png", FighterType::getProgressBar(3));
    EXPECT_EQ(nullptr, FighterType::getColorName(0));

    // The position in this array is the class code, so the loop checks both directions of the
    // mapping. Reordering the keys would change what each code means.
    const char* keys[] = {"gatherer", "blood-a", "blood-s", "guardian", "repairer"};
    for (int code = 0; code < 5; ++code) {
        EXPECT_STREQ(keys[code], FighterType::getFtName(code));
        EXPECT_EQ(code, FighterType::getFtCode(keys[code]));
    }
    // The two directions fail differently: an unknown code gives an empty string, an unknown key
    // gives -1, which cannot be mistaken for the valid code 0.
    EXPECT_STREQ("", FighterType::getFtName(5));
    EXPECT_EQ(-1, FighterType::getFtCode("bomber"));
    EXPECT_TRUE(FighterType::checkNum(1500, 0));
    EXPECT_FALSE(FighterType::checkNum(1500, 1));
    EXPECT_FALSE(FighterType::checkNum(5, 2));
}

TEST(FighterTypeTest, HealPriorityPutsFightersFirstAndRepairersLast) {
    FighterType t;
    // Lower numbers come first. Combat classes get 0, a transporter 2, a gatherer 3 and a repairer
    // 4, while INT_MAX marks what has no place in the order, such as a fighter without a class.
    const struct {
        int cls, priority;
    } cases[] = {{kFighterRepairer, 4}, {kFighterGatherer, 3}, {kFighterBloodA, 0},
                 {kFighterBloodS, 0},   {kFighterGuardian, 0}, {kFighterClassNone, INT_MAX}};
    for (const auto& c : cases) {
        t.type = c.cls;
        EXPECT_EQ(c.priority, FighterType::getHealPriority(2, &t)) << c.cls;
    }
    // Kind 5 gets its priority without a fighter type, but kind 2 depends on the type's class, so
    // a null type there falls back to INT_MAX.
    EXPECT_EQ(2, FighterType::getHealPriority(5, nullptr)) << "transporter";
    EXPECT_EQ(INT_MAX, FighterType::getHealPriority(1, nullptr)) << "core";
    EXPECT_EQ(INT_MAX, FighterType::getHealPriority(2, nullptr));
}

TEST(FighterTypeTest, DisplayNamesAndDescriptions) {
    // The table is global, so words left by an earlier test would otherwise show up in the names
    // below.
    gLanguage.purge();
    const char* words[][2] = {{"gatherer_w", "G"}, {"blood-a_w", "A"}, {"blood-s_w", "S"},
                              {"repairer_w", "R"}, {"guardian_w", "U"}};
    for (auto& w : words)
        gLanguage.setString(w[0], static_cast<unsigned>(std::strlen(w[0])), w[1], static_cast<unsigned>(std::strlen(w[1])));
    // Both lengths are counted by hand, 22 for the key and 11 for the text, without the
    // terminating null. They must change together with the strings.
    gLanguage.setString("fighter_description_21", 22, "Gun fighter", 11);

    // Ids run in blocks of 20 per class, starting at 1, 21, 41, 61 and 81, and the Roman numeral
    // is the distance from the block's start: 45 - 41 = 4 gives "S-IV", and distance 0 gives no
    // suffix. Repairers come before guardians here, the reverse of their class codes. Id 0 counts
    // as the first gatherer, and 100 is already out of range although 81 + 19 would fit the block.
    const struct {
        int id;
        const char* name;
    } cases[] = {{1, "G"},      {0, "G"},      {2, "G-I"},        {20, "G-XIX"}, {21, "A"},  {23, "A-II"},
                 {40, "A-XIX"}, {41, "S"},     {45, "S-IV"},      {61, "R"},     {81, "U"},  {99, "U-XVIII"},
                 {100, ""},     {219, ""}};
    for (const auto& c : cases) EXPECT_EQ(c.name, FighterType::getFtDisplayName(c.id)) << c.id;

    EXPECT_EQ("Gun fighter", FighterType::getFtDescription(21));
    EXPECT_EQ("", FighterType::getFtDescription(22));
    gLanguage.purge();
    EXPECT_EQ("-II", FighterType::getFtDisplayName(23)) << "a missing class word gives no null text";
}

// A level number can be filled once. A later setLevel for it returns the level already held and
// drops the new one, so pointers handed out earlier stay valid.
TEST(FighterTypeTest, SetLevelKeepsTheFirstAndGetWeaponGoesThroughTheRegistry) {
    FighterType t;
    FighterLevel* first = t.setLevel(2, std::make_unique<FighterLevel>(2));
    auto second = std::make_unique<FighterLevel>(2);
    second->maxHp = 9;
    EXPECT_EQ(first, t.setLevel(2, std::move(second)));
    // The rejected level carried 9, so reading 0 shows that its values were not merged into the
    // first one either.
    EXPECT_EQ(0, t.getLevel(2)->maxHp);
    eng::LogCapture log;
    // Level 2 exists by now, so even a null argument returns it, with the assert only logged.
    EXPECT_EQ(first, t.setLevel(2, nullptr));
    EXPECT_TRUE(log.contains("Assert failed: Null FighterLevel!"));

    first->weaponName = "fighter-type-test-gun";
    // The name is looked up at call time and a miss is not remembered: the same call finds the gun
    // once it is registered below.
    EXPECT_EQ(nullptr, first->getWeapon());
    std::unique_ptr<WeaponType> gun = WeaponType::makeType(kWeaponTypeAttack);
    gun->name = "fighter-type-test-gun";
    // Ownership moves to the manager, so the raw pointer is good only until removeAllWeaponType.
    WeaponType* held = gFighterManager.addWeaponType(std::move(gun));
    EXPECT_EQ(held, first->getWeapon());
    gFighterManager.removeAllWeaponType();
}

// genIcon builds node trees from images of known sizes.
class FighterIconTest : public ::testing::Test {
protected:
    testfx::PackageDir package{"fighter-icon"};

    // The sizes matter, because the expected centres, anchors and offsets below are computed from
    // them. A failed write is fatal here, and GoogleTest then skips the test body instead of
    // reporting misleading tree errors.
    void SetUp() override {
        ASSERT_TRUE(package.writePng("Fighters/b_81_1.png", 70, 50));
        ASSERT_TRUE(package.writePng("Fighters/f_81_1.png", 30, 30));
        ASSERT_TRUE(package.writePng("Fighters/e_21_2.png", 40, 44));
        ASSERT_TRUE(package.writePng("Fighters/f_1_1_1.png", 60, 80));
        ASSERT_TRUE(package.writePng("Fighters/f_1_1_3.png", 60, 80));
        ASSERT_TRUE(package.writePng("Fighters/f_1_1_4.png", 20, 40));
        ASSERT_TRUE(package.writePng("Fighters/mask.png", 60, 80));
    }
    // The tests never delete the icons they get, so the pool is drained first and the cached
    // textures are dropped after it. The next test writes pictures under the same names and must
    // not meet old ones.
    void TearDown() override {
        eng::AutoreleasePool::instance().drain();
        eng::TextureCache::instance().removeAll();
    }

    static std::unique_ptr<FighterType> fighter(const std::string& xml) {
        auto type = std::make_unique<FighterType>();
        FighterLoader loader;
        loader.setFighterType(type.get());
        // EXPECT is used because GoogleTest's ASSERT macros only work in functions returning void.
        EXPECT_TRUE(loader.parseFromXml(xml.data(), xml.size()));
        return type;
    }
    // A null node, a node that is no sprite and a sprite without texture all give an empty string,
    // so a wrong tree shows up as a failed comparison, not a crash.
    static std::string textureOf(const eng::Node* node) {
        const eng::Sprite* s = dynamic_cast<const eng::Sprite*>(node);
        return s && s->texture() ? s->texture()->name() : "";
    }
};

TEST_F(FighterIconTest, GuardianIsItsSeatWithTheBodyAtTheCentre) {
    // The gather parts of a guardian level are not drawn.
    std::unique_ptr<FighterType> t = fighter(R"(<fighter><atts name="pf81" type="guardian" num="81" can_attack="1"/>
        <levels><lv1><upgrade armor="1,0"/><gather_meter meter_rect="1,1,2,2"/></lv1></levels></fighter>)");
    eng::Sprite* icon = FighterType::genIcon(t.get(), 1, true);
    ASSERT_TRUE(icon);
    EXPECT_EQ("Fighters/b_81_1.png", textureOf(icon));
    ASSERT_EQ(1u, icon->childCount());
    const eng::Node* body = icon->children()[0];
    EXPECT_EQ("Fighters/f_81_1.png", textureOf(body));
    // Half of the 70 by 50 seat.
    EXPECT_EQ(eng::Vec2(35, 25), body->position());
}

TEST_F(FighterIconTest, PlainFighterIsItsBodyInTheLookAsked) {
    std::unique_ptr<FighterType> t = fighter(R"(<fighter><atts name="e" type="blood-a" num="21" can_attack="1"/>
        <levels><lv2><upgrade attack="1"/></lv2><lv3><animation body="anim"/></lv3></levels></fighter>)");
    eng::Sprite* icon = FighterType::genIcon(t.get(), 2, false);
    ASSERT_TRUE(icon);
    EXPECT_EQ("Fighters/e_21_2.png", textureOf(icon));
    EXPECT_EQ(0u, icon->childCount());

    // One capture serves all three refusals because each logs its own message: level 3 has an
    // animation body, level 9 does not exist, and the last call has no type.
    eng::LogCapture log;
    EXPECT_EQ(nullptr, FighterType::genIcon(t.get(), 3, true));
    EXPECT_TRUE(log.contains("Assert failed: Dep"));
    EXPECT_EQ(nullptr, FighterType::genIcon(t.get(), 9, true));
    EXPECT_TRUE(log.contains("Assert failed: Null Level!"));
    EXPECT_EQ(nullptr, FighterType::genIcon(nullptr, 1, true));
    EXPECT_TRUE(log.contains("Assert failed: Null FighterType!"));
}

TEST_F(FighterIconTest, GathererHoldsMaskedMeterOutlineAndMirroredArms) {
    std::unique_ptr<FighterType> t = fighter(R"(<fighter><atts name="pf1" type="gatherer" num="1" can_gather="1"/>
        <levels><lv1><gather_meter meter_rect="10,10,20,40"/>
        <gather_arm anchor="5,5" position="20,30" normal_angle="30" side="left"/></lv1></levels></fighter>)");
    eng::Sprite* icon = FighterType::genIcon(t.get(), 1, true);
    ASSERT_TRUE(icon);
    EXPECT_EQ(eng::Size(60, 80), icon->contentSize());
    ASSERT_EQ(1u, icon->childCount());
    const eng::Node* holder = icon->children()[0];
    EXPECT_EQ(eng::Vec2(30, 40), holder->position());
    ASSERT_EQ(4u, holder->childCount());

    const eng::Node* masked = nullptr;
    const eng::Node* outline = nullptr;
    std::vector<const eng::Node*> arms;
    // Children are told apart by z order, not by list position: the meter at 1 lies below the arms
    // at 5, and the outline at 10 covers both.
    for (size_t i = 0; i < holder->childCount(); ++i) {
        const eng::Node* child = holder->children()[i];
        if (child->zOrder() == 1) masked = child;
        if (child->zOrder() == 10) outline = child;
        if (child->zOrder() == 5) arms.push_back(child);
    }
    ASSERT_TRUE(masked);
    EXPECT_EQ(eng::Size(60, 80), masked->contentSize()) << "the mask's size";
    ASSERT_TRUE(outline);
    EXPECT_EQ("Fighters/f_1_1_1.png", textureOf(outline));
    ASSERT_EQ(2u, arms.size());

    const eng::Sprite* arm = static_cast<const eng::Sprite*>(arms[0]);
    const eng::Sprite* twin = static_cast<const eng::Sprite*>(arms[1]);
    // Both arms share one z order, so either may come first; the swap makes arm the unmirrored
    // one.
    if (arm->isFlipX()) std::swap(arm, twin);
    EXPECT_EQ("Fighters/f_1_1_4.png", textureOf(arm));
    EXPECT_FALSE(arm->isFlipX());
    // The XML anchor is in pixels from the picture's top left, with y down. For the 20 by 40 arm,
    // "5,5" gives x = 5 / 20 = 0.25 and y = 1 - 5 / 40 = 0.875.
    EXPECT_FLOAT_EQ(0.25f, arm->anchorPoint().x);
    EXPECT_FLOAT_EQ(0.875f, arm->anchorPoint().y);
    // The XML position also counts from the top left, but the holder sits at the centre of the 60
    // by 80 icon: x = 20 - 30 = -10 and y = 40 - 30 = 10. The twin negates x and the angle, and
    // its anchor x becomes 1 - 0.25.
    EXPECT_EQ(eng::Vec2(-10, 10), arm->position());
    EXPECT_FLOAT_EQ(30, arm->rotation());
    EXPECT_TRUE(twin->isFlipX());
    EXPECT_FLOAT_EQ(0.75f, twin->anchorPoint().x);
    EXPECT_FLOAT_EQ(0.875f, twin->anchorPoint().y);
    EXPECT_EQ(eng::Vec2(10, 10), twin->position());
    EXPECT_FLOAT_EQ(-30, twin->rotation());
}

TEST_F(FighterIconTest, MeterBakedThroughASmallerMaskKeepsTheOutlinesCorner) {
    // One mask serves collectors of several sizes: the baked meter is the mask's size and
    // must stay on the outline's lower-left corner, where the meter picture starts.
    ASSERT_TRUE(package.writePng("Fighters/f_2_1_1.png", 64, 84));
    // Outline and background are now 64 by 84 while the mask stays 60 by 80. Centred on one point,
    // their corners would be (-32, -42) and (-30, -40), so plain centring would shift the meter by
    // two pixels each way.
    ASSERT_TRUE(package.writePng("Fighters/f_2_1_3.png", 64, 84));
    std::unique_ptr<FighterType> t = fighter(R"(<fighter><atts name="pf2" type="gatherer" num="2" can_gather="1"/>
        <levels><lv1><gather_meter meter_rect="18,20,24,40"/></lv1></levels></fighter>)");
    eng::Sprite* icon = FighterType::genIcon(t.get(), 1, true);
    ASSERT_TRUE(icon);
    EXPECT_EQ(eng::Size(64, 84), icon->contentSize());
    const eng::Node* holder = icon->children()[0];
    const eng::Node* masked = nullptr;
    const eng::Node* outline = nullptr;
    for (size_t i = 0; i < holder->childCount(); ++i) {
        const eng::Node* child = holder->children()[i];
        if (child->zOrder() == 1) masked = child;
        if (child->zOrder() == 10) outline = child;
    }
    ASSERT_TRUE(masked && outline);
    EXPECT_EQ(eng::Size(60, 80), masked->contentSize());
    // Takes the corner from position, anchor and size, so the check holds whether the meter is
    // moved by its position or by its anchor. Scale and rotation are not considered.
    auto lowerLeft = [](const eng::Node* n) {
        return eng::Vec2(n->position().x - n->anchorPoint().x * n->contentSize().width,
                         n->position().y - n->anchorPoint().y * n->contentSize().height);
    };
    EXPECT_EQ(lowerLeft(outline), lowerLeft(masked));
}

} // namespace
