#pragma once
// The process-wide catalogue of loaded fighter types, weapon types and the current
// giant type, all owned here. Types come from the player's fighter list (kept until the
// way back to the title) or from a battle's map (destroyed when the battle lets them
// go); a battle never replaces or removes a player's type of the same name.

#include <map>
#include <memory>
#include <string>
#include <vector>

class FighterType;
class WeaponType;
struct GiantType;

class FighterManager {
public:
    enum class Origin {
        Player,   // the player's fighter list or a reform
        Battle,   // a battle's map fighters
    };

    FighterManager();
    ~FighterManager();
    FighterManager(const FighterManager&) = delete;
    FighterManager& operator=(const FighterManager&) = delete;

    // The first type in name order with that id, or null.
    FighterType* findFighterType(int id) const;
    FighterType* findFighterType(const char* name) const;
    WeaponType* findWeaponType(const char* name) const;
    GiantType* getGiantType() const { return giant_.get(); }

    // Takes the type and returns the one now held under its name. A name already held
    // keeps its type ("Fighter Already Loaded!") and the new one is destroyed, so use
    // the returned pointer only. A player's add of a name a battle added makes that type
    // the player's. Null asserts and gives null.
    FighterType* addFighterType(std::unique_ptr<FighterType> type, Origin origin = Origin::Player);
    // As above for weapons, silently.
    WeaponType* addWeaponType(std::unique_ptr<WeaponType> type);
    // Takes every element in order and empties the list.
    void addWeaponTypes(std::vector<std::unique_ptr<WeaponType>>& types);
    // Destroys the giant held before.
    GiantType* addGiantType(std::unique_ptr<GiantType> type);

    // Takes the entry out of the catalogue. A battle's type is destroyed at once; a
    // player's type (a reform replacing it) stays alive until removeAllFighterType(),
    // since the screens that showed it may still hold it. False when absent.
    bool removeFighterType(const char* name);
    bool removeFighterType(int id);
    // Takes the entry out and hands its type to the caller, whatever its origin: for a
    // caller that knows nothing else holds the type (the reform frees the one it
    // replaced). Null when absent.
    std::unique_ptr<FighterType> takeFighterType(const char* name);
    // What a battle's end does per map fighter: only a type the battle added goes (and
    // is destroyed); a player's type of that name stays. False when nothing went.
    bool removeBattleFighterType(const char* name);
    // Every type the battles added.
    void removeBattleFighterTypes();
    // Destroys every fighter type, including the ones removeFighterType kept alive.
    void removeAllFighterType();
    void removeAllWeaponType();

    bool isBattleFighterType(const char* name) const;
    size_t fighterTypeCount() const { return fighters_.size(); }
    size_t weaponTypeCount() const { return weapons_.size(); }

private:
    struct HeldFighter {
        std::unique_ptr<FighterType> type;
        Origin origin;
    };

    void takeOut(std::map<std::string, HeldFighter>::iterator it);

    std::map<std::string, HeldFighter> fighters_;
    std::vector<std::unique_ptr<FighterType>> retired_;   // removed player types
    std::map<std::string, std::unique_ptr<WeaponType>> weapons_;
    std::unique_ptr<GiantType> giant_;
};

extern FighterManager& gFighterManager;
