/*
 * Keeps the save in one SQLite connection, db_, shared by all methods. Opening configures the
 * connection and publishes it only once that worked; checkAndFixDefaults() then creates whatever
 * tables are absent, and values can be read and written after that. A write encodes "key@value",
 * scrambles it, and updates the row or inserts it when there is none. A read runs the other way,
 * from blob through unscrambling to the part after the first '@', and reports separately a missing
 * row, a NULL, a rejected blob and an SQL error.
 */
#include "Model/Data.h"

#include <sqlite3.h>

#include <cstdio>
#include <iterator>
#include <vector>

#include "Model/ClampedAtoi.h"
#include "Model/SaveFile.h"
#include "Model/SqlFormat.h"
#include "Model/SqlStatement.h"
#include "Utils/XorEn.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace {

const char kArchiveName[] = "VD2.dat";
// SQLite retries for up to a minute when another connection holds a lock, and the calling thread
// waits that long.
const int kBusyTimeoutMs = 60000;

const char* tableName(SaveTable t) { return saveTableName(t); }
const char* columnName(SaveColumn c) { return saveColumnName(c); }

// Works in place and keeps the length. Empty text counts as success because there is nothing to
// change, and &text[0] is only taken when there is a byte.
bool scramble(std::string& text) {
    if (text.empty()) return true;
    return xorEn(&text[0], static_cast<unsigned>(text.size()));
}

// Failure leaves the blob empty. The write helpers refuse an empty blob, which is how a failed
// scramble ends as a failed write.
unsigned encodeText(const std::string& plain, std::string& blob) {
    blob = plain;
    if (!scramble(blob)) {
        blob.clear();
        return 0;
    }
    return static_cast<unsigned>(blob.size());
}

} // namespace

Data::Data() = default;

Data::~Data() {
    close();
    clearFighterList();
}

std::string Data::getArchivePath() { return eng::FileSystem::instance().writableDir() + kArchiveName; }

// ---------------------------------------------------------------- connection

bool Data::init() { return open(getArchivePath(), false); }

bool Data::initInMemory(const std::string& from) {
    if (!open(":memory:", true)) return false;
    if (!from.empty() && !SaveFile::copyInto(from, db_)) {
        eng::log("Save database in memory starts empty");
        // The failed copy may have filled part of the database, so it is discarded and a fresh one
        // opened. That one has no tables until checkAndFixDefaults() runs.
        close();
        return open(":memory:", true);
    }
    return true;
}

SaveHealth Data::checkHealth(std::string* why) { return SaveFile::check(db_, why); }

void Data::keepLogOnClose(bool keep) {
    if (!db_) return;
    int flag = keep ? 1 : 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

bool Data::open(const std::string& path, bool memory) {
    if (db_) {
        ENG_ASSERT(false, "");
        close();
    }
    createdNow_ = false;
    inMemory_ = memory;
    // Looked up before the open below, which may create the file and would make an absent save
    // look like an old one.
    isNew_ = memory || !eng::FileSystem::pathExists(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a handle even when opening fails. It carries the error text and
    // still has to be closed; closing null does nothing.
    if (rc != SQLITE_OK) {
        eng::log("can't open game db!");
        eng::log("Save database %s: %s", path.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A save that fails below is closed keeping its write-ahead log: the log may hold the
    // last of the player's progress, and the file is kept aside with it.
    int keepLog = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);

    // Every currency change is its own write: a WAL append with NORMAL sync costs far
    // less than a fully synced rollback-journal commit, and stays consistent on a crash.
    std::string mode;
    {
        SqlStatement journal(db, "PRAGMA journal_mode=WAL;");
        SqlStatement::Step step = journal.step();
        if (step == SqlStatement::Step::Error) {
            eng::log("can't open game db!");
            eng::log("Save database %s: %s", path.c_str(), journal.error().c_str());
            sqlite3_close_v2(db);   // closes once the statement above is finalized
            return false;
        }
        if (step == SqlStatement::Step::Row) mode = journal.columnBlob(0);
    }
    // An in-memory database cannot use WAL and reports another mode, so only a save on disk is
    // worth a message.
    if (mode != "wal" && !memory)
        eng::log("Save database %s stays in journal mode %s", path.c_str(), mode.c_str());
    SqlStatement sync(db, "PRAGMA synchronous=NORMAL;");
    if (!sync.run()) {
        eng::log("can't open game db!");
        eng::log("Save database %s: %s", path.c_str(), sync.error().c_str());
        sqlite3_close_v2(db);
        return false;
    }
    // Set only after every step above succeeded, so a failed open leaves isOpen() false. The two
    // calls below return at once without db_, hence they follow it.
    db_ = db;
    keepLogOnClose(false);
    installCommitHook();
    return true;
}

void Data::close() {
    if (!db_) return;
    // sqlite3_close refuses while a statement is unfinished and leaves the handle valid, so its
    // message can still be read before sqlite3_close_v2 takes over.
    if (sqlite3_close(db_) != SQLITE_OK) {
        eng::log("Close Database Failed!");
        eng::log("Save database: %s", sqlite3_errmsg(db_));
        sqlite3_close_v2(db_);   // releases it once whatever still holds it is done
    }
    db_ = nullptr;
}

void Data::closeAtProcessEnd() {
    if (!db_) return;
    // The _v2 form needs no fallback and so no message: it defers the release if a statement is
    // still alive.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Data::failCommitsForTest(bool fail) {
    // The flag lives in the object, not in the connection, so it can be set before opening; open()
    // installs the hook again for each new connection.
    failCommits_ = fail;
    installCommitHook();
}

void Data::installCommitHook() {
    if (!db_) return;
    // A commit hook that answers non-zero turns the commit into a rollback.
    if (failCommits_) sqlite3_commit_hook(db_, [](void*) -> int { return 1; }, nullptr);
    else sqlite3_commit_hook(db_, nullptr, nullptr);
}

bool Data::exec(const char* sql) {
    // A statement that did not prepare is not run, and both failures give the same false; callers
    // fetch the reason with sqlite3_errmsg.
    SqlStatement statement(db_, sql);
    return statement.ok() && statement.run();
}

bool Data::beginUpdate() { return exec("begin transaction;"); }
bool Data::commitUpdate() { return exec("commit transaction;"); }
bool Data::recoverUpdate() { return exec("rollback transaction;"); }

// ---------------------------------------------------------------- creation

int Data::countSaveTables(std::vector<SaveTable>& missing, bool& queryFailed) {
    // Fills `missing` in creation order, which is the order the tables are then created in. After
    // a failed lookup both the count and the list are partial, so queryFailed has to be tested
    // before either is used.
    missing.clear();
    queryFailed = false;
    int present = 0;
    for (SaveTable table : kSaveTablesInCreationOrder) {
        SqlStatement query(db_, "SELECT name FROM sqlite_master WHERE type='table' AND name=?;");
        if (!query.bindText(1, tableName(table))) {
            eng::log("Save database: cannot look up %s: %s", tableName(table), query.error().c_str());
            queryFailed = true;
            return present;
        }
        SqlStatement::Step step = query.step();
        if (step == SqlStatement::Step::Error) {
            eng::log("Save database: cannot look up %s: %s", tableName(table), query.error().c_str());
            queryFailed = true;
            return present;
        }
        if (step == SqlStatement::Step::Row) ++present;
        else missing.push_back(table);
    }
    return present;
}

bool Data::checkAndFixDefaults() {
    if (!db_) {
        eng::log("Save database is not open; no tables checked");
        return false;
    }
    // "New" is decided by the tables, not by the file: a creation that died half-way left
    // a file without tables, and it must be created again.
    std::vector<SaveTable> missing;
    bool queryFailed = false;
    int present = countSaveTables(missing, queryFailed);
    // A failed lookup must not pass for "no tables": the save would then be treated as new and
    // given starting values.
    if (queryFailed) return false;
    if (missing.empty()) return true;
    // With none of the seven tables present, tables and starting values are both written. With six
    // present only the seventh is added, since starting values would overwrite gems, energy and
    // other progress in the existing tables.
    bool creating = present == 0;
    if (!creating)
        eng::log("Save database lacks %u of its %u tables; adding them without starting values",
                 static_cast<unsigned>(missing.size()), static_cast<unsigned>(std::size(kSaveTablesInCreationOrder)));

    // The tables and the starting values go into one transaction, so a save is either
    // whole or has no tables at all.
    if (!beginUpdate()) {
        ENG_ASSERT(false, "Db Operation Failed!");
        eng::log("Save database: %s", sqlite3_errmsg(db_));
        return false;
    }
    for (SaveTable table : missing) {
        if (!exec(saveTableCreateSql(table))) {
            eng::log("init file structure failed!");
            eng::log("Save database: %s", sqlite3_errmsg(db_));
            recoverUpdate();
            return false;
        }
    }
    // Comes after the loop because the values need their tables, and before the commit so that a
    // failure here also takes the tables back.
    if (creating && !writeStartingValues()) {
        recoverUpdate();
        return false;
    }
    if (!commitUpdate()) {
        eng::log("Save database creation was not committed: %s", sqlite3_errmsg(db_));
        recoverUpdate();   // a failed commit may or may not have closed the transaction
        return false;
    }
    // Set only after the commit; a creation that was rolled back must not be reported as done, and
    // adding tables to an old save does not count.
    if (creating) createdNow_ = true;
    return true;
}

// Runs inside the caller's open transaction. Returning false makes the caller roll everything
// back, so no clean-up is needed at the individual steps.
bool Data::writeStartingValues() {
    if (!updateGem(200)) {
        eng::log("set gems failed");
        return false;
    }
    if (!updateDiamon(30)) {
        eng::log("set diamons failed");
        return false;
    }
    if (!updateEnergy(10)) {
        eng::log("set energys failed");
        return false;
    }
    if (!unlockFighter(1, 1)) {
        eng::log("New save: fighter 1 could not be unlocked");
        return false;
    }
    eng::log("unlockFighter(1, 1)");
    if (!unlockFighter(21, 1)) {
        eng::log("New save: fighter 21 could not be unlocked");
        return false;
    }
    eng::log("unlockFighter(21, 1)");
    if (!unlockCaptain(1, 1)) {
        eng::log("New save: captain 1 could not be unlocked");
        return false;
    }
    // Captains fall back to these same levels when none are saved, so a miss here is
    // only logged.
    if (!setCaptainSkillsExperience(1, {0, 0, 0})) eng::log("New save: captain 1's skill experiences not written");
    if (!setCaptainSkills(1, {1, 0, 0})) eng::log("New save: captain 1's skill levels not written");
    // Score -1 marks the stage as unlocked but not won; without a row it would count as locked.
    if (!unlockGalaxy(1, 1, -1)) {
        eng::log("New save: stage 1 of galaxy 1 could not be unlocked");
        return false;
    }
    if (!setCurrentGalaxy(1)) {
        eng::log("New save: current galaxy not written");
        return false;
    }
    if (!setExchangeGemNumber(kMaxExchangeGem)) {
        eng::log("New save: gem exchanges not written");
        return false;
    }
    if (!setRateGame(0)) {
        eng::log("New save: rate-game flag not written");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- encoding

unsigned Data::encodeInt(int key, int value, std::string& blob) {
    // Key 7 with value 250 becomes the text "7@250", scrambled to five bytes, and 5 is returned.
    return encodeText(std::to_string(key) + '@' + std::to_string(value), blob);
}

unsigned Data::encodeString(int key, const std::string& text, std::string& blob) {
    return encodeText(std::to_string(key) + '@' + text, blob);
}

unsigned Data::encode3Int(int key, int a, int b, int c, std::string& blob) {
    return encodeText(std::to_string(key) + '@' + std::to_string(a) + '@' + std::to_string(b) + '@' + std::to_string(c),
                      blob);
}

bool Data::decodeString(const std::string& blob, int& key, std::string& text) {
    if (blob.empty()) return false;
    // Unscrambling goes into this separate buffer, so the caller's blob stays unchanged. The
    // outputs are assigned only after every check has passed.
    std::vector<char> buffer(blob.size() + 1);
    char* out = buffer.data();
    if (!xorEn(blob.data(), static_cast<unsigned>(blob.size()), &out)) return false;
    std::string plain(out, blob.size());
    // A NUL inside means another key or a damaged blob; never cut the value at it.
    if (plain.find('\0') != std::string::npos) return false;
    size_t at = plain.find('@');
    // Refuses "@5", which has no key, and "7@", where at + 1 equals the length of 2. "7@250" gives
    // key 7 and text "250"; only the first '@' splits, so "1@2@0@0@" gives "2@0@0@".
    if (at == std::string::npos || at == 0 || at + 1 >= plain.size()) return false;
    key = clampedAtoi(plain.substr(0, at).c_str());
    text = plain.substr(at + 1);
    return true;
}

// Takes text that is already plain, unlike decodeString(), which unscrambles first.
bool Data::decodeInt(const std::string& text, int& key, int& value) {
    size_t at = text.find('@');
    if (text.empty() || at == std::string::npos || at == 0 || at + 1 >= text.size()) return false;
    key = clampedAtoi(text.substr(0, at).c_str());
    value = clampedAtoi(text.c_str() + at + 1);
    return true;
}

int Data::setFloatValue(int, float) { return 0; }
int Data::getFloatValue(int, float&) { return 0; }
int Data::encodeFloat(int, float, std::string&) { return 0; }
int Data::decodeFloat(const std::string&, int&, float&) { return 0; }
void Data::onDataError(int) {}

// ---------------------------------------------------------------- generic reads

Data::Read Data::readBlob(const std::string& sql, std::string& blob, std::string* error) {
    SqlStatement query(db_, sql);
    SqlStatement::Step step = query.step();
    if (step == SqlStatement::Step::Error) {
        if (error) *error = query.error();
        return Read::SqlError;
    }
    // Only the first row of the result is used. The blob is assigned on Read::Ok alone, and the
    // error text on an SQL error alone.
    if (step == SqlStatement::Step::Done) return Read::NoRow;
    // Kept apart from NoRow because the callers differ: for an integer NULL means 0, for a text it
    // is a failed read.
    if (query.columnIsNull(0)) return Read::Null;
    blob = query.columnBlob(0);
    return Read::Ok;
}

Data::Read Data::readInt(const std::string& sql, int& value, std::string* error) {
    std::string blob;
    Read result = readBlob(sql, blob, error);
    // The insert in writeBlob() names just the key and one value column, so a row can exist before
    // this column was ever written. That reads as 0 and succeeds, while a missing row does not.
    if (result == Read::Null) {
        value = 0;
        return Read::Ok;
    }
    if (result != Read::Ok) return result;
    int key = 0;
    std::string text;
    if (!decodeString(blob, key, text)) return Read::Rejected;
    value = clampedAtoi(text.c_str());
    return Read::Ok;
}

Data::Read Data::readText(const std::string& sql, std::string& text, std::string* error) {
    std::string blob;
    Read result = readBlob(sql, blob, error);
    if (result != Read::Ok) return result;
    int key = 0;
    // Decoded into a local first, so `text` keeps the caller's default when the blob is rejected.
    std::string value;
    if (!decodeString(blob, key, value)) return Read::Rejected;
    text = value;
    return Read::Ok;
}

bool Data::getIntValue(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn, int& value) {
    // Only enum-derived names and an integer are formatted into the SQL; no caller's text enters
    // it.
    std::string sql = sqlFormat("SELECT %s FROM %s WHERE %s=%d;", columnName(valueColumn), tableName(table),
                                columnName(keyColumn), key);
    // SQL errors are not logged here, unlike in getStringValue(); they look the same to the caller
    // as an absent value.
    return readInt(sql, value, nullptr) == Read::Ok;
}

bool Data::getIntValueOf2Field(SaveTable table, SaveColumn key1Column, int key1, SaveColumn key2Column, int key2,
                               SaveColumn valueColumn, int& value) {
    std::string sql = sqlFormat("SELECT %s FROM %s WHERE %s=%d AND %s=%d;", columnName(valueColumn), tableName(table),
                                columnName(key1Column), key1, columnName(key2Column), key2);
    return readInt(sql, value, nullptr) == Read::Ok;
}

bool Data::getStringValue(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn, std::string& text) {
    std::string sql = sqlFormat("SELECT %s FROM %s WHERE %s=%d;", columnName(valueColumn), tableName(table),
                                columnName(keyColumn), key);
    std::string error;
    Read result = readText(sql, text, &error);
    // Only a failed query is logged. A missing row, a NULL or a rejected blob gives a silent
    // false.
    if (result == Read::SqlError) {
        eng::log("getStringValue execDML Failed! = %s", sql.c_str());
        eng::log("Save database: %s", error.c_str());
    }
    return result == Read::Ok;
}

// ---------------------------------------------------------------- generic writes

bool Data::writeBlob(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn, const std::string& blob,
                     bool textValue) {
    if (blob.empty()) return false;   // no scramble key: never store plain text
    std::string update = sqlFormat(textValue ? "UPDATE %s SET %s=? WHERE %s = ?;" : "UPDATE %s SET %s = ? WHERE %s = ?;",
                                   tableName(table), columnName(valueColumn), columnName(keyColumn));
    // The parameters follow the order of the question marks: blob then key here, key then blob in
    // the insert below.
    SqlStatement updating(db_, update);
    if (!updating.bindBlob(1, blob) || !updating.bindInt(2, key) || !updating.run()) {
        eng::log(textValue ? "UPDATE setStringValue execDML Failed! = %s" : "UPDATE execDML Failed! = %s",
                 update.c_str());
        eng::log("Save database: %s", updating.error().c_str());
        return false;
    }
    // The key is the primary key, so an update touches one row or none.
    if (updating.changes() > 0) return true;

    // Reached only when the update matched no row. SQLite counts matched rows even if the stored
    // value stays the same, so writing an equal value again does not end up here as a second
    // insert.
    std::string insert = sqlFormat(textValue ? "INSERT INTO %s(%s, %s) VALUES(?,?);" : "INSERT INTO %s(%s,%s) VALUES(?,?);",
                                   tableName(table), columnName(keyColumn), columnName(valueColumn));
    SqlStatement inserting(db_, insert);
    if (!inserting.bindInt(1, key) || !inserting.bindBlob(2, blob) || !inserting.run()) {
        eng::log(textValue ? "INSERT setStringValue execDML Failed! = %s" : "INSERT execDML Failed! = %s",
                 insert.c_str());
        eng::log("Save database: %s", inserting.error().c_str());
        return false;
    }
    if (inserting.changes() != 1) {
        if (textValue) ENG_ASSERT(false, "setStringValue inserted no row");
        return false;
    }
    return true;
}

bool Data::writeBlobOf2Field(SaveTable table, SaveColumn key1Column, int key1, SaveColumn key2Column, int key2,
                             SaveColumn valueColumn, const std::string& blob) {
    // An empty blob means that scrambling failed; storing it would replace a good value with one
    // that cannot be read.
    if (blob.empty()) return false;
    const char* t = tableName(table);
    const char* c1 = columnName(key1Column);
    const char* c2 = columnName(key2Column);
    std::string update = sqlFormat("UPDATE %s SET %s=? WHERE %s=? AND %s=?;", t, columnName(valueColumn), c1, c2);
    SqlStatement updating(db_, update);
    if (!updating.bindBlob(1, blob) || !updating.bindInt(2, key1) || !updating.bindInt(3, key2) || !updating.run()) {
        eng::log("UPDATE execDML Failed! = %s", update.c_str());
        eng::log("Save database: %s", updating.error().c_str());
        return false;
    }
    // Zero rows leads to the insert, one is the normal case, and more than one to the clean-up.
    int changed = updating.changes();
    if (changed == 1) return true;
    if (changed > 1) {
        // Nothing keeps the pair unique in the table; an old duplicate would be counted
        // twice by the stage lists, so keep only the first row.
        eng::log("%s holds %d rows for (%d, %d); keeping the first", t, changed, key1, key2);
        // If rows 4, 9 and 12 hold the same pair, row 4 stays and the other two go. The update has
        // already given all of them the new value, so nothing is lost, and a failed delete does
        // not fail the write.
        std::string prune = sqlFormat("DELETE FROM %s WHERE %s=? AND %s=? AND vd_id<>"
                                      "(SELECT MIN(vd_id) FROM %s WHERE %s=? AND %s=?);",
                                      t, c1, c2, t, c1, c2);
        SqlStatement pruning(db_, prune);
        // The pair is bound twice, once for the DELETE and once for the inner SELECT. Without the
        // inner condition MIN would pick the lowest row of the whole table and every row of the
        // pair would be deleted.
        if (!pruning.bindInt(1, key1) || !pruning.bindInt(2, key2) || !pruning.bindInt(3, key1) ||
            !pruning.bindInt(4, key2) || !pruning.run())
            eng::log("Save database: duplicates not removed: %s", pruning.error().c_str());
        return true;   // every row of the pair holds the new value
    }
    std::string insert = sqlFormat("INSERT INTO %s(%s,%s,%s) VALUES(?,?,?);", t, c1, c2, columnName(valueColumn));
    SqlStatement inserting(db_, insert);
    if (!inserting.bindInt(1, key1) || !inserting.bindInt(2, key2) || !inserting.bindBlob(3, blob) ||
        !inserting.run()) {
        eng::log("INSERT execDML Failed! = %s", insert.c_str());
        eng::log("Save database: %s", inserting.error().c_str());
        return false;
    }
    return inserting.changes() == 1;
}

bool Data::setIntValue(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn, int value) {
    std::string blob;
    // The returned length can be ignored because writeBlob() turns an empty blob into false.
    encodeInt(key, value, blob);
    return writeBlob(table, keyColumn, key, valueColumn, blob, false);
}

bool Data::setIntValueOf2Field(SaveTable table, SaveColumn key1Column, int key1, SaveColumn key2Column, int key2,
                               SaveColumn valueColumn, int value) {
    std::string blob;
    // Galaxy 2, stage 5 with score 3 is stored as "2@3"; the second key is found only in its
    // column.
    encodeInt(key1, value, blob);   // two-key values carry their first key
    return writeBlobOf2Field(table, key1Column, key1, key2Column, key2, valueColumn, blob);
}

bool Data::setStringValue(SaveTable table, SaveColumn keyColumn, int key, SaveColumn valueColumn,
                          const std::string& text) {
    std::string blob;
    encodeString(key, text, blob);
    // The last argument selects the text wording of the SQL and the log lines, and an assertion
    // when the insert adds no row. The stored format is the same as for integers.
    return writeBlob(table, keyColumn, key, valueColumn, blob, true);
}
