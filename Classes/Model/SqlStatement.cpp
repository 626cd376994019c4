/*
 * Wraps one SQLite statement from prepare through bind and step to finalize. Callers bind, then
 * step or run, and read columns only while step gives Row. After a failed prepare stmt_ is null,
 * and each later call returns a failure or an empty value instead of reaching SQLite.
 */
#include "Model/SqlStatement.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3* db, const std::string& sql) : db_(db), sql_(sql) {
    if (!db_) {
        error_ = "no database connection";
        return;
    }
    if (sqlite3_prepare_v2(db_, sql_.c_str(), static_cast<int>(sql_.size()), &stmt_, nullptr) != SQLITE_OK) {
        keepError();
        // Finalizing null does nothing in SQLite, so this holds whether or not prepare left a
        // statement.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqlStatement::~SqlStatement() { sqlite3_finalize(stmt_); }

void SqlStatement::keepError() { error_ = db_ ? sqlite3_errmsg(db_) : "no database connection"; }

bool SqlStatement::bindInt(int index, int value) {
    if (!stmt_) return false;
    if (sqlite3_bind_int(stmt_, index, value) != SQLITE_OK) {
        keepError();
        return false;
    }
    return true;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's string may be gone
// before step.
bool SqlStatement::bindBlob(int index, const std::string& bytes) {
    if (!stmt_) return false;
    // The length is explicit: a scrambled byte may be zero.
    if (sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        keepError();
        return false;
    }
    return true;
}

bool SqlStatement::bindText(int index, const std::string& text) {
    if (!stmt_) return false;
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        keepError();
        return false;
    }
    return true;
}

SqlStatement::Step SqlStatement::step() {
    if (!stmt_) return Step::Error;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return Step::Row;
    if (rc == SQLITE_DONE) return Step::Done;
    keepError();
    return Step::Error;
}

bool SqlStatement::run() {
    Step result = step();
    while (result == Step::Row) result = step();
    return result == Step::Done;
}

// Ask this before reading the column as another type: SQLite leaves the reported type undefined
// after a conversion.
bool SqlStatement::columnIsNull(int column) const {
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int SqlStatement::columnInt(int column) const { return stmt_ ? sqlite3_column_int(stmt_, column) : 0; }

std::string SqlStatement::columnBlob(int column) const {
    if (!stmt_) return std::string();
    // The blob is fetched before its length, the order SQLite advises, since fetching may convert
    // the value. NULL and a zero-length blob both come back as an empty string; columnIsNull tells
    // them apart.
    const void* bytes = sqlite3_column_blob(stmt_, column);
    int length = sqlite3_column_bytes(stmt_, column);
    if (!bytes || length <= 0) return std::string();
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(length));
}

int SqlStatement::changes() const { return db_ ? sqlite3_changes(db_) : 0; }
