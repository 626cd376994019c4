#pragma once
// The battle world: one object per battle, reached through gGame, created and deleted by
// the scene director. It owns the battle's map, the registry of every battle object, the
// battle's own scheduler, the speed and the state, the build bar and build queue, the
// active captain skills, the wave AI, the drops in flight and the battle clock, and drives
// all of them from one fixed per-frame update (Game::update in Game.cpp, in the order it
// runs). Main thread only.
//
// The implementation is split by topic: Game.cpp (registry, states, speed, the frame, the
// clock, services for units), GameQueries.cpp (searches and area effects), GameSetup.cpp,
// GameSpawn.cpp, GameEnd.cpp, GameMoney.cpp, GameSkills.cpp, GameRewards.cpp and
// GameScript.cpp. See BATTLE-LAYOUT.md.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Game/FighterBuilder.h"
#include "Game/TimeFlow.h"
#include "Game/UnitIndex.h"
#include "Game/UnitList.h"
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {
class Node;
class Scheduler;
class Sprite;
} // namespace eng

class BaseCore;
class BaseFacility;
class BlackHole;
class Captain;
class CaptainSkill;
class DropItem;
class FAction;
class Fighter;
class FighterBuildTimer;
class FighterHpSlot;
class FighterSlot;
class GalaxyData;
class GameLayer;
class GameMap;
class GameObj;
class GemPlanet;
class Giant;
class MapLayer;
class MarchAI;
class Mineral;
class MiniMap;
class ShieldAttack;
class Skill;
class AnimPlayer;
class Transporter;
class VDAnimation;
class Weapon;
class WeaponFactory;
struct LandRequest;

enum GameState {
    kGsNone = 0,            // made, not started
    kGsPlay = 1,            // running
    kGsPaused = 2,          // paused; also between start and ready
    kGsGameOver = 3,        // the world still updates, the wave AI does not
    kGsActionStopped = 4,   // only the battle scheduler runs
};

class Game {
public:
    static constexpr int kUnitZ = 11;       // units on the element layer
    static constexpr int kWeaponZ = 44;     // weapons on the element layer

    Game();
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // --- The frame (Game.cpp) ---
    // Called by the battle layer every frame with the (clamped) frame time.
    virtual void update(float dt);

    // --- Registry (Game.cpp) ---
    void registerGameObj(GameObj* obj);
    void registerFighter(Fighter* fighter);
    bool isRegistered(GameObj* obj) const;
    // A fighter or transporter leaves its current side's list (not the all-units list).
    void preRemoveGameObj(GameObj* obj);
    // Moves a turned unit from its original side's list to its current side's list.
    void onBetrayed(GameObj* obj);

    UnitList& getOwnUnits() { return ownUnits_; }
    UnitList& getEnemyUnits() { return enemyUnits_; }
    UnitList& getAllUnits() { return allUnits_; }
    UnitList& getMinerals() { return minerals_; }
    // Own list for side 0, the enemy list for any other side.
    UnitList& getSideList(int side) { return side == 0 ? ownUnits_ : enemyUnits_; }
    // The spatial index over the all-units list (searches near a point).
    UnitIndex& getUnitIndex() { return index_; }
    void setSpatialIndexEnabled(bool on) { index_.setEnabled(on); }

    // --- State and speed (Game.cpp) ---
    // Acts only on a running battle; resumeGame undoes only such a pause, so a finished
    // battle is never revived.
    void pauseGame();
    void resumeGame();
    void stopGameAction();
    void changeGameSpeed(unsigned short speed);
    unsigned getState() const { return state_; }
    bool isRunning() const { return state_ == kGsPlay; }
    // Every state change goes through here (set-up, end, tests).
    void setState(unsigned state);
    unsigned short getSpeed() const { return speed_; }
    float getGameTime() const { return clock_.getTime(); }
    TimeFlow& getClock() { return clock_; }
    // "<galaxy name text>-<stage>" on finite maps, the name text alone on endless maps.
    std::string getCurrMapName() const;
    void onTimeUpdated();

    // --- Owned parts ---
    GameLayer* getGameLayer() const { return layer_.get(); }
    GameMap* getMap() const { return map_.get(); }
    GalaxyData* getGalaxy() const { return galaxy_; }
    eng::Scheduler* getScheduler() const { return scheduler_.get(); }
    WeaponFactory* getWeaponFactory() const { return weaponFactory_.get(); }
    AnimPlayer* getAnimPlayer() const { return animPlayer_.get(); }
    MarchAI* getMarchAI() const { return marchAI_.get(); }
    FighterBuilder& getBuilder() { return builder_; }
    Captain* getCaptain() const { return captain_; }
    Skill* getPendingSkill() const { return pendingSkill_; }
    FighterSlot* getSelectedSlot() const { return selectedSlot_; }
    BaseFacility* getStation(int index) const;   // 0 own, 1 enemy; null otherwise
    GemPlanet* getGemPlanet() const { return gemPlanet_.get(); }
    void setGemPlanet(GemPlanet* planet);
    Giant* getGiant() const { return giant_.get(); }
    int getMoney() const { return money_; }
    eng::Size getWindowSize() const { return windowSize_; }
    const std::vector<CaptainSkill*>& getActiveSkills() const { return activeSkills_; }
    const std::vector<ShieldAttack*>& getShields() const { return shields_; }
    const eng::RefArray<BlackHole>& getBlackHoles() const { return blackHoles_; }
    const eng::RefArray<DropItem>& getDropsInFlight() const { return drops_; }
    const std::vector<LandRequest*>& getLandRequests() const { return landRequests_; }
    int getEndlessTarget() const { return endlessTarget_; }
    void setEndlessTarget(int seconds) { endlessTarget_ = seconds; }
    const std::string& getSpawnFunction() const { return spawnFunction_; }
    const std::string& getFollowFunction() const { return followFunction_; }

    // --- Services for units and screens (Game.cpp) ---
    MapLayer* getMapLayer() const;
    MiniMap* getMiniMap() const;
    eng::Node* getElementLayer() const;
    // A world point into the map view's space.
    eng::Vec2 convertToMapSpace(eng::Vec2 worldPoint) const;
    void addSeat(eng::Node* seat);
    void removeSeat(eng::Node* seat);
    FighterHpSlot* createHpSlot(bool ownSide, int size);
    void removeHpSlot(eng::Node* slot);
    // On the given node; or at a point on `parent` (the element layer when parent is
    // null). Forwarded to the animation player; null when nothing plays.
    VDAnimation* playAnimation(const char* name, eng::Node* node, int z);
    VDAnimation* playAnimation(const char* name, eng::Vec2 point, eng::Node* parent, int z);
    int stopAnimation(int id);
    void stopAnimation(VDAnimation* animation);
    void stopAllAnimation();
    // Codes 1 Move .. 10 Teleport; null (logged) for any other.
    FAction* allocFAction(int kind);
    // Terminates the action now and deletes it at the next recycle point, after the
    // fighter's update (or the current frame step) has returned, so no action is deleted
    // while one of its own members runs. Null is ignored.
    void recycleFAction(FAction* action);
    void flushRecycledActions();
    size_t pendingRecycles() const { return recycleBin_.size(); }
    void registerWeapon(Weapon* weapon);
    void clearBullets();
    void startShakeWorld(float duration, float strengthX, float strengthY);
    eng::Sprite* getMaskSprite();
    eng::Sprite* getMaskSourceSprite(const char* fileName);
    void onCrystalExhausted() {}
    void removeCaptainSkills() {}
    int getEnergyBonus() const { return 1; }

    // --- Set-up (GameSetup.cpp) ---
    bool startLoadGame(GameMap* map);
    void setGameLayer(GameLayer* layer);
    void startGame();
    void onReadyToBattle();
    void setStation(int index, BaseFacility* station);
    void initRunwayPosition();
    void registerBlackHole(BlackHole* hole);
    void getEndlessAchievementTime();
    void checkTutorialEnd();
    void initFighterSlots();

    // --- Spawning, guardians, landing (GameSpawn.cpp) ---
    Fighter* createFighter(const char* typeName, int level, int side, eng::Vec2* position, bool reg);
    Fighter* createFighter(int index, int side, eng::Vec2* position, bool reg);
    Fighter* createAlly(const char* typeName, int level, eng::Vec2& point, bool launch);
    Fighter* createEnemy(const char* typeName, int level);
    Fighter* createEnemy(int index);
    Fighter* putEnemyGuard(int fighterTypeId, eng::Vec2 cell);
    Transporter* createTransporter(int station);
    eng::Node* createLandPoint(eng::Vec2 point);
    void onSelectSlot(FighterSlot* slot);
    void cancelSelecteSlot();
    void popGuardBuild();
    void onGuardianLocationSet(eng::Vec2 cell);
    void pushGuardianReq(FighterSlot* slot, eng::Vec2 cell, eng::Node* marker);
    LandRequest* getTopGuardian() const;
    void dequeueGuardianReq(LandRequest* request);
    void clearGuardianQueue();
    void cancelLandRequest(LandRequest* request);
    void onFighterReadyToBuild(FighterSlot* slot, FighterBuildTimer* timer);
    void onTransporterLanding(Transporter* transporter);
    void onPostLaunch(GameObj* obj);
    void setGrid(int column, int row, char code);
    void clearGrid(int column, int row);
    void launchGiant();
    void registerGiant(Giant* giant);

    // --- End of battle (GameEnd.cpp) ---
    void onObjKilled(GameObj* obj, GameObj* killer);
    void onBaseDestroyed(BaseCore* core);
    void gameOver();
    void stopGame(bool unused);
    void purgeGame();
    int getEnergyToRestart() const;
    int getEnergyForNextStage() const { return 1; }

    // --- Build bar and money (GameMoney.cpp) ---
    void consumeMoneyBy(unsigned amount);
    void gainMoney(unsigned amount);
    void onMineralUpdated(int money);
    void onSlotMaxBuild();
    void onBuildCompleted();
    int fighterSlotCount() const { return static_cast<int>(fighterSlots_.size()); }
    // 1-based; null below 1 or beyond the bar.
    FighterSlot* getFighterSlot(int index) const;

    // --- Captain skills (GameSkills.cpp) ---
    // 0 refused, 1 launched, 2 waiting for a point, 3 the waiting skill cancelled, 4 no target.
    int onLaunchSkill(int slot);
    void launchSkill(Skill* skill);
    void launchSkill(Skill* skill, eng::Vec2 point);
    void launchSkill(eng::Vec2 point);
    void cancelCurrSkill();
    void useSkillEnergy(int n);
    void rechargeSkillEnergy(int n);
    void registerSkill(CaptainSkill* skill);
    CaptainSkill* querySkill(Skill* skill) const;
    CaptainSkill* querySkill(int id) const;
    bool canTeleport(int side) const;
    eng::Node* createSkillPoint(eng::Vec2 point);
    eng::Node* createMeteorolitePoint(eng::Vec2 point);

    // --- Kill rewards, drops, black holes, gem planet (GameRewards.cpp) ---
    void onFighterKilled(Fighter* fighter, GameObj* killer);
    void onGiantKilled(Giant* giant);
    void onDropArticle(int id, eng::Vec2 point);
    void onDropFrag(int id, eng::Vec2 point);
    void onDropGems(int amount, eng::Vec2 point, bool credit);
    void onDropMineral(int amount, eng::Vec2 point);
    void onDropDiamond(int amount, eng::Vec2 point);
    void launchDropTip(DropItem* drop);
    void onDropTipOk(DropItem* drop);
    void cancelAllDropTip();
    void onPlanetQuake();
    BlackHole* queryFreeBlackHole() const;

    // --- Script spawn hook (GameScript.cpp) ---
    void scheduleSpawn(const char* name, const char* followName, float delay);
    void unscheduleSpawn();
    void onSpawnCircleFinished();

    // --- Queries and area effects (GameQueries.cpp) ---
    GameObj* searchNearestTarget(int side, eng::Vec2 p, int range, bool coresOnly);
    GameObj* searchSwayTarget(eng::Vec2 p, int side);
    bool isAnyPotentialBetrayer(int side);
    Fighter* anyFighter(int fighterClass, int side);
    int countKillers(int side);
    int countKillers(int side, eng::Vec2 p, float radius);
    int countBloods(int side);
    int countMineral(eng::Vec2 cell);
    int countUnits(int side);
    int countFighters(int side, int fighterClass);
    GameObj* findUnitAt(eng::Vec2 cell);
    void removeMinerals(eng::Vec2 cell);

    void registerShield(ShieldAttack* shield);
    // Deletes a listed shield; while a splash walks the list it is only marked and goes
    // when the walk ends, so the list never changes under a loop.
    void unregisterShield(ShieldAttack* shield);
    void unregisterAllShields();
    bool isUnderShield(GameObj* unit);
    ShieldAttack* getShieldOnUnit(GameObj* unit);

    void splashHit(eng::Vec2 p, float radius, int side, bool friendlyFire, int damage);
    void splashHit(eng::Vec2 p, float radius, int side, bool friendlyFire, int minDamage, int maxDamage);
    void splashHitShield(eng::Vec2 p, float radius, int side, bool friendlyFire, int damage);
    void splashHitShield(eng::Vec2 p, float radius, int side, bool friendlyFire, int minDamage, int maxDamage);
    void splashHeal(eng::Vec2 p, float radius, int side, bool allSides, int amount);
    void healAll(int side, int amount);

private:
    friend class GameTestAccess;

    void sweepDeadUnits();
    void updateMinerals(float t);
    void updateDrops(float t);
    void applySideBonuses(Fighter* fighter);
    void syncIndexBounds();
    void shieldUnitHits(eng::Vec2 p, float radius, int side, bool friendlyFire, int damage, int minDamage,
                        int maxDamage, bool ranged);
    void beginShieldWalk() { ++shieldWalks_; }
    // Rules helpers (GameSpawn.cpp, GameEnd.cpp, GameRewards.cpp).
    eng::Vec2 launchStart(int station) const;
    float launchDistance(int station) const;
    int galaxyNumber() const;
    void saveResult();
    CaptainSkill* activeLootSkill() const;
    DropItem* makeDrop(int kind, int id, int amount, eng::Vec2 point, bool onBattleScheduler);
    void endShieldWalk();

    // --- Fields, in the order the world keeps them ---
    eng::Retained<GameLayer> layer_;
    UnitIndex index_;
    UnitList ownUnits_{UnitList::kOwn, 50};
    UnitList enemyUnits_{UnitList::kEnemy, 50};
    UnitList allUnits_{UnitList::kAll, 100};
    UnitList minerals_{UnitList::kMinerals, 1};
    std::vector<ShieldAttack*> shields_;          // owned
    unsigned short speed_ = 1;
    eng::Retained<eng::Scheduler> scheduler_;     // made per battle load
    unsigned state_ = kGsNone;
    std::unique_ptr<GameMap> map_;
    GalaxyData* galaxy_ = nullptr;                // not owned
    std::string spawnFunction_;
    std::string followFunction_;
    std::unique_ptr<WeaponFactory> weaponFactory_;
    std::unique_ptr<AnimPlayer> animPlayer_;
    eng::Size windowSize_;
    std::vector<FighterSlot*> fighterSlots_;      // owned, bar order
    std::vector<CaptainSkill*> activeSkills_;     // owned
    Captain* captain_ = nullptr;                  // not owned
    Skill* pendingSkill_ = nullptr;               // a skill waiting for a target point
    eng::Retained<BaseFacility> stations_[3];     // [0] own, [1] enemy, [2] null end mark
    eng::Retained<GemPlanet> gemPlanet_;
    eng::RefArray<BlackHole> blackHoles_{2};
    int money_ = 0;                               // never below 0
    FighterBuilder builder_;
    eng::RefArray<DropItem> drops_{1};            // drops flying to the drop list
    TimeFlow clock_;
    std::vector<LandRequest*> landRequests_;      // owned
    FighterSlot* selectedSlot_ = nullptr;         // the guardian slot chosen for placement
    std::map<std::string, eng::Retained<eng::Sprite>> maskSources_;
    eng::Retained<eng::Sprite> maskSprite_;
    std::unique_ptr<MarchAI> marchAI_;
    eng::Retained<Giant> giant_;
    int endlessTarget_ = 0;                       // seconds; 0 none

    std::vector<FAction*> recycleBin_;            // terminated, deleted at the next recycle point
    std::vector<ShieldAttack*> brokenShields_;    // unregistered during a splash walk
    int shieldWalks_ = 0;
    bool pausedFromRunning_ = false;
    bool destroying_ = false;
};

extern Game* gGame;
