#pragma once
// One fighter class as its file "Units/<name>" describes it: class, number, flags and
// one FighterLevel per level, plus the class-level look-ups every screen uses (texture
// paths, the icon, display names, heal priority). Owned by the fighter registry.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "GameObject/FighterLevel.h"
#include "engine/base/Geometry.h"

namespace eng {
class Sprite;
}

enum FighterClass {
    kFighterClassNone = -1,
    kFighterGatherer = 0,
    kFighterBloodA = 1,     // attacker of kind a
    kFighterBloodS = 2,     // attacker of kind s
    kFighterGuardian = 3,
    kFighterRepairer = 4,
};

enum FighterFlag : unsigned char {
    kFighterCanAttack = 0x01,
    kFighterCanHeal = 0x02,
    kFighterCanGather = 0x04,
    kFighterCanMove = 0x08,
    kFighterIsBoss = 0x10,
};

// What a fighter reforms into at level 15, and what the reform costs.
struct EvolutionCond {
    std::string target;     // the file name of the reformed fighter
    int gemCost = 0;
    int fragmentId = 0;
    int fragmentCount = 0;
};

class FighterType {
public:
    using LevelMap = std::map<uint8_t, std::unique_ptr<FighterLevel>>;

    FighterType() { ++liveCount_; }
    ~FighterType() { --liveCount_; }
    FighterType(const FighterType&) = delete;
    FighterType& operator=(const FighterType&) = delete;

    int type = kFighterClassNone;   // class code
    int id = 0;                     // keys the saved level, display name and description
    std::string name;               // the file name; the registry key
    std::string desc;
    eng::Size boundBox;
    unsigned char flags = 0;
    uint8_t levelCount = 0;         // as the file declares it
    std::unique_ptr<EvolutionCond> evolution;   // null when the fighter does not reform

    bool canAttack() const { return flags & kFighterCanAttack; }
    bool canHeal() const { return flags & kFighterCanHeal; }
    bool canGather() const { return flags & kFighterCanGather; }
    bool canMove() const { return flags & kFighterCanMove; }
    bool isBoss() const { return flags & kFighterIsBoss; }
    void setFlag(unsigned char flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    // Clears the four ability bits.
    void reset() { flags &= ~(kFighterCanAttack | kFighterCanHeal | kFighterCanGather | kFighterCanMove); }

    FighterLevel* getLevel(int level) const;
    // Stores a level under its number and returns the one held: a number already present
    // keeps its first level and the new one is destroyed. Null asserts.
    FighterLevel* setLevel(uint8_t level, std::unique_ptr<FighterLevel> record);
    const LevelMap& levels() const { return levels_; }

    // Class code to key ("gatherer", "blood-a", "blood-s", "guardian", "repairer") and back;
    // "" and -1 for anything else.
    static const char* getFtName(int code);
    static int getFtCode(const char* key);
    // Whether a number lies in the class's band of the old numbering; nothing uses it.
    static bool checkNum(int number, int code);

    // "Fighters/f_<id>_<level>.png", "Fighters/e_<id>_<level>.png", the guardian seat
    // "Fighters/b_<id>_<level>.png".
    static std::string getAllyTexture(int id, int level);
    static std::string getEnemyTexture(int id, int level);
    static std::string getBatterySeat(int id, int level);
    // Build-button images by class code; null outside 0..4.
    static const char* getLightIcon(int code);
    static const char* getProgressBar(int code);
    // No class has a colour name: always null.
    static const char* getColorName(int code);

    // The icon of a fighter at a level, autoreleased, in the own or the enemy look; null
    // (asserted) without a type or level, and for a level drawn by an animation.
    static eng::Sprite* genIcon(const FighterType* type, int level, bool own);
    // The class word and the rank's Roman numeral: "<word>" for the first of a band,
    // "<word>-II" for the third; "" from 100 on.
    static std::string getFtDisplayName(int id);
    // The language text "fighter_description_<id>"; "" when there is none.
    static std::string getFtDescription(int id);

    // Repair order, smaller first: a fighter by its class, a transporter 2, anything else
    // the largest int. `unitKind` is the battle object kind (2 fighter, 5 transporter);
    // `fighter` is the fighter's type.
    static int getHealPriority(int unitKind, const FighterType* fighter);
    // A fighter's repair order by class code; the largest int outside 0..4.
    static int getHealPriorityOfClass(int code);

    // Types alive in the process; who owns them is easy to get wrong, so tests count.
    static int liveCount() { return liveCount_; }

private:
    LevelMap levels_;
    static inline int liveCount_ = 0;
};
