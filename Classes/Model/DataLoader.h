#pragma once
// Holds the data-file scramble key that every packaged file and every saved value is
// scrambled with, and runs the loads that fill the game's tables from packaged files.
// Every load logs what failed and reports it; main thread only.

class GalaxyData;
class GameMap;

class DataLoader {
public:
    static constexpr unsigned kScrambleKeyLength = 12;

    DataLoader();

    // Builds the scramble key. False, with a log line, when the key comes out shorter
    // than 12 characters; the key is then left empty and nothing gets unscrambled.
    bool init();

    // The key as a NUL-terminated text; empty before init().
    const char* getScrambleKey() const { return scrambleKey; }
    // Tests scramble fixtures with a key of their own; at most 12 characters are kept.
    void setScrambleKey(const char* key);

    // The player's fighter list, from the save or from "Units/player_fighter_list"
    // (see Data::loadFighterList), then the file of every listed fighter as a player
    // type (loadFighterTypesOfList). The flag is not used.
    bool loadFighterList(bool flag = false);

    // "Lang/lang.en" or "Lang/lang.zh" into gLanguage. `lan` is a value of the "lan"
    // setting: 1 is Chinese and anything else English. The flag is not used.
    bool loadBuiltinLanguage(int lan, bool flag = false);
    // The language the "lan" setting names.
    bool loadLanguageOfSetting();

    // The battle map of a stage ("Maps/map<galaxy>_<stage>") or of an endless galaxy
    // ("Maps/map<galaxy>", the stage not used): a new map the caller owns, or null (logged)
    // when the file cannot be read or is no finite or endless map. The flag is not used.
    GameMap* loadMap(const GalaxyData* galaxy, int stage, bool flag = false);
    // "Maps/map<galaxy>_<stage>" with the numbers given, as loadMap.
    GameMap* loadTutorialMap(int galaxy, int stage);
    // Every galaxy of "Maps/galaxy" into gGalaxyManager (made on first use), then counted.
    // The flag is not used.
    bool loadGalaxyMap(bool flag = false);
    // Only galaxy `number` of "Maps/galaxy"; the counts stay as they were.
    bool loadGalaxy(int number);

    // Fighter types and the giant, into gFighterManager (DataLoaderUnits.cpp). A name
    // must be usable as a file under "Units/"; a fighter file must name itself as its
    // file does and have a class. Each failed file is logged and left out.
    //
    // "Units/<name>" of every entry of the loaded player fighter list, as player types.
    // True also after failures.
    bool loadFighterTypesOfList();
    // "Units/<name>" of every map fighter whose type is not held yet, as battle types;
    // entries already held are skipped whatever their level. True also after failures.
    bool loadMapFighters(const GameMap* map, bool flag = false);
    // "Units/<name>" as the registry's giant. False (logged) when it does not load; the
    // registry then holds no giant, never the one of an earlier map.
    bool loadGiant(const char* name);

    // Collection articles and fragments come with the save and the catalogues: these
    // load nothing and give true. The flags are not used.
    bool loadArticles(int galaxy, bool flag = false);
    bool loadFragments(bool flag = false);
    // Nothing to do.
    void getMiWenDemo();

    // The captain on duty (DataLoaderCaptains.cpp): the saved one, captain 1 when none is
    // saved, loaded alone into the progress registry and marked on duty (which saves it as
    // on duty). True also when it did not load (logged); the flag is not used.
    bool loadCaptain(bool flag);
    // Only "Units/Captain<id>" into the registry, replacing the captains it held; false
    // (logged) when it makes no captain.
    bool loadCaptain(int id);

private:
    char scrambleKey[kScrambleKeyLength + 1];
};

// Made and initialised by start-up before anything is unscrambled, and never deleted;
// null before that.
extern DataLoader* gDataLoader;
