#pragma once
// The save database "VD2.dat" in the writable directory: all of the player's progress,
// each value stored as the scrambled text "key@value" in a blob. The typed accessors are
// the only way the rest of the game reads or writes it.
//
// Getters return true and fill their output when the value is there and readable; when
// it is absent or unreadable they return false and leave the output as it was, so
// callers set their default first. Setters return true only when the write (and its
// commit) succeeded. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Model/FighterInfo.h"
#include "Model/SaveFile.h"
#include "Model/SaveSchema.h"
#include "Utils/VDDate.h"

struct sqlite3;

class Data {
public:
    // Score readers' sentinels: no row (locked) and an unreadable value.
    static constexpr int kStageLocked = -2;
    static constexpr int kStageUnreadable = 2147483647;
    // Writer stamps and readers clamp the gem-to-energy exchanges left today to 0..3.
    static constexpr int kMaxExchangeGem = 3;

    Data();
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // --- File and connection ---

    // Opens (creating when absent) getArchivePath() in WAL mode. False, logged, when the
    // file cannot be opened or is not a database. SaveGuard decides what is done with a
    // save that does not open or fails its checks.
    bool init();
    // A save that lives in memory only, for when none can be kept on disk: a copy of the
    // save file at `from` when one is given and reads, else an empty one to be created.
    bool initInMemory(const std::string& from = "");
    // Closes the connection; the fighter list stays in memory.
    void close();
    // The same at process end, when nothing may be logged any more: the log is gone.
    void closeAtProcessEnd();
    bool isOpen() const { return db_ != nullptr; }
    bool isInMemory() const { return db_ != nullptr && inMemory_; }
    // True when the last open found no file (and so made one), or opened in memory.
    bool isNew() const { return isNew_; }
    // The integrity check's verdict on the open save; `why` (optional) gets what is wrong.
    SaveHealth checkHealth(std::string* why = nullptr);
    // Whether closing leaves the write-ahead log beside the save (off from each open). A
    // save found unusable keeps it: the log may hold the last of the player's progress.
    void keepLogOnClose(bool keep);
    // A save without tables gets its seven tables and starting values in one transaction;
    // a failure is rolled back and reported, so creation runs again at the next start.
    // True at once on a save that has its tables.
    bool checkAndFixDefaults();
    // True when checkAndFixDefaults() really created the save since init() opened it
    // (start-up then resets the settings).
    bool createdNow() const { return createdNow_; }
    static std::string getArchivePath();

    bool beginUpdate();
    bool commitUpdate();
    bool recoverUpdate();

    // --- Generic values: the row key, '@' and the value, scrambled ---

    bool getIntValue(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn, int& value);
    bool setIntValue(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn, int value);
    bool getIntValueOf2Field(SaveTable table, SaveColumn key1Column, int key1, SaveColumn key2Column, int key2,
                             SaveColumn valueColumn, int& value);
    bool setIntValueOf2Field(SaveTable table, SaveColumn key1Column, int key1, SaveColumn key2Column, int key2,
                             SaveColumn valueColumn, int value);
    bool getStringValue(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn, std::string& text);
    bool setStringValue(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn,
                        const std::string& text);

    // The scrambled blob of "key@value"; the length is the plain text's. Empty when there
    // is no scramble key.
    static unsigned encodeInt(int key, int value, std::string& blob);
    static unsigned encodeString(int key, const std::string& text, std::string& blob);
    // Accepts a text that is not empty, does not begin with '@' and has at least one
    // character after its first '@'; the value is everything after that '@'.
    static bool decodeString(const std::string& blob, int& key, std::string& text);
    // "key@a@b@c", scrambled; unused by the game.
    static unsigned encode3Int(int key, int a, int b, int c, std::string& blob);
    // An unscrambled "key@value" of two decimals; unused by the game.
    static bool decodeInt(const std::string& text, int& key, int& value);
    // Float values are not kept: these do nothing and give 0.
    int setFloatValue(int key, float value);
    int getFloatValue(int key, float& value);
    static int encodeFloat(int key, float value, std::string& blob);
    static int decodeFloat(const std::string& blob, int& key, float& value);
    // Report of a save that could not be read; nothing to do on this platform.
    void onDataError(int code);

    // --- Player values (vd_table1) ---

    bool setCurrentCountDownTime(int seconds);
    bool getCurrentCountDownTime(int& seconds);
    bool setGoneCountDownTime(int seconds);
    bool getGoneCountDownTime(int& seconds);
    bool updateEnergy(int energy);
    bool getEnergy(int& energy);
    bool updateGem(int gems);
    bool getGem(int& gems);
    bool updateDiamon(int diamonds);
    bool getDiamon(int& diamonds);
    bool setVictoryBattleNumber(int n);
    bool getVictoryBattleNumber(int& n);
    bool setEndlessVictoryNumber(int n);
    bool getEndlessVictoryNumber(int& n);
    bool setCaptainOnDuty(int captainId);
    bool getCaptainOnDuty(int& captainId);
    // Article ids 0 to 899 (their keys must stay below the achievement keys).
    bool setCollectionNumber(int articleId, int n);
    bool getCollectionNumber(int articleId, int& n);
    bool setRateGame(int flag);
    bool getRateGame(int& flag);
    bool setCurrentGalaxy(int galaxy);
    bool getCurrentGalaxy(int& galaxy);

    // The last server time, its decimal text padded with '0' to at least 10 characters.
    bool setARecetnInternetTime(long seconds);
    bool getARecetnInternetTime(long& seconds);
    // Gem-to-energy exchanges left today: stored with today's whole date; on another day
    // the reader gives 3. A stored text that does not split into date and count gives 0
    // and false.
    bool setExchangeGemNumber(int n);
    bool getExchangeGemNumber(int& n);
    bool setEnergyNofityDate(const VDDate_& date);
    bool getEnergyNofityDate(VDDate_& date);
    bool setEnergyNotifyTime(long seconds);
    bool getEnergyNotifyTime(long& seconds);
    // Completed achievements not yet seen, for achievement galaxies 1, 2 and 3.
    bool getHaveAchievementCount(int& a, int& b, int& c);
    bool addHaveAchievementCount(int galaxy);
    bool delHaveAchievementCount(int galaxy);
    bool clearHaveAchievementCount(int galaxy);
    // One achievement's record; ids 0 to 99, galaxy indices 0 to 9.
    bool setAchievementType(int id, int galaxyIndex, int exchanged, int progress);
    // Appends the exchanged flag and the progress.
    bool getAchievementType(int id, int galaxyIndex, std::vector<int>& list);

    // --- Fighters (vd_table2): a row means unlocked ---

    bool unlockFighter(int fighterId, int level);
    bool getFighterLevel(int fighterId, int& level);
    // flag = whether the row reads; the result is the same.
    bool isFighterUnlocked(int fighterId, bool& flag);
    // Appends id, level for every row; stops with false at a row that does not read.
    bool allUnlockedFighters(std::vector<int>& list);

    // --- Player fighter list (vd_table3 and "Units/player_fighter_list") ---

    // Once per process: the saved lines when at least five read, else the package file,
    // whose lines then replace the saved ones.
    bool loadFighterList();
    // 1-based; null when out of range or not loaded.
    FighterInfo* getFighterInfo(int i);
    int getFighterListSize() const;
    FighterInfo* findFighterInfo(int fighterId);
    // Renames the first entry called oldName and saves its line.
    bool reloadFighterList(const std::string& oldName, const std::string& newName, int newId);
    // Appends the ids of list fighters unlocked by (galaxy, stage) that are still locked,
    // at most count of them; count receives the number found.
    void checkFighterUnlock(int galaxy, int stage, std::vector<int>& ids, int& count);
    bool setFighterUpdateName(int lineIndex, const std::string& line);
    bool getFighterUpdateName(int lineIndex, std::string& line);
    bool checkLoadFighterList();
    void clearFighterList();

    // --- Captains (vd_table4): a row means unlocked ---

    bool unlockCaptain(int captainId, int level);
    bool setCaptainLevel(int captainId, int level);
    bool getCaptainLevel(int captainId, int& level);
    // Skill levels and skill experiences are saved as "a@b@c@".
    bool setCaptainSkills(int captainId, const std::vector<int>& levels);
    bool getCaptainSkills(int captainId, std::vector<int>& levels);
    bool setCaptainExperience(int captainId, int experience);
    bool getCaptainExperience(int captainId, int& experience);
    bool setCaptainSkillsExperience(int captainId, const std::vector<int>& experiences);
    bool getCaptainSkillsExperience(int captainId, std::vector<int>& experiences);
    bool isCaptainUnlocked(int captainId, bool& flag);
    bool allUnlockedCaptains(std::vector<int>& list);

    // --- Stage scores (vd_table5): medals 0..3, -1 unlocked and not won, no row locked ---

    bool unlockGalaxy(int galaxy, int stage, int score);
    // Stage 0 of an endless galaxy holds its best time.
    bool setEndlessTime(int galaxy, int seconds);
    int getStageScore(int galaxy, int stage);
    bool isStageUnlocked(int galaxy, int stage);
    bool isGalaxyUnlocked(int galaxy);
    int getEndlessTime(int galaxy);
    // Appends the galaxy's scores in stage order.
    bool getMedalNumberOfMission(int galaxy, std::vector<int>& list);
    // galaxy = the current galaxy (kept when none is saved); stage = the furthest won.
    bool getLastClearedStage(int& galaxy, int& stage);

    // --- Tatters (vd_table6) and kill counts (vd_table7) ---

    bool setTatterNumber(int tatterId, int n);
    bool getTatterNumber(int tatterId, int& n);
    bool setKillEnemy(int galaxy, int n);
    bool getKillEnemy(int galaxy, int& n);
    bool setKillBoss(int galaxy, int n);
    bool getKillBoss(int galaxy, int& n);

    // --- Tests ---

    // Every commit on this connection fails from now on (and after reopening) until
    // switched off, as a full disk or a lost file would make it.
    void failCommitsForTest(bool fail);

private:
    enum class Read { Ok, NoRow, Null, Rejected, SqlError };
    struct FighterEntry {
        std::unique_ptr<FighterInfo> info;
        int row;   // its line's key in vd_table3
    };

    Read readBlob(const std::string& sql, std::string& blob, std::string* error);
    Read readInt(const std::string& sql, int& value, std::string* error);
    Read readText(const std::string& sql, std::string& text, std::string* error);
    bool writeBlob(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn, const std::string& blob,
                   bool textValue);
    bool writeBlobOf2Field(SaveTable table, SaveColumn key1Column, int key1, SaveColumn key2Column, int key2,
                           SaveColumn valueColumn, const std::string& blob);
    bool open(const std::string& path, bool memory);
    bool exec(const char* sql);
    int countSaveTables(std::vector<SaveTable>& missing, bool& queryFailed);
    bool writeStartingValues();
    bool readIntList(SaveTable table, int captainId, SaveColumn column, std::vector<int>& list);
    bool writeIntList(SaveTable table, int captainId, SaveColumn column, const std::vector<int>& list);
    bool changeHaveAchievementCount(int galaxy, int how);
    bool readUnlockedList(SaveTable table, std::vector<int>& list, const char* decodeFailed,
                          const char* illegal, const char* readFailed);
    bool loadFighterListFromSave(std::vector<FighterEntry>& entries);
    bool loadFighterListFromPackage(std::vector<FighterEntry>& entries, bool& saveFailed);
    void installCommitHook();

    sqlite3* db_ = nullptr;
    bool createdNow_ = false;
    bool inMemory_ = false;
    bool isNew_ = false;
    bool failCommits_ = false;
    bool fighterListLoaded_ = false;
    std::vector<FighterEntry> fighterList_;
};

extern Data& gData;
