// The points the battle reads from the fighter and giant files, checked against the
// pictures they are read on: shots leave the front of a fighter's body from where it is
// drawn, flames burn behind it, arms and meters sit on it, a guardian's shield reaches
// its neighbours, and a giant's parts sit on their parents and its guns fire from the
// tips of its barrels. The battle reads these points in picture pixels, x from the left
// and y down from the top for fighters, from the bottom-left corner for giant parts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/PackageFiles.h"
#include "Classes/Model/ScrambledPackage.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterLoader.h"
#include "GameObject/FighterType.h"
#include "GameObject/GatherParts.h"
#include "GameObject/GiantLoader.h"
#include "GameObject/GiantType.h"
#include "Weapon/WeaponLoader.h"
#include "Weapon/WeaponType.h"
#include "engine/render/ImageIo.h"

namespace {

namespace fs = std::filesystem;

// Where a point may be off the drawn pixels it belongs to.
constexpr int kNear = 4;
// A straight shot hits a unit it passes within 20 of, fired while the shooter faces its
// target to within 2 degrees; a muzzle off the centre line by more than this misses.
constexpr float kStraightShotLane = 12;
// The thruster flame picture: 40 high, its wide end at the top.
constexpr float kFlameHalfHeight = 20;
// Centre to centre of two cells of the guardian grid (cell 100, gap 2); a unit is under a
// shield closer than 0.9 of its radius.
constexpr float kCellPitch = 102;

// The package's pictures, decoded once each.
class Pictures {
public:
    const eng::Image* get(const std::string& relative) {
        auto it = cache_.find(relative);
        if (it != cache_.end()) return it->second.get();
        auto image = std::make_unique<eng::Image>();
        if (!eng::loadImage((packagefiles::resources() / relative).string(), *image)) image.reset();
        return (cache_[relative] = std::move(image)).get();
    }

private:
    std::map<std::string, std::unique_ptr<eng::Image>> cache_;
};

// Whether a drawn (not fully transparent) pixel lies within kNear of (x, y), top-left origin.
bool drawnNear(const eng::Image& image, float x, float y) {
    for (int dy = -kNear; dy <= kNear; ++dy)
        for (int dx = -kNear; dx <= kNear; ++dx) {
            uint8_t px[4];
            image.pixel(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy, px);
            if (px[3] > 0) return true;
        }
    return false;
}

// The data files scrambled into a package the game's loaders read.
class BattlePointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& entry : fs::directory_iterator(packagefiles::resources() / "Units"))
            package.writeScrambled("Units/" + entry.path().filename().string(), packagefiles::read(entry.path()));
        package.writeScrambled("weapons.xml", packagefiles::resource("weapons.xml"));
        WeaponLoader::TypeList list;
        ASSERT_TRUE(WeaponLoader().loadFromRawFileNamed("weapons.xml", list));
        for (auto& w : list) weapons[w->name] = std::move(w);
    }

    std::unique_ptr<FighterType> fighter(const std::string& name) {
        auto type = std::make_unique<FighterType>();
        FighterLoader loader;
        loader.setFighterType(type.get());
        if (!loader.loadFromRawFileNamed(("Units/" + name).c_str())) return nullptr;
        return type;
    }

    // The names of the unit files that start with a prefix.
    static std::vector<std::string> files(const std::string& prefix) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(packagefiles::resources() / "Units")) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

    ScrambledPackage package{"battle-points"};
    std::map<std::string, std::unique_ptr<WeaponType>> weapons;
    Pictures pictures;
};

TEST_F(BattlePointsTest, FightersFireFromTheirNosesAndBurnTheirFlamesAtTheirTails) {
    std::vector<std::string> names = files("pf");
    for (const std::string& n : files("ef")) names.push_back(n);
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::unique_ptr<FighterType> type = fighter(name);
        ASSERT_TRUE(type);
        const bool enemy = name[0] == 'e';
        for (const auto& entry : type->levels()) {
            const FighterLevel& level = *entry.second;
            SCOPED_TRACE("level " + std::to_string(level.level));
            // The picture the body is drawn with: a gatherer's meter outline, else its body.
            std::string body = type->type == kFighterGatherer
                                   ? GatherMeter::getOutlineTex(enemy, type->id, level.level)
                                   : (enemy ? FighterType::getEnemyTexture(type->id, level.level)
                                            : FighterType::getAllyTexture(type->id, level.level));
            const eng::Image* picture = pictures.get(body);
            ASSERT_TRUE(picture) << body;
            const float w = static_cast<float>(picture->width), h = static_cast<float>(picture->height);
            EXPECT_EQ(type->boundBox, eng::Size(w, h)) << "the bound box is the body's size";

            const WeaponType* weapon = weapons.count(level.weaponName) ? weapons[level.weaponName].get() : nullptr;
            ASSERT_TRUE(weapon) << level.weaponName;
            if (type->canAttack() || type->canHeal()) {
                ASSERT_GT(level.getMuzzleNum(), 0u) << "nothing fires without a muzzle";
                const std::vector<float>& m = *level.muzzles;
                for (size_t i = 0; i + 2 < m.size(); i += 3) {
                    SCOPED_TRACE("muzzle " + std::to_string(i / 3));
                    EXPECT_GE(m[i], 0);
                    EXPECT_LE(m[i], w);
                    EXPECT_GE(m[i + 1], 0);
                    EXPECT_LE(m[i + 1], h / 3) << "shots leave the front of the body";
                    EXPECT_TRUE(drawnNear(*picture, m[i], m[i + 1])) << "at " << m[i] << "," << m[i + 1];
                    if (weapon->orbit == kWeaponOrbitP2P) {
                        EXPECT_LE(std::fabs(m[i] - w / 2), kStraightShotLane) << "a straight shot passes its target";
                    }
                }
            }
            if (type->canMove()) {
                ASSERT_GT(level.getThrusterNum(), 0u) << "a fighter that flies shows its flames";
                const std::vector<float>& t = *level.thrusters;
                for (size_t i = 0; i + 2 < t.size(); i += 3) {
                    SCOPED_TRACE("thruster " + std::to_string(i / 3));
                    const float top = t[i + 1] - kFlameHalfHeight;   // the flame's wide end
                    EXPECT_GE(t[i], 0);
                    EXPECT_LE(t[i], w);
                    EXPECT_GE(top, h * 0.75f) << "the flame burns behind the body";
                    EXPECT_TRUE(drawnNear(*picture, t[i], top)) << "from an engine at " << t[i] << "," << top;
                }
            }
            if (level.gatherMeter) {
                const eng::Rect& r = level.gatherMeter->meterRect;
                EXPECT_GE(r.origin.x, 0);
                EXPECT_GE(r.origin.y, 0);
                EXPECT_LE(r.origin.x + r.size.width, w);
                EXPECT_LE(r.origin.y + r.size.height, h);
            }
            for (const GatherArm& arm : level.gatherArms) {
                const eng::Image* armPicture = pictures.get(GatherArm::getArmTex(enemy, type->id, level.level));
                ASSERT_TRUE(armPicture);
                EXPECT_TRUE(drawnNear(*armPicture, arm.anchor.x, arm.anchor.y)) << "the arm turns about its pivot";
                EXPECT_TRUE(drawnNear(*picture, arm.position.x, arm.position.y)) << "the pivot sits on the body";
            }
            if (type->type == kFighterGuardian) {
                const float radius = std::sqrt(w * w + h * h) / 2;
                EXPECT_GE(level.armor[1], radius) << "the shield covers the guardian";
                EXPECT_GT(0.9f * level.armor[1], kCellPitch) << "and the guardians on the cells next to it";
            }
        }
    }
}

TEST_F(BattlePointsTest, GiantPartsSitOnTheirParentsAndGunsFireFromTheirBarrels) {
    std::vector<std::string> names = files("giant");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GiantType giant;
        GiantLoader loader;
        loader.setGiantType(&giant);
        ASSERT_TRUE(loader.loadFromRawFileNamed(("Units/" + name).c_str()));
        auto pictureOf = [&](int part) -> const eng::Image* {
            int texture = giant.parts[static_cast<size_t>(part - 1)].texture;
            return texture > 0 ? pictures.get(giant.textures[static_cast<size_t>(texture - 1)]) : nullptr;
        };
        for (size_t i = 0; i < giant.parts.size(); ++i) {
            const GiantPart& part = giant.parts[i];
            SCOPED_TRACE("part " + std::to_string(i + 1));
            if (part.texture > 0) {
                EXPECT_TRUE(pictureOf(static_cast<int>(i + 1)));
            }
            ASSERT_GE(part.parent, 0);
            ASSERT_LE(part.parent, static_cast<int>(i)) << "a part hangs on a part made before it";
            if (part.parent == 0) continue;
            const eng::Image* parent = pictureOf(part.parent);
            if (!parent) continue;
            // Node space of a pictured parent: from its bottom-left corner, y up.
            EXPECT_TRUE(drawnNear(*parent, part.position.x, static_cast<float>(parent->height) - part.position.y))
                << "at " << part.position.x << "," << part.position.y << " of its parent's picture";
        }
        for (const GiantGun& gun : giant.guns) {
            SCOPED_TRACE(gun.weapon);
            ASSERT_GE(gun.part, 1);
            ASSERT_LE(gun.part, static_cast<int>(giant.parts.size()));
            const eng::Image* picture = pictureOf(gun.part);
            ASSERT_TRUE(picture) << "a gun sits on a pictured part";
            const float h = static_cast<float>(picture->height);
            EXPECT_GE(gun.muzzle.y, h * 2 / 3) << "the muzzle is at the front of its part";
            EXPECT_TRUE(drawnNear(*picture, gun.muzzle.x, h - gun.muzzle.y))
                << "at " << gun.muzzle.x << "," << gun.muzzle.y;
            EXPECT_GT(gun.range, gun.muzzle.y) << "its dead zone is smaller than its reach";
            EXPECT_GT(gun.burst, 0);
            EXPECT_GT(gun.turnSpeed, 0) << "a gun that cannot turn never fires";
        }
    }
}

} // namespace
