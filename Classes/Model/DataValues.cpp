// Data's typed accessors: which table, which key and which text each saved value uses.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Model/ClampedAtoi.h"
#include "Model/Data.h"
#include "Model/SqlFormat.h"
#include "Model/SqlStatement.h"
#include "Utils/StringSplit.h"
#include "Utils/VDDate.h"
#include "engine/base/Log.h"

namespace {

// Keys of vd_table1.
enum PlayerKey {
    // These numbers are stored in players' saves, so changing one makes the value already saved
    // under it unreachable. The two Base entries are starting points to which an id is added; the
    // others are complete keys.
    kKeyCountDownTime = 1,
    kKeyInternetTime = 2,
    kKeyGoneTime = 3,
    kKeyEnergy = 4,
    kKeyGem = 5,
    kKeyDiamon = 6,
    kKeyExchangeGem = 7,
    kKeyNotifyDate = 9,
    kKeyNotifyTime = 10,
    kKeyVictoryBattles = 50,
    kKeyHaveAchievement = 51,
    kKeyEndlessVictories = 52,
    kKeyCaptainOnDuty = 1001,
    kKeyCollectionBase = 3000,
    kKeyAchievementBase = 3900,
    kKeyRateGame = 4999,
    kKeyCurrentGalaxy = 5001,
};
// Added to the tatter id. These rows live in the tatter table, so they cannot collide with the
// player keys above.
const int kKeyTatterBase = 6000;
// Second key of a combat row, after the galaxy: each galaxy has one row for enemies and one for
// bosses.
const int kKillEnemies = 1;
const int kKillBosses = 2;

// Ranges that keep derived keys off their neighbours: articles end below the
// achievements (3900), achievements below the rate-game flag (4999).
const int kMaxArticleId = 899;
// With both achievement limits reached the key is 3900 + 99 + 100 * 9 = 4899, still below 4999.
// Raising either limit needs this sum checked again.
const int kMaxAchievementId = 99;
const int kMaxAchievementGalaxyIndex = 9;
const int kAchievementGalaxies = 3;   // key 51 holds three counts

const size_t kInternetTimeDigits = 10;

// An optional sign and at least one digit, nothing else.
bool isIntText(const std::string& text) {
    // Skips one leading sign. A lone "-" then has nothing left and fails the next check, as does
    // empty text.
    size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i >= text.size()) return false;
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    return std::all_of(text.begin() + static_cast<long>(i), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// "y,m,d" with exactly three integers.
bool parseDate(const std::string& text, VDDate_& date) {
    std::vector<std::string> fields;
    stringSplit(text.c_str(), ',', fields);
    // All three fields are checked before the first one is assigned, so a refused text leaves date
    // as it was.
    if (fields.size() != 3 || !isIntText(fields[0]) || !isIntText(fields[1]) || !isIntText(fields[2])) return false;
    date.year = clampedAtoi(fields[0].c_str());
    date.month = clampedAtoi(fields[1].c_str());
    date.day = clampedAtoi(fields[2].c_str());
    return true;
}

std::string dateText(const VDDate_& date) {
    return std::to_string(date.year) + "," + std::to_string(date.month) + "," + std::to_string(date.day);
}

// Applied both when saving and when loading, so an edited or outdated count still ends up within
// 0..kMaxExchangeGem; -3 becomes 0.
int clampExchanges(int n) { return std::max(0, std::min(n, Data::kMaxExchangeGem)); }

std::string paddedTime(long seconds) {
    std::string text = std::to_string(seconds);
    if (text.size() < kInternetTimeDigits) text.append(kInternetTimeDigits - text.size(), '0');
    return text;
}

} // namespace

// ---------------------------------------------------------------- vd_table1 integers

#define DATA_PLAYER_INT(setter, getter, key)                                          \
    bool Data::setter(int value) {                                                    \
        return setIntValue(SaveTable::Player, SaveColumn::Id, key, SaveColumn::Value, value); \
    }                                                                                 \
    bool Data::getter(int& value) {                                                   \
        return getIntValue(SaveTable::Player, SaveColumn::Id, key, SaveColumn::Value, value); \
    }

// Each line defines a setter and its getter over the same key, so the two cannot drift apart. To
// add a plain integer, add a key to PlayerKey and a line here, and declare both methods in Data.
DATA_PLAYER_INT(setCurrentCountDownTime, getCurrentCountDownTime, kKeyCountDownTime)
DATA_PLAYER_INT(setGoneCountDownTime, getGoneCountDownTime, kKeyGoneTime)
DATA_PLAYER_INT(updateEnergy, getEnergy, kKeyEnergy)
DATA_PLAYER_INT(updateGem, getGem, kKeyGem)
DATA_PLAYER_INT(updateDiamon, getDiamon, kKeyDiamon)
DATA_PLAYER_INT(setVictoryBattleNumber, getVictoryBattleNumber, kKeyVictoryBattles)
DATA_PLAYER_INT(setEndlessVictoryNumber, getEndlessVictoryNumber, kKeyEndlessVictories)
DATA_PLAYER_INT(setCaptainOnDuty, getCaptainOnDuty, kKeyCaptainOnDuty)
DATA_PLAYER_INT(setRateGame, getRateGame, kKeyRateGame)
DATA_PLAYER_INT(setCurrentGalaxy, getCurrentGalaxy, kKeyCurrentGalaxy)

#undef DATA_PLAYER_INT

bool Data::setCollectionNumber(int articleId, int n) {
    // Without this check article 900 would get key 3000 + 900 = 3900, which belongs to achievement
    // 0 of galaxy index 0, and saving it would overwrite that achievement.
    if (articleId < 0 || articleId > kMaxArticleId) {
        eng::log("Article id %d out of range 0..%d: not saved", articleId, kMaxArticleId);
        return false;
    }
    return setIntValue(SaveTable::Player, SaveColumn::Id, kKeyCollectionBase + articleId, SaveColumn::Value, n);
}

bool Data::getCollectionNumber(int articleId, int& n) {
    // The same range as the setter. A refused id leaves n unchanged, so the caller's default
    // survives.
    if (articleId < 0 || articleId > kMaxArticleId) {
        eng::log("Article id %d out of range 0..%d: not read", articleId, kMaxArticleId);
        return false;
    }
    return getIntValue(SaveTable::Player, SaveColumn::Id, kKeyCollectionBase + articleId, SaveColumn::Value, n);
}

// ---------------------------------------------------------------- vd_table1 texts

bool Data::setARecetnInternetTime(long seconds) {
    return setStringValue(SaveTable::Player, SaveColumn::Id, kKeyInternetTime, SaveColumn::Value, paddedTime(seconds));
}

bool Data::getARecetnInternetTime(long& seconds) {
    std::string text;
    if (!getStringValue(SaveTable::Player, SaveColumn::Id, kKeyInternetTime, SaveColumn::Value, text)) return false;
    if (text.size() < kInternetTimeDigits) text.append(kInternetTimeDigits - text.size(), '0');
    seconds = clampedAtol(text.c_str());
    return true;
}

// Stores the count together with the day it is valid for, for example "2024,6,5@2". The getter
// relies on that date to start afresh on another day, so every save stamps today's date again.
bool Data::setExchangeGemNumber(int n) {
    VDDate_ today{0, 0, 0};
    getDateToday(&today);
    // The whole date: a day of the month alone would match the same day of a later month.
    std::string text = dateText(today) + "@" + std::to_string(clampExchanges(n));
    return setStringValue(SaveTable::Player, SaveColumn::Id, kKeyExchangeGem, SaveColumn::Value, text);
}

// Gives the count that holds for today. When nothing can be read from the save, n keeps the
// caller's value; when text is there but malformed, n becomes 0. Both cases return false.
bool Data::getExchangeGemNumber(int& n) {
    std::string text;
    if (!getStringValue(SaveTable::Player, SaveColumn::Id, kKeyExchangeGem, SaveColumn::Value, text)) return false;
    std::vector<std::string> parts;
    stringSplit(text.c_str(), '@', parts);
    // The text must be exactly a day part and a count part. Broken text gives 0, not the full
    // allowance.
    if (parts.size() != 2) {
        n = 0;
        return false;
    }
    VDDate_ today{0, 0, 0};
    getDateToday(&today);
    bool sameDay = false;
    // A comma marks the full date form; text without one is the older form with a bare day number.
    if (parts[0].find(',') != std::string::npos) {
        VDDate_ stored{0, 0, 0};
        if (!parseDate(parts[0], stored)) {
            n = 0;
            return false;
        }
        sameDay = isTheSameDay(stored, today);
    } else {
        // Saves written before the date was kept hold the day of the month only.
        sameDay = clampedAtoi(parts[0].c_str()) == today.day;
    }
    // A count from another day has expired and the full allowance applies: "2024,6,5@2" gives 2 on
    // that day, clamped to the limit, and kMaxExchangeGem on the next.
    n = sameDay ? clampExchanges(clampedAtoi(parts[1].c_str())) : kMaxExchangeGem;
    return true;
}

bool Data::setEnergyNofityDate(const VDDate_& date) {
    return setStringValue(SaveTable::Player, SaveColumn::Id, kKeyNotifyDate, SaveColumn::Value, dateText(date));
}

// Text that is missing or is not a proper date returns false and leaves date untouched, so a
// caller can preset a default.
bool Data::getEnergyNofityDate(VDDate_& date) {
    std::string text;
    if (!getStringValue(SaveTable::Player, SaveColumn::Id, kKeyNotifyDate, SaveColumn::Value, text)) return false;
    VDDate_ stored{0, 0, 0};
    if (!parseDate(text, stored)) return false;
    date = stored;
    return true;
}

bool Data::setEnergyNotifyTime(long seconds) {
    return setStringValue(SaveTable::Player, SaveColumn::Id, kKeyNotifyTime, SaveColumn::Value,
                          std::to_string(seconds));
}

bool Data::getEnergyNotifyTime(long& seconds) {
    std::string text;
    // Empty text is treated like a missing value. Otherwise it would be converted to a number and
    // reported as a time that was really saved.
    if (!getStringValue(SaveTable::Player, SaveColumn::Id, kKeyNotifyTime, SaveColumn::Value, text) || text.empty())
        return false;
    seconds = clampedAtol(text.c_str());
    return true;
}

// One text holds the counts of three galaxies in order: "2@0@5" sets a to 2, b to 0 and c to 5.
// Unless there are exactly three parts, none of the outputs is written.
bool Data::getHaveAchievementCount(int& a, int& b, int& c) {
    std::string text;
    if (!getStringValue(SaveTable::Player, SaveColumn::Id, kKeyHaveAchievement, SaveColumn::Value, text)) return false;
    std::vector<std::string> parts;
    stringSplit(text.c_str(), '@', parts);
    if (parts.size() != 3) return false;
    a = clampedAtoi(parts[0].c_str());
    b = clampedAtoi(parts[1].c_str());
    c = clampedAtoi(parts[2].c_str());
    return true;
}

// how: +1 add, -1 remove one, 0 clear.
bool Data::changeHaveAchievementCount(int galaxy, int how) {
    // Galaxies are numbered from 1 here, while the array below starts at 0. Anything outside 1..3
    // is refused before it can index the array.
    if (galaxy < 1 || galaxy > kAchievementGalaxies) return false;
    int counts[kAchievementGalaxies] = {0, 0, 0};
    getHaveAchievementCount(counts[0], counts[1], counts[2]);   // unreadable counts as 0
    // A reference, so the change lands in the array from which the whole text is rebuilt. The
    // other two counts must be written back too, since all three share one key.
    int& count = counts[galaxy - 1];
    if (how > 0) ++count;
    else if (how < 0) {
        // Removing from an empty count succeeds without a write and keeps the count from going
        // negative.
        if (count <= 0) return true;
        --count;
    } else count = 0;
    // Adding one for galaxy 2 to "2@0@5" gives "2@1@5".
    std::string text = std::to_string(counts[0]) + "@" + std::to_string(counts[1]) + "@" + std::to_string(counts[2]);
    return setStringValue(SaveTable::Player, SaveColumn::Id, kKeyHaveAchievement, SaveColumn::Value, text);
}

bool Data::addHaveAchievementCount(int galaxy) { return changeHaveAchievementCount(galaxy, 1); }
bool Data::delHaveAchievementCount(int galaxy) { return changeHaveAchievementCount(galaxy, -1); }
bool Data::clearHaveAchievementCount(int galaxy) { return changeHaveAchievementCount(galaxy, 0); }

namespace {

// Shared by the setter and the getter, so both refuse the same ids and build the same key. The key
// is written only on success.
bool achievementKey(int id, int galaxyIndex, int& key) {
    if (id < 0 || id > kMaxAchievementId || galaxyIndex < 0 || galaxyIndex > kMaxAchievementGalaxyIndex) {
        eng::log("Achievement %d of galaxy %d has no save key (ids 0..%d, galaxies 0..%d)", id, galaxyIndex,
                 kMaxAchievementId, kMaxAchievementGalaxyIndex);
        return false;
    }
    // Each galaxy index takes a block of 100 keys, just enough for ids 0..99. Id 7 of galaxy index
    // 2 gives 3900 + 7 + 200 = 4107.
    key = kKeyAchievementBase + id + 100 * galaxyIndex;
    return true;
}

} // namespace

bool Data::setAchievementType(int id, int galaxyIndex, int exchanged, int progress) {
    int key = 0;
    if (!achievementKey(id, galaxyIndex, key)) return false;
    // The galaxy index is already part of the key; it is repeated in the text so that the getter
    // can check it.
    std::string text = std::to_string(galaxyIndex) + "@" + std::to_string(exchanged) + "@" + std::to_string(progress);
    return setStringValue(SaveTable::Player, SaveColumn::Id, key, SaveColumn::Value, text);
}

bool Data::getAchievementType(int id, int galaxyIndex, std::vector<int>& list) {
    int key = 0;
    if (!achievementKey(id, galaxyIndex, key)) return false;
    std::string text;
    if (!getStringValue(SaveTable::Player, SaveColumn::Id, key, SaveColumn::Value, text)) return false;
    std::vector<std::string> parts;
    stringSplit(text.c_str(), '@', parts);
    // A text whose galaxy index differs from the one asked for is rejected before anything is
    // added to the list.
    if (parts.size() != 3 || clampedAtoi(parts[0].c_str()) != galaxyIndex) return false;
    // Appends two entries, exchanged and then progress. The list is not cleared, so a caller that
    // reuses one finds the new pair at its end.
    list.push_back(clampedAtoi(parts[1].c_str()));
    list.push_back(clampedAtoi(parts[2].c_str()));
    return true;
}

// ---------------------------------------------------------------- fighters and captains

bool Data::unlockFighter(int fighterId, int level) {
    return setIntValue(SaveTable::Fighters, SaveColumn::Id, fighterId, SaveColumn::Value, level);
}

bool Data::getFighterLevel(int fighterId, int& level) {
    return getIntValue(SaveTable::Fighters, SaveColumn::Id, fighterId, SaveColumn::Value, level);
}

// A fighter counts as unlocked when its level can be read, whatever the level is. A failed read
// therefore looks the same as a locked fighter. The flag and the return value are the same.
bool Data::isFighterUnlocked(int fighterId, bool& flag) {
    int level = 0;
    flag = getIntValue(SaveTable::Fighters, SaveColumn::Id, fighterId, SaveColumn::Value, level);
    return flag;
}

// Appends id and level in turn, so fighter 3 at level 2 and fighter 5 with a NULL level give 3, 2,
// 5, 0. On failure the rows read so far stay in the list, so callers should use it only when the
// result is true. The three messages let fighters and captains log their own wording.
bool Data::readUnlockedList(SaveTable table, std::vector<int>& list, const char* decodeFailed, const char* illegal,
                            const char* readFailed) {
    SqlStatement query(db_, sqlFormat("SELECT %s,%s FROM %s;", saveColumnName(SaveColumn::Id),
                                      saveColumnName(SaveColumn::Value), saveTableName(table)));
    for (;;) {
        SqlStatement::Step step = query.step();
        if (step == SqlStatement::Step::Done) return true;
        if (step == SqlStatement::Step::Error) {
            eng::log("%s", readFailed);
            eng::log("Save database: %s", query.error().c_str());
            return false;
        }
        int id = query.columnInt(0);
        int level = 0;   // a NULL level still marks the row as unlocked
        if (!query.columnIsNull(1)) {
            int key = 0;
            std::string text;
            if (!decodeString(query.columnBlob(1), key, text)) {
                eng::log("%s", decodeFailed);
                return false;
            }
            // The decoded value carries the key it was written under. It must equal the row's id,
            // so a value copied over from another row is refused and ends the whole read.
            if (key != id) {
                eng::log("%s", illegal);
                return false;
            }
            level = clampedAtoi(text.c_str());
        }
        list.push_back(id);
        list.push_back(level);
    }
}

bool Data::allUnlockedFighters(std::vector<int>& list) {
    return readUnlockedList(SaveTable::Fighters, list, "Fighter Saving Decode Failed!", "Illegal Fighter Saving.",
                            "Read Archive File Failed!");
}

bool Data::allUnlockedCaptains(std::vector<int>& list) {
    return readUnlockedList(SaveTable::Captains, list, "Captain Saving Decode Failed!", "Illegal Captain Saving.",
                            "Read Captain Saving Failed!");
}

// Unlocking is just saving a level: a captain with a saved level is unlocked, and calling this for
// one already owned overwrites that level.
bool Data::unlockCaptain(int captainId, int level) { return setCaptainLevel(captainId, level); }

bool Data::setCaptainLevel(int captainId, int level) {
    return setIntValue(SaveTable::Captains, SaveColumn::Id, captainId, SaveColumn::Value, level);
}

bool Data::getCaptainLevel(int captainId, int& level) {
    return getIntValue(SaveTable::Captains, SaveColumn::Id, captainId, SaveColumn::Value, level);
}

// Every number is followed by '@', the last one too: {3, 1, 4} becomes "3@1@4@" and an empty list
// becomes empty text.
bool Data::writeIntList(SaveTable table, int captainId, SaveColumn column, const std::vector<int>& list) {
    std::string text;
    for (int value : list) text += std::to_string(value) + "@";
    return setStringValue(table, SaveColumn::Id, captainId, column, text);
}

// The reverse of writeIntList. Values are appended to whatever the list already holds, and a
// failed read leaves it as it was.
bool Data::readIntList(SaveTable table, int captainId, SaveColumn column, std::vector<int>& list) {
    std::string text;
    if (!getStringValue(table, SaveColumn::Id, captainId, column, text)) return false;
    std::vector<std::string> parts;
    stringSplit(text.c_str(), "@", parts);   // the trailing '@' leaves no empty part
    for (const std::string& part : parts) list.push_back(clampedAtoi(part.c_str()));
    return true;
}

// A captain's row is spread over four columns: Value has the level, Value1 the skill levels,
// Value2 the experience and Value3 the experience of the skills. The methods below must keep to
// the same columns as their counterparts.
bool Data::setCaptainSkills(int captainId, const std::vector<int>& levels) {
    return writeIntList(SaveTable::Captains, captainId, SaveColumn::Value1, levels);
}

bool Data::getCaptainSkills(int captainId, std::vector<int>& levels) {
    return readIntList(SaveTable::Captains, captainId, SaveColumn::Value1, levels);
}

bool Data::setCaptainExperience(int captainId, int experience) {
    return setIntValue(SaveTable::Captains, SaveColumn::Id, captainId, SaveColumn::Value2, experience);
}

bool Data::getCaptainExperience(int captainId, int& experience) {
    return getIntValue(SaveTable::Captains, SaveColumn::Id, captainId, SaveColumn::Value2, experience);
}

bool Data::setCaptainSkillsExperience(int captainId, const std::vector<int>& experiences) {
    return writeIntList(SaveTable::Captains, captainId, SaveColumn::Value3, experiences);
}

bool Data::getCaptainSkillsExperience(int captainId, std::vector<int>& experiences) {
    return readIntList(SaveTable::Captains, captainId, SaveColumn::Value3, experiences);
}

// Asks only whether the row exists and decodes nothing, so a captain whose level is NULL or
// unreadable still counts as unlocked. A database error is logged and gives false, just like a
// missing row.
bool Data::isCaptainUnlocked(int captainId, bool& flag) {
    SqlStatement query(db_, sqlFormat("SELECT %s FROM %s WHERE %s=%d;", saveColumnName(SaveColumn::Id),
                                      saveTableName(SaveTable::Captains), saveColumnName(SaveColumn::Id), captainId));
    SqlStatement::Step step = query.step();
    if (step == SqlStatement::Step::Error) eng::log("Save database: captain %d not looked up: %s", captainId, query.error().c_str());
    flag = step == SqlStatement::Step::Row;
    return flag;
}

// ---------------------------------------------------------------- stage scores

bool Data::unlockGalaxy(int galaxy, int stage, int score) {
    // The score is addressed by galaxy and stage together, so each stage has a score of its own.
    return setIntValueOf2Field(SaveTable::Galaxy, SaveColumn::Id1, galaxy, SaveColumn::Id2, stage, SaveColumn::Value,
                               score);
}

// The endless time is kept as the score of stage 0, apart from the first ordinary stage, which is
// 1.
bool Data::setEndlessTime(int galaxy, int seconds) { return unlockGalaxy(galaxy, 0, seconds); }

int Data::getStageScore(int galaxy, int stage) {
    std::string sql = sqlFormat("SELECT %s FROM %s WHERE %s=%d AND %s=%d;", saveColumnName(SaveColumn::Value),
                                saveTableName(SaveTable::Galaxy), saveColumnName(SaveColumn::Id1), galaxy,
                                saveColumnName(SaveColumn::Id2), stage);
    int score = 0;
    std::string error;
    // A missing row is a normal answer, a locked stage, and is not logged. A database error is
    // kept distinct from it, so callers can tell a locked stage from a save that could not be
    // read.
    switch (readInt(sql, score, &error)) {
    case Read::Ok: return score;
    case Read::NoRow: return kStageLocked;
    case Read::SqlError:
        eng::log("Error in getStageScore!");
        eng::log("Save database: %s", error.c_str());
        return kStageUnreadable;
    // What remains is a value that is there but does not decode. The return is still needed for
    // when the assertion does not stop the program.
    default: ENG_ASSERT(false, "Decode Stage Score Error!"); return kStageUnreadable;
    }
}

bool Data::isStageUnlocked(int galaxy, int stage) {
    int score = getStageScore(galaxy, stage);
    // Only the two special results mean not unlocked. Any other score counts, even a negative one,
    // which getLastClearedStage treats as a stage not yet won.
    return score != kStageLocked && score != kStageUnreadable;
}

// A galaxy is open as soon as its first stage has a readable score.
bool Data::isGalaxyUnlocked(int galaxy) { return isStageUnlocked(galaxy, 1); }

int Data::getEndlessTime(int galaxy) {
    std::string sql = sqlFormat("SELECT %s FROM %s WHERE %s=%d;", saveColumnName(SaveColumn::Value),
                                saveTableName(SaveTable::Galaxy), saveColumnName(SaveColumn::Id1), galaxy);
    int seconds = 0;
    std::string error;
    // The special results are the same as for getStageScore, so callers must rule out kStageLocked
    // and kStageUnreadable before using the number as seconds.
    switch (readInt(sql, seconds, &error)) {
    case Read::Ok: return seconds;
    case Read::NoRow: return kStageLocked;
    case Read::SqlError:
        eng::log("Error in getEndlessTime!");
        eng::log("Save database: %s", error.c_str());
        return kStageUnreadable;
    default: ENG_ASSERT(false, "Decode Endless Time Error!"); return kStageUnreadable;
    }
}

bool Data::getMedalNumberOfMission(int galaxy, std::vector<int>& list) {
    // The list carries scores without stage numbers, so their position is all that ties them to a
    // stage. SQL promises no row order without ORDER BY.
    SqlStatement query(db_, sqlFormat("SELECT %s FROM %s WHERE %s=%d ORDER BY %s ASC;",
                                      saveColumnName(SaveColumn::Value), saveTableName(SaveTable::Galaxy),
                                      saveColumnName(SaveColumn::Id1), galaxy, saveColumnName(SaveColumn::Id2)));
    for (;;) {
        SqlStatement::Step step = query.step();
        if (step == SqlStatement::Step::Done) return true;
        if (step == SqlStatement::Step::Error) {
            eng::log("[medalNumberOfMission] Read Archive File Failed!");
            eng::log("Save database: %s", query.error().c_str());
            return false;
        }
        int score = 0;
        // A NULL score is listed as 0 and not skipped, because a skipped row would shift the
        // scores of all later stages.
        if (!query.columnIsNull(0)) {
            int key = 0;
            std::string text;
            // One score that does not decode ends the read with false; the scores before it remain
            // in the list.
            if (!decodeString(query.columnBlob(0), key, text)) {
                eng::log("[medalNumberOfMission] Saving Decode Failed!");
                return false;
            }
            score = clampedAtoi(text.c_str());
        }
        eng::log("Stage Score: %d", score);
        list.push_back(score);
    }
}

// galaxy is both input and output: the saved current galaxy replaces the caller's value, which
// serves as the default. If the query then fails, stage is untouched but galaxy may already have
// changed.
bool Data::getLastClearedStage(int& galaxy, int& stage) {
    getCurrentGalaxy(galaxy);   // absent: the caller's galaxy stays
    // The order matters because lastWon is overwritten on each row and must end up describing the
    // highest stage.
    SqlStatement query(db_, sqlFormat("SELECT %s FROM %s WHERE %s=%d ORDER BY %s ASC;",
                                      saveColumnName(SaveColumn::Value), saveTableName(SaveTable::Galaxy),
                                      saveColumnName(SaveColumn::Id1), galaxy, saveColumnName(SaveColumn::Id2)));
    int rows = 0;
    bool lastWon = false;
    for (;;) {
        SqlStatement::Step step = query.step();
        if (step == SqlStatement::Step::Done) break;
        if (step == SqlStatement::Step::Error) {
            eng::log("Save database: stage scores of galaxy %d not read: %s", galaxy, query.error().c_str());
            return false;
        }
        ++rows;
        int key = 0;
        std::string text;
        // A score that does not read is not counted as won.
        if (query.columnIsNull(0)) lastWon = true;
        else if (decodeString(query.columnBlob(0), key, text)) lastWon = clampedAtoi(text.c_str()) >= 0;
        else lastWon = false;
    }
    // The stage comes from the number of rows, less one when the last is not won. Three rows
    // ending with a score of 5 give 3; ending with -1 they give 2. A galaxy without rows gives 1.
    stage = rows == 0 ? 1 : rows - (lastWon ? 0 : 1);
    return true;
}

// ---------------------------------------------------------------- tatters and kills

bool Data::setTatterNumber(int tatterId, int n) {
    // The base is added here and in the getter, so callers pass the bare id: tatter 12 is stored
    // under 6012.
    return setIntValue(SaveTable::Tatter, SaveColumn::Id, kKeyTatterBase + tatterId, SaveColumn::Value, n);
}

bool Data::getTatterNumber(int tatterId, int& n) {
    return getIntValue(SaveTable::Tatter, SaveColumn::Id, kKeyTatterBase + tatterId, SaveColumn::Value, n);
}

// Enemy and boss kills go through the same table and column and differ only in the second key.
// Using the wrong constant would overwrite the other count of that galaxy.
bool Data::setKillEnemy(int galaxy, int n) {
    return setIntValueOf2Field(SaveTable::CombatInfo, SaveColumn::Id1, galaxy, SaveColumn::Id2, kKillEnemies,
                               SaveColumn::Value, n);
}

bool Data::getKillEnemy(int galaxy, int& n) {
    return getIntValueOf2Field(SaveTable::CombatInfo, SaveColumn::Id1, galaxy, SaveColumn::Id2, kKillEnemies,
                               SaveColumn::Value, n);
}

bool Data::setKillBoss(int galaxy, int n) {
    return setIntValueOf2Field(SaveTable::CombatInfo, SaveColumn::Id1, galaxy, SaveColumn::Id2, kKillBosses,
                               SaveColumn::Value, n);
}

bool Data::getKillBoss(int galaxy, int& n) {
    return getIntValueOf2Field(SaveTable::CombatInfo, SaveColumn::Id1, galaxy, SaveColumn::Id2, kKillBosses,
                               SaveColumn::Value, n);
}
