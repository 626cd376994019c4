// Data's player fighter list: kept in memory, saved line by line in vd_table3, and read
// from the package file while the save does not hold a usable list.

#include <string>
#include <vector>

#include "Model/Data.h"
#include "Model/SqlFormat.h"
#include "Model/SqlStatement.h"
#include "Utils/StringSplit.h"
#include "Utils/XorEn.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace {

const char kFighterListFile[] = "Units/player_fighter_list";
// Fewer saved lines than this and the list comes from the package again.
const size_t kMinSavedFighterLines = 5;

// The length matters only for TooLong; every other result gets the second message. The text of the
// line itself is not logged, only where it came from, its number and, when too long, its size.
void logRejectedLine(const char* where, int line, FighterInfo::Parse why, size_t length) {
    if (why == FighterInfo::Parse::TooLong)
        eng::log("%s line %d is %u characters long (at most %u): skipped", where, line, static_cast<unsigned>(length),
                 static_cast<unsigned>(FighterInfo::kMaxLineLength));
    else eng::log("%s line %d names no usable fighter file: skipped", where, line);
}

} // namespace

// Appends the readable saved lines to entries. False means the query itself failed, which
// loadFighterList treats as final; damaged lines still give true, and the caller judges by the
// number of entries left.
bool Data::loadFighterListFromSave(std::vector<FighterEntry>& entries) {
    SqlStatement query(db_, sqlFormat("SELECT %s,%s FROM %s;", saveColumnName(SaveColumn::Id),
                                      saveColumnName(SaveColumn::Value), saveTableName(SaveTable::FightersUpdate)));
    for (;;) {
        SqlStatement::Step step = query.step();
        if (step == SqlStatement::Step::Done) return true;
        if (step == SqlStatement::Step::Error) {
            eng::log("Save database: fighter list not read: %s", query.error().c_str());
            return false;
        }
        int row = query.columnInt(0);
        int key = 0;
        std::string line;
        // The null test comes first so that a null value is never decoded. The key decoded with
        // the text must equal the row id: a value carrying key 4 in row 3 is skipped, so a line
        // counts only in the row it was saved for.
        if (query.columnIsNull(1) || !decodeString(query.columnBlob(1), key, line) || key != row) {
            eng::log("Saved fighter list line %d does not read: skipped", row);
            continue;
        }
        FighterInfo info;
        FighterInfo::Parse parsed = FighterInfo::fromLine(line, info);
        // A wrong field count ends the whole read, while other bad lines cost only themselves. If
        // it follows three good lines, the caller gets 3 entries, fewer than 5, and turns to the
        // package.
        if (parsed == FighterInfo::Parse::WrongFieldCount) break;
        if (parsed != FighterInfo::Parse::Ok) {
            logRejectedLine("Saved fighter list", row, parsed, line.size());
            continue;
        }
        // The row is stored with the record because skipped lines make the position in the list
        // differ from the id in the table.
        entries.push_back({std::make_unique<FighterInfo>(info), row});
    }
    return true;
}

// The return value tells whether the list was read, and saveFailed whether writing it to the save
// failed. Both are needed because the entries stay usable after a failed write.
bool Data::loadFighterListFromPackage(std::vector<FighterEntry>& entries, bool& saveFailed) {
    saveFailed = false;
    auto bytes = eng::FileSystem::instance().readFile(kFighterListFile);
    if (!bytes) {
        eng::log("Fighter list %s not read", kFighterListFile);
        return false;
    }
    std::string data(bytes->begin(), bytes->end());
    // The bytes are unscrambled in place before any line is looked for. An empty file skips the
    // call, and a failure here leaves the saved list untouched.
    if (!data.empty() && !xorEn(&data[0], static_cast<unsigned>(data.size()))) return false;

    std::vector<std::string> lines;
    size_t start = 0;
    int lineNumber = 0;
    // The bound includes data.size() so that the last line is taken with or without a newline. For
    // "a\n" the second pass starts at 2, finds an empty line, moves start to 3 and ends.
    while (start <= data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;   // a trailing newline ends the file, it is not a line
        FighterInfo info;
        FighterInfo::Parse parsed = FighterInfo::fromLine(line, info);
        // Unlike in the saved list, a wrong field count here drops only this line and the reading
        // goes on.
        if (parsed == FighterInfo::Parse::WrongFieldCount) {
            ENG_ASSERT(false, "Famat Error!");
            continue;
        }
        if (parsed != FighterInfo::Parse::Ok) {
            logRejectedLine(kFighterListFile, lineNumber, parsed, line.size());
            continue;
        }
        entries.push_back({std::make_unique<FighterInfo>(info), static_cast<int>(lines.size())});
        lines.push_back(line);
    }

    // The package list replaces the saved one whole, so no stale line outlives it.
    bool written = beginUpdate();
    // The delete and all the writes belong to one update. The first failure stops the loop and
    // skips the commit, and any failure once the update has begun, the commit's included, goes to
    // recoverUpdate.
    if (written) {
        written = exec(sqlFormat("DELETE FROM %s;", saveTableName(SaveTable::FightersUpdate)).c_str());
        for (size_t i = 0; written && i < lines.size(); ++i) written = setFighterUpdateName(static_cast<int>(i), lines[i]);
        if (written) written = commitUpdate();
        if (!written) recoverUpdate();
    }
    saveFailed = !written;
    return true;
}

// Loads once; later calls return true at once until clearFighterList. With 5 saved entries the
// save is used, with 4 the package replaces it.
bool Data::loadFighterList() {
    if (fighterListLoaded_) return true;
    std::vector<FighterEntry> entries;
    if (!loadFighterListFromSave(entries)) {
        eng::log("loadFighterList Failed!");
        return false;
    }
    if (entries.size() >= kMinSavedFighterLines) {
        fighterList_ = std::move(entries);
        fighterListLoaded_ = true;
        return true;
    }
    // The few saved entries are dropped first, or they would stand beside the package's own.
    entries.clear();
    bool saveFailed = false;
    if (!loadFighterListFromPackage(entries, saveFailed)) return false;
    // The list is usable for this run even when it could not be saved.
    fighterList_ = std::move(entries);
    // Set before the save result is looked at: after a failed save this call gives false, yet the
    // getters work and the next call gives true.
    fighterListLoaded_ = true;
    if (saveFailed) {
        eng::log("loadFighterList Failed!");
        return false;
    }
    return true;
}

// Counts from 1, so i = 1 is the first entry; 0, a number past the end or an unloaded list gives
// null. The list keeps ownership, and the pointer is good only until the list is cleared.
FighterInfo* Data::getFighterInfo(int i) {
    if (!fighterListLoaded_ || i < 1 || i > static_cast<int>(fighterList_.size())) return nullptr;
    return fighterList_[static_cast<size_t>(i - 1)].info.get();
}

int Data::getFighterListSize() const { return fighterListLoaded_ ? static_cast<int>(fighterList_.size()) : 0; }

FighterInfo* Data::findFighterInfo(int fighterId) {
    if (!fighterListLoaded_) return nullptr;
    for (FighterEntry& entry : fighterList_)
        if (entry.info->fighterId == fighterId) return entry.info.get();
    return nullptr;
}

// Changes the first entry named oldName, in memory and then in the save. Without such an entry, or
// when the new line does not parse, nothing is changed.
bool Data::reloadFighterList(const std::string& oldName, const std::string& newName, int newId) {
    loadFighterList();
    FighterEntry* found = nullptr;
    for (FighterEntry& entry : fighterList_) {
        if (entry.info->name == oldName) {
            found = &entry;
            break;
        }
    }
    if (!found) return false;

    // Keep the saved line's own stage fields; fall back to the record's.
    FighterInfo renamed = *found->info;
    renamed.name = newName;
    renamed.fighterId = newId;
    std::string newLine = renamed.toLine();
    std::string savedLine;
    // With "A,3,1,2" saved, a change to B and 9 gives "B,9,1,2". A saved line that is missing or
    // has not four fields leaves the line built from the record.
    if (getFighterUpdateName(found->row, savedLine)) {
        std::vector<std::string> fields;
        stringSplit(savedLine.c_str(), ',', fields);
        if (fields.size() == 4) newLine = newName + "," + std::to_string(newId) + "," + fields[2] + "," + fields[3];
    }
    FighterInfo check;
    // The new line is parsed before memory is touched, so a name the loader would reject, such as
    // an overlong one, is never stored.
    FighterInfo::Parse parsed = FighterInfo::fromLine(newLine, check);
    if (parsed != FighterInfo::Parse::Ok) {
        logRejectedLine("Reformed fighter list", found->row, parsed, newLine.size());
        return false;
    }

    found->info->name = newName;
    found->info->fighterId = newId;
    // The record's own row, not its position: rows skipped at loading shift positions.
    bool saved = setFighterUpdateName(found->row, newLine);
    eng::log(saved ? "setFighterUpdateName success" : "setFighterUpdateName falise");
    return saved;
}

// On entry count is the most ids wanted, on return the number added. Ids are appended without
// clearing the vector, in list order, and a count of 0 adds none.
void Data::checkFighterUnlock(int galaxy, int stage, std::vector<int>& ids, int& count) {
    int wanted = count;
    int found = 0;
    loadFighterList();
    for (const FighterEntry& entry : fighterList_) {
        if (found >= wanted) break;
        const FighterInfo& info = *entry.info;
        if (info.galaxy != galaxy || info.stage != stage) continue;
        bool unlocked = false;
        if (isFighterUnlocked(info.fighterId, unlocked)) continue;
        ids.push_back(info.fighterId);
        ++found;
    }
    count = found;
}

bool Data::setFighterUpdateName(int lineIndex, const std::string& line) {
    return setStringValue(SaveTable::FightersUpdate, SaveColumn::Id, lineIndex, SaveColumn::Value, line);
}

bool Data::getFighterUpdateName(int lineIndex, std::string& line) {
    return getStringValue(SaveTable::FightersUpdate, SaveColumn::Id, lineIndex, SaveColumn::Value, line);
}

// Tells whether the table has at least one row, without decoding it. A failed query also gives
// false.
bool Data::checkLoadFighterList() {
    SqlStatement query(db_, sqlFormat("SELECT %s FROM %s LIMIT 1;", saveColumnName(SaveColumn::Id),
                                      saveTableName(SaveTable::FightersUpdate)));
    return query.step() == SqlStatement::Step::Row;
}

// Destroys the records, so pointers from getFighterInfo and findFighterInfo must not be used
// afterwards. The next loadFighterList reads everything again.
void Data::clearFighterList() {
    fighterList_.clear();
    fighterListLoaded_ = false;
}
