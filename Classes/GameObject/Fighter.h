#pragma once
// The battle unit of kind 2: every collector, attacker, guardian and repairer of either
// side, and the enemy's boss fighters. Built from a FighterType and one of its levels; it
// carries its visual parts (body, hp bar, thrusters, gathering meter and arms, a
// guardian's seat, shield sprite, berserk glow), runs one current action (FAction) and
// offers the searches the actions choose targets with. The world creates, registers and
// updates it; see GameObj for the damage rules.
//
// Contract with the world: the fighter owns its current action. Replacing, finishing,
// killing, quitting and destruction hand it to Game::recycleFAction, which terminates it
// at once and deletes it only after the fighter's update has returned.

#include <memory>
#include <string>
#include <vector>

#include "GameObject/FighterThruster.h"
#include "GameObject/GameObj.h"
#include "engine/base/Array.h"

namespace eng {
class Sprite;
}

class FAction;
class FighterArm;
class FighterHpSlot;
class FighterType;
class GatherIndicator;
class Mineral;
class ShieldAttack;
class WeaponType;
struct FighterLevel;

class Fighter : public GameObj {
public:
    static constexpr int kBodyTag = 1000;

    Fighter();   // kind 2
    ~Fighter() override;
    static Fighter* create();   // autoreleased, not initialised

    // --- Initialisation and setters ---
    // 1, or 0 when the node cannot be initialised.
    int initWithType(FighterType* type, int level, int side);
    void setType(FighterType* type);   // asserts "not used"
    FighterType* getType() const { return type_; }
    FighterLevel* getLevel() const { return level_; }
    WeaponType* getWeapon() const { return weapon_; }
    int getFighterClass() const;       // the type's class code, -1 without a type
    int getTotalAttackRange() const;
    int getTotalArmor() const;
    int getTotalHeal() const;
    int getTotalMineralCapacity() const;

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    int getCarriedOre() const { return carriedOre_; }
    bool isKeepApart() const { return keepApart_; }
    void setKeepApart(bool on) { keepApart_ = on; }
    int getGuardianPause() const { return guardianPause_; }
    void setGuardianPause(int updates) { guardianPause_ = updates; }
    FAction* getCurrentAction() const { return action_; }
    ShieldAttack* getShield() const { return shield_; }
    FighterHpSlot* getHpSlot() const { return hpSlot_.get(); }
    int getBerserkBonus() const { return berserkBonus_; }
    bool isSwaying() const { return swaying_; }
    eng::Vec2 getSwayVelocity() const { return swayVelocity_; }
    float getSwayTimeLeft() const { return swayTimeLeft_; }
    eng::Sprite* getSeat() const { return seat_.get(); }
    eng::Sprite* getShieldSprite() const { return shieldSprite_.get(); }
    GatherIndicator* getGatherIndicator() const { return gatherIndicator_; }
    const eng::RefArray<FighterArm>& getGatherArms() const { return gatherArms_; }
    const eng::RefArray<eng::Node>& getFollowers() const { return followers_; }
    const std::vector<std::unique_ptr<FighterThruster>>& getThrusters() const { return thrusters_; }
    // Sets the attacker, healer and gatherer bits (and the movable bit when asked) from
    // the type's flags, clearing those the type lacks.
    void restoreAbilities(bool movableToo);

    // --- Visual parts ---
    void attachHpSlot() override;
    void setHpSlotPosition();
    void setHpSlotPosition(const eng::Affine& toMap);   // the unit's transform to the map view
    void rotateHpSlot();
    void refreshHpSlot();
    void detachHpSlot() override;
    void onHpUpdated() override;
    void attachThrusters();
    void setThrustersPosition();
    void rotateThrusters();
    void detachThrusters();
    void attachSeat();
    void detachSeat();
    void attachGatherIndicator();
    void detachGatherIndicator();
    void setGatherProgress(float percent);
    float getGatherProgress() const;   // carried ore / total capacity, a ratio
    bool isMineralFullCapacity() const;
    void initGatherArms();
    void updateArms(float dt);
    void startGatherAnim();
    void stopGatherAnim();
    void registerAnimChain(eng::Node* node);
    void removeAnimChain(eng::Node* node);
    void removeAllAnimChain();
    void setTrusterFlame(int flame) { thrusterFlame_ = flame; }

    // --- Shields ---
    void openShield() override;            // guardians only
    void openShield(int armor) override;   // the shield skill
    void closeShield() override;
    void onShieldBreaked(GameObj* attacker) override;
    void onShieldClosed();
    void onShieldAttacked(GameObj* attacker) override;
    void onAttacked(Weapon* weapon) override;
    int calcFightPower() override;

    // --- Collecting ore ---
    void onGatherStartup();
    // 0 below capacity; 1 when the fighter became full (and started home).
    int onMineralGathered(int amount);
    void onMineralFullCapacity();
    void transportMineral();
    void clearMineral();
    void startTeleport();
    void onTeleported();
    void backToStation();

    // --- Actions ---
    // The caller made the action with Game::allocFAction and started it.
    void runAction(FAction* action);
    using eng::Node::runAction;
    void onWeaponTerminate(Weapon* weapon);

    // --- Launch and warp ---
    void startLaunch();
    void warpFrom(const eng::Vec2& point);
    void warpEnd();

    // --- Berserk and registration ---
    void startBousou(int percent);
    void ceaseBousou();
    void onPlusMaxHp();

    // --- Betrayal ---
    void betrayTo(int side);

    // --- Searches (distances compared squared; the first of equals wins) ---
    GameObj* searchTarget();
    GameObj* searchTarget(float range);
    GameObj* searchPriorityTarget();
    GameObj* searchLowPriorityTarget();
    GameObj* searchAggressiveTarget(int range);
    GameObj* searchHealerTarget();
    GameObj* searchAnyFriend();
    GameObj* searchPioneer();
    GameObj* searchWounded();
    GameObj* searchBloodFriend();
    GameObj* searchNearestFighter(int code);
    // status (when given and nothing is found): 1 no alive mineral at all, 2 all taken.
    Mineral* searchMineral(int* status, const eng::Vec2& home);

    // --- Lifecycle ---
    void update(float dt) override;
    void setPosition(eng::Vec2 p) override;   // also sets moved
    using GameObj::setPosition;
    void setRotation(float degrees) override;  // also sets turned
    void onKilled() override;
    void onExplode() override;
    void onQuitGame() override;
    void swayTo(const eng::Vec2& direction) override;

protected:
    // The body's parts: a sprite of the texture, tagged as the body; null for a texture
    // the package lacks.
    eng::Sprite* addBodySprite(const std::string& texture, int z, bool log);
    eng::Sprite* makeShieldSprite(float turnSeconds);
    void recycleCurrentAction(bool executorExit);
    void keepApartFromAllies(float dt);
    void moveFollowers();

    FighterType* type_ = nullptr;            // owned by the fighter registry
    FighterLevel* level_ = nullptr;
    WeaponType* weapon_ = nullptr;
    eng::Retained<FighterHpSlot> hpSlot_;
    GatherIndicator* gatherIndicator_ = nullptr;   // a child of the fighter
    float speed_ = 0;                        // current speed, map units per second
    int carriedOre_ = 0;
    bool keepApart_ = false;
    int thrusterFlame_ = 0;
    std::vector<std::unique_ptr<FighterThruster>> thrusters_;
    eng::RefArray<FighterArm> gatherArms_;
    eng::RefArray<eng::Node> followers_;     // follow the fighter's position and rotation
    int guardianPause_ = 0;                  // battle updates before an idle guardian turns again
    eng::Retained<eng::Sprite> seat_;
    eng::Retained<eng::Sprite> shieldSprite_;   // cleared when the shield closes
    ShieldAttack* shield_ = nullptr;         // registered with the world; cleared when it goes
    FAction* action_ = nullptr;              // owned; handed to Game::recycleFAction
    eng::Vec2 swayVelocity_;
    eng::Vec2 swayAcceleration_;
    int berserkBonus_ = 0;
    float swayTimeLeft_ = 0;
    float lastSway_ = 0;
    bool swaying_ = false;
    bool moved_ = false;
    bool turned_ = false;
};
