#pragma once
// Reads one map file ("Maps/map<galaxy>_<stage>" or, for an endless galaxy,
// "Maps/map<galaxy>") into a GameMap. A short-lived object: make it, load, drop it.
//
// The file is XML with <map> as the root: its attributes first, then the sections
// fighters, batteries, crystal (with p children), bases (base children), logic, awards
// (reward and bonus) and drop_conf. Missing or bad attributes are logged and read as
// their defaults; records whose indexes do not fit (grid cells, levels, percentages)
// are logged and left out.

#include "engine/xml/SaxParser.h"

class GameMap;

class MapLoader : public eng::SaxDelegate {
public:
    // Reads the packaged file, unscrambles it and parses it. False when the file cannot
    // be read or unscrambled or is not well-formed XML; a file whose content is
    // incomplete still counts as loaded.
    bool loadFromRawFile(GameMap* map, const char* path);
    // Parses plain text into the map (not owned).
    bool parseFromXml(GameMap* map, const char* text, unsigned length);

    void startElement(const char* name, const char** attrs) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, int length) override;

    // Longest "type,level" entry of a fighter list.
    static constexpr unsigned kMaxFighterEntryLength = 99;
    // Endless maps field the enemy-only fighters "ef<start_ef>" .. "ef219", at level 5.
    static constexpr int kLastEndlessFighter = 219;
    static constexpr int kEndlessFighterLevel = 5;

private:
    enum State {
        kStateTop = 0,
        kStateFighters = 1,
        kStateBatteries = 2,
        kStateLogic = 3,
        kStateCrystal = 4,
        kStateBases = 5,
        kStateAwards = 6,
        kStateReward = 7,
        kStateBonus = 8,
        kStateDropConf = 9,
    };

    void readMap(const char** attrs);
    void readFighters(const char** attrs);
    void readFiniteFighters(const char** attrs);
    void readEndlessFighters(const char** attrs);
    void readCrystal(const char** attrs);
    void readCrystalSeq(const char** attrs);
    void readBase(const char** attrs);
    void readLogic(const char** attrs);
    void readDropConf(const char** attrs);
    void readReward(const char** attrs);
    void readBonus(const char** attrs);

    GameMap* map_ = nullptr;
    int state_ = kStateTop;
};
