#include "Model/SaveFile.h"

#include <sqlite3.h>

#include <cstdio>

#include "Model/SqlStatement.h"
#include "engine/base/Log.h"

namespace {

// A file URI for SQLite: everything but the unreserved characters and '/' escaped.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

// The integrity check's report runs over lines; the log wants one.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

bool schemaReads(sqlite3* db) {
    SqlStatement probe(db, "SELECT count(*) FROM sqlite_master;");
    return probe.ok() && probe.step() == SqlStatement::Step::Row;
}

// A connection that only reads the file; null (with `why`) when it cannot be read.
// A write-ahead-log save in a folder that cannot be written has no shared-memory file
// to read through, so it is read a second time as a file nothing else changes.
sqlite3* openForReading(const std::string& path, std::string* why) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        int rc = attempt == 0 ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr)
                              : sqlite3_open_v2((fileUri(path) + "?immutable=1").c_str(), &db,
                                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK && schemaReads(db)) return db;
        if (why) *why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
    }
    return nullptr;
}

bool backup(sqlite3* from, sqlite3* to, std::string& why) {
    sqlite3_backup* job = sqlite3_backup_init(to, "main", from, "main");
    if (!job) {
        why = sqlite3_errmsg(to);
        return false;
    }
    int step = sqlite3_backup_step(job, -1);
    int finish = sqlite3_backup_finish(job);
    if (step != SQLITE_DONE || finish != SQLITE_OK) {
        why = sqlite3_errmsg(to);
        return false;
    }
    return true;
}

} // namespace

SaveHealth SaveFile::check(sqlite3* db, std::string* why) { return verdict(db, why, true); }

SaveHealth SaveFile::checkFile(const std::string& path, std::string* why) {
    sqlite3* db = openForReading(path, why);
    if (!db) return SaveHealth::Broken;
    // Read-only is how it is opened here, not what the file is.
    SaveHealth health = verdict(db, why, false);
    sqlite3_close_v2(db);
    return health;
}

SaveHealth SaveFile::verdict(sqlite3* db, std::string* why, bool mustWrite) {
    if (!db) {
        if (why) *why = "it is not open";
        return SaveHealth::Broken;
    }
    SqlStatement integrity(db, "PRAGMA integrity_check;");
    SqlStatement::Step step = integrity.step();
    if (step != SqlStatement::Step::Row || integrity.columnBlob(0) != "ok") {
        if (why) *why = oneLine(step == SqlStatement::Step::Row ? integrity.columnBlob(0) : integrity.error());
        return SaveHealth::Broken;
    }
    if (mustWrite && sqlite3_db_readonly(db, "main") == 1) {
        if (why) *why = "it cannot be written";
        return SaveHealth::ReadOnly;
    }
    SqlStatement tables(db, "SELECT count(*) FROM sqlite_master WHERE type='table';");
    if (tables.step() != SqlStatement::Step::Row) {
        if (why) *why = tables.error();
        return SaveHealth::Broken;
    }
    if (tables.columnInt(0) == 0) {
        if (why) *why = "it holds no table";
        return SaveHealth::Empty;
    }
    return SaveHealth::Whole;
}

bool SaveFile::copy(const std::string& from, const std::string& to) {
    std::string why;
    sqlite3* source = openForReading(from, &why);
    sqlite3* target = nullptr;
    bool ok = source && sqlite3_open_v2(to.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                            SQLITE_OK;
    if (source && !ok) why = target ? sqlite3_errmsg(target) : "out of memory";
    if (ok) ok = backup(source, target, why);
    if (ok) {
        // The copy takes the source's journal mode with its first page; a copy that
        // lies beside the save is one file of its own.
        SqlStatement journal(target, "PRAGMA journal_mode=DELETE;");
        ok = journal.step() == SqlStatement::Step::Row && journal.columnBlob(0) == "delete";
        if (!ok) why = journal.error().empty() ? "its journal mode stays " + journal.columnBlob(0) : journal.error();
    }
    if (target && sqlite3_close(target) != SQLITE_OK) {
        if (ok) why = sqlite3_errmsg(target);
        ok = false;
        sqlite3_close_v2(target);
    }
    sqlite3_close_v2(source);
    if (!ok) eng::log("Save database: %s not copied to %s: %s", from.c_str(), to.c_str(), why.c_str());
    return ok;
}

bool SaveFile::copyInto(const std::string& from, sqlite3* to) {
    std::string why;
    sqlite3* source = openForReading(from, &why);
    bool ok = source && to && backup(source, to, why);
    if (!to) why = "no connection to copy into";
    sqlite3_close_v2(source);
    if (!ok) eng::log("Save database: %s not copied: %s", from.c_str(), why.c_str());
    return ok;
}
