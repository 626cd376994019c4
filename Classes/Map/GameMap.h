#pragma once
// One battle map: what its map file says about the stations, the enemy's fighters and
// guards, the mineral deposits, the wave AI, the rewards and the drops, plus the guardian
// grid that guards, guardians and deposits take cells on. The data loader makes one per
// battle load; the battle world owns it from then on. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Map/BaseConfig.h"
#include "Map/CrystalConf.h"
#include "Map/GridMap.h"
#include "Map/LevelBonusGroup.h"
#include "Map/MapAward.h"
#include "Map/MapRecords.h"
#include "engine/base/Geometry.h"

class GameMap {
public:
    enum MapType { kTypeUnknown = 0, kTypeFinite = 1, kTypeEndless = 2 };
    enum BaseIndex { kBaseOwn = 0, kBaseEnemy = 1 };

    // The battle grid: 20 rows of 6 cells of 100 with gaps of 2, its lower left corner 560
    // above the map's bottom and centred across the map.
    static constexpr int kGridRows = 20;
    static constexpr int kGridColumns = 6;
    static constexpr int kGridCellSize = 100;
    static constexpr int kGridGap = 2;
    static constexpr float kGridOriginY = 560;

    using GuardGroup = std::vector<GuardianPoint>;

    GameMap() = default;
    GameMap(const GameMap&) = delete;
    GameMap& operator=(const GameMap&) = delete;
    GameMap(GameMap&&) = default;
    GameMap& operator=(GameMap&&) = default;

    // --- From the map element ---
    std::string name;           // shown name: language text, "-" and the stage on stage maps
    std::string file;           // background scene file
    int galaxy = 0;
    int stage = 0;              // 0 on endless maps
    int type = kTypeUnknown;
    int mineral = 0;
    int init_collect = 0;
    int skill_rate = 0;
    int ore_rate = 0;
    int drop_hp = 0;            // endless maps only
    eng::Size size;             // width: the window width at load time
    std::string boss;           // the giant's unit file name; empty when there is none
    int dia = 0;                // the drop configuration's diamond value
    SAIArgument aiData;

    bool isFinite() const { return type == kTypeFinite; }
    bool isEndless() const { return type == kTypeEndless; }
    bool hasBoss() const { return !boss.empty(); }

    // --- Map fighters, 1-based ---
    // Null / -1 when i is below 1 or beyond the list.
    const char* getFighterType(int i) const;
    int getFighterLevel(int i) const;
    int getFighterCount() const { return static_cast<int>(fighters_.size()); }
    const std::vector<MapFighter>& getMapFighters() const { return fighters_; }
    void setMapFighters(std::vector<MapFighter> fighters) { fighters_ = std::move(fighters); }
    void removeAllMapFighters() { fighters_.clear(); }

    // --- Enemy guard groups ---
    void setGuardList(std::vector<GuardGroup> groups);
    void deleteGuardList();
    const std::vector<GuardGroup>& getGuardGroups() const { return guardGroups_; }
    // With n >= 2 groups a random one of the first n - 1 (the last is never chosen), with
    // one group that group; with none the choice stays as it was.
    void chooseGuards();
    // The chosen group, or null before a choice.
    const GuardGroup* getChosenGuards() const;

    // --- Mineral deposits and crystals ---
    void setMineralGroup(std::vector<SMineralGroup> cells) { mineralGroup_ = std::move(cells); }
    void removeMineralGroup() { mineralGroup_.clear(); }
    const std::vector<SMineralGroup>& getMineralGroup() const { return mineralGroup_; }
    void addCrystal(std::unique_ptr<CrystalConf> crystal) { crystals_.push_back(std::move(crystal)); }
    void removeAllCrystals() { crystals_.clear(); }
    const std::vector<std::unique_ptr<CrystalConf>>& getCrystals() const { return crystals_; }

    // --- Stations: [0] own, [1] enemy (finite maps only), [2] always null ---
    BaseConfig* getBaseConfig(int index) const;
    // The station's record, made on first use; null for an index that is not a station.
    BaseConfig* getOrCreateBaseConfig(int index);

    // --- Rewards and drops ---
    MapAward* getAward() const { return award_.get(); }
    void setAward(std::unique_ptr<MapAward> award) { award_ = std::move(award); }
    LevelBonusGroup* getLevelBonuses() const { return bonuses_.get(); }
    void setLevelBonuses(std::unique_ptr<LevelBonusGroup> bonuses) { bonuses_ = std::move(bonuses); }
    const std::vector<ArticleDropConfig>& getArticleDrops() const { return articleDrops_; }
    void addArticleDrop(ArticleDropConfig drop) { articleDrops_.push_back(drop); }
    void removeAllDropConfig() { articleDrops_.clear(); }
    // Endless maps only, else null.
    QuakeDropConfig* getQuakeDrops() const { return quakeDrops_.get(); }
    // Made zeroed, or zeroed when it exists.
    QuakeDropConfig* resetQuakeDrops();

    // --- The wave AI's opaque code text, kept byte for byte ---
    void setLogicCode(const char* bytes, unsigned length);
    void setLogicCode(const std::vector<char>& bytes);
    const std::vector<char>& getLogicCode() const { return logicCode_; }

    // --- Guardian grid ---
    // Made on the first call, reused later: 20 x 6 free cells, origin at
    // ((map width - 610) / 2, 560).
    void initGridMap();
    GridMap* getGridMap() const { return grid_.get(); }

    // Frees the map fighters, the guard groups and the logic code.
    void reset();
    // Kept for the interface; does nothing.
    int genMinerals() { return 0; }

private:
    std::vector<MapFighter> fighters_;
    std::vector<GuardGroup> guardGroups_;
    int chosenGuards_ = -1;
    std::vector<char> logicCode_;
    std::array<std::unique_ptr<BaseConfig>, 3> bases_;
    std::vector<std::unique_ptr<CrystalConf>> crystals_;
    std::vector<SMineralGroup> mineralGroup_;
    std::unique_ptr<MapAward> award_;
    std::unique_ptr<LevelBonusGroup> bonuses_;
    std::vector<ArticleDropConfig> articleDrops_;
    std::unique_ptr<GridMap> grid_;
    std::unique_ptr<QuakeDropConfig> quakeDrops_;
};
