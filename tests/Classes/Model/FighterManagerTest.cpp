/*
 * Checks who owns the fighter, weapon and giant types that a FighterManager holds, and when each
 * is destroyed. Types go in as unique_ptr and come back as plain pointers, so the tests compare
 * addresses and count living objects. For fighters the origin decides what removal does: a battle
 * type is destroyed at once, while a player type only leaves the lookups and stays alive until
 * removeAllFighterType. Taking a type out hands its ownership to the caller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "GameObject/FighterType.h"
#include "GameObject/GiantType.h"
#include "Model/FighterManager.h"
#include "Model/FighterUpgrade.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"

namespace {

// Stops the build if FighterUpgrade gains a data member or a virtual function.
static_assert(std::is_empty<FighterUpgrade>::value, "an upgrade holds nothing");

// Returns ownership, ready to be moved into the registry. Name and id are chosen separately
// because the tests need types that share only one of them.
std::unique_ptr<FighterType> fighter(const std::string& name, int id) {
    auto t = std::make_unique<FighterType>();
    t->name = name;
    t->id = id;
    t->type = kFighterBloodA;
    return t;
}

// Counts how many of its kind are destroyed.
class ProbeWeapon : public WeaponType {
public:
    ProbeWeapon(const std::string& n, int* destroyed) : WeaponType(kWeaponTypeAttack), destroyed_(destroyed) {
        name = n;
    }
    ~ProbeWeapon() override { ++*destroyed_; }

private:
    // Not owned, and written to in the destructor, so the counter must outlive the weapon. The
    // registry belongs to the fixture and outlives a test's local variables; a test with a local
    // counter has to empty the registry before it ends.
    int* destroyed_;
};

class FighterManagerTest : public ::testing::Test {
protected:
    FighterManager registry;
    // The number of types alive before the test. liveCount() covers all of them, so only the
    // difference belongs to the test.
    int live = 0;
    void SetUp() override { live = FighterType::liveCount(); }
    // Types made by the test that are still alive.
    int alive() const { return FighterType::liveCount() - live; }
};

// Names are unique but ids are not: "b" and "a" both have id 7 and both are held. The search by id
// returns "a", although it was added second, because it goes in name order.
TEST_F(FighterManagerTest, FindsByNameAndByIdInNameOrder) {
    FighterType* b = registry.addFighterType(fighter("b", 7));
    FighterType* a = registry.addFighterType(fighter("a", 7));
    registry.addFighterType(fighter("c", 8));
    EXPECT_EQ(a, registry.findFighterType(7));
    EXPECT_EQ(b, registry.findFighterType("b"));
    EXPECT_EQ(nullptr, registry.findFighterType("z"));
    // The cast selects the overload that takes a name, which must accept null and find nothing.
    EXPECT_EQ(nullptr, registry.findFighterType(static_cast<const char*>(nullptr)));
    EXPECT_EQ(nullptr, registry.findFighterType(9));
    EXPECT_EQ(3u, registry.fighterTypeCount());
}

TEST_F(FighterManagerTest, ADuplicateNameKeepsTheHeldTypeAndDestroysTheNewOne) {
    eng::LogCapture log;
    FighterType* held = registry.addFighterType(fighter("f1", 21));
    EXPECT_TRUE(log.contains("Fighter Type Loaded: 1 21"));
    EXPECT_EQ(1, alive());

    // The id differs on purpose: 21 afterwards proves that the held type was not overwritten by
    // the new one.
    FighterType* again = registry.addFighterType(fighter("f1", 99));
    EXPECT_EQ(held, again) << "the caller gets the type the registry holds";
    EXPECT_EQ(21, again->id);
    EXPECT_EQ(1, alive()) << "the new one is destroyed";
    EXPECT_TRUE(log.contains("Fighter Already Loaded!"));

    EXPECT_EQ(nullptr, registry.addFighterType(nullptr));
    EXPECT_TRUE(log.contains("Assert failed: addFighterType of a null type"));
}

TEST_F(FighterManagerTest, AMapFighterNeverReplacesOrStripsAPlayerType) {
    FighterType* p1 = registry.addFighterType(fighter("P1", 21), FighterManager::Origin::Player);
    registry.addFighterType(fighter("P2", 41), FighterManager::Origin::Player);

    // The battle's loads: M1 is new; P1 is already held and stays the player's.
    registry.addFighterType(fighter("M1", 100), FighterManager::Origin::Battle);
    // The second P1 is destroyed on arrival, which leaves P1, P2 and M1 alive. The held type must
    // keep its player origin, or leaving the battle would take it away.
    EXPECT_EQ(p1, registry.addFighterType(fighter("P1", 21), FighterManager::Origin::Battle));
    EXPECT_FALSE(registry.isBattleFighterType("P1"));
    EXPECT_TRUE(registry.isBattleFighterType("M1"));
    EXPECT_EQ(3, alive());

    // Leaving the battle, once per map fighter name.
    EXPECT_TRUE(registry.removeBattleFighterType("M1"));
    // False covers both a name the registry doesn't know and one that belongs to the player.
    EXPECT_FALSE(registry.removeBattleFighterType("P1"));
    EXPECT_FALSE(registry.removeBattleFighterType("nothing"));
    EXPECT_EQ(nullptr, registry.findFighterType("M1"));
    EXPECT_EQ(p1, registry.findFighterType("P1"));
    EXPECT_EQ(2, alive()) << "the battle's type is destroyed";

    registry.removeAllFighterType();
    EXPECT_EQ(0u, registry.fighterTypeCount());
    EXPECT_EQ(0, alive());
}

TEST_F(FighterManagerTest, RemovalDestroysBattleTypesAndKeepsPlayerTypesAliveUntilAllGo) {
    registry.addFighterType(fighter("M1", 100), FighterManager::Origin::Battle);
    registry.addFighterType(fighter("M2", 101), FighterManager::Origin::Battle);
    // No origin is given, and the type is then treated as the player's. The pointer is kept so it
    // can be read after the removal.
    FighterType* old = registry.addFighterType(fighter("pf1", 1));
    registry.addFighterType(fighter("pf2", 2));

    EXPECT_TRUE(registry.removeFighterType("M1"));
    EXPECT_EQ(3, alive());
    // A reform takes the player's type out; screens that showed it may still read it.
    EXPECT_TRUE(registry.removeFighterType("pf1"));
    EXPECT_EQ(nullptr, registry.findFighterType("pf1"));
    // Still three: pf1 can't be found any more but hasn't been destroyed, which makes the read
    // through old valid.
    EXPECT_EQ(3, alive());
    EXPECT_EQ(1, old->id);
    // Removal by id follows the same rule: pf2 leaves the lookups but stays alive, so the repeated
    // call finds nothing.
    EXPECT_TRUE(registry.removeFighterType(2));
    EXPECT_FALSE(registry.removeFighterType(2));
    EXPECT_FALSE(registry.removeFighterType("pf1"));

    registry.removeBattleFighterTypes();
    EXPECT_EQ(0u, registry.fighterTypeCount());
    EXPECT_EQ(2, alive()) << "M2 destroyed; the two player types wait for the way back to the title";
    registry.removeAllFighterType();
    EXPECT_EQ(0, alive());
}

TEST_F(FighterManagerTest, TakingATypeHandsItOverWhateverItsOrigin) {
    registry.addFighterType(fighter("pf1", 1));
    registry.addFighterType(fighter("M1", 100), FighterManager::Origin::Battle);

    std::unique_ptr<FighterType> taken = registry.takeFighterType("pf1");
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ(1, taken->id);
    EXPECT_EQ(nullptr, registry.findFighterType("pf1"));
    EXPECT_EQ(nullptr, registry.takeFighterType("pf1"));
    EXPECT_EQ(nullptr, registry.takeFighterType(nullptr));
    // The returned pointer is a temporary, so M1 is destroyed at the end of this statement.
    EXPECT_NE(nullptr, registry.takeFighterType("M1"));
    EXPECT_EQ(1, alive()) << "only the type still held by the caller lives";
    taken.reset();
    registry.removeAllFighterType();
    EXPECT_EQ(0, alive()) << "nothing taken waits in the registry";
}

// The second object is dropped as a duplicate, but its origin still counts: the held type changes
// from battle to player and survives the battle's removal.
TEST_F(FighterManagerTest, APlayerAddOfABattleNameMakesItThePlayers) {
    FighterType* shared = registry.addFighterType(fighter("pf21", 21), FighterManager::Origin::Battle);
    EXPECT_EQ(shared, registry.addFighterType(fighter("pf21", 21), FighterManager::Origin::Player));
    EXPECT_FALSE(registry.removeBattleFighterType("pf21"));
    EXPECT_EQ(shared, registry.findFighterType("pf21"));
}

TEST_F(FighterManagerTest, WeaponsKeepTheFirstOfANameAndAllGoTogether) {
    int destroyed = 0;
    std::vector<std::unique_ptr<WeaponType>> list;
    list.push_back(std::make_unique<ProbeWeapon>("w1", &destroyed));
    list.push_back(std::make_unique<ProbeWeapon>("w2", &destroyed));
    // Fetched before the call below moves the weapons out and empties the list.
    WeaponType* first = list[0].get();
    registry.addWeaponTypes(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(2u, registry.weaponTypeCount());

    EXPECT_EQ(first, registry.addWeaponType(std::make_unique<ProbeWeapon>("w1", &destroyed)));
    EXPECT_EQ(2u, registry.weaponTypeCount());
    // The rejected duplicate is destroyed at once. The two held weapons follow in
    // removeAllWeaponType, which brings the count to 3.
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(first, registry.findWeaponType("w1"));
    EXPECT_EQ(nullptr, registry.findWeaponType("w3"));

    registry.removeAllWeaponType();
    EXPECT_EQ(3, destroyed);
    EXPECT_EQ(0u, registry.weaponTypeCount());
    EXPECT_EQ(nullptr, registry.addWeaponType(nullptr));
}

// There is a single slot and no lookup by name. Unlike with fighters and weapons, a later giant
// replaces the earlier one, and adding null empties the slot.
TEST_F(FighterManagerTest, TheGiantSlotHoldsTheLastGiant) {
    auto first = std::make_unique<GiantType>();
    first->hp = 1;
    auto second = std::make_unique<GiantType>();
    second->hp = 2;
    registry.addGiantType(std::move(first));
    GiantType* held = registry.addGiantType(std::move(second));
    EXPECT_EQ(held, registry.getGiantType());
    EXPECT_EQ(2, registry.getGiantType()->hp);
    registry.addGiantType(nullptr);
    EXPECT_EQ(nullptr, registry.getGiantType());
}

} // namespace
