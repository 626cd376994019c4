#pragma once
// One prepared SQLite statement, finalized when it goes out of scope. The save layer's
// only way to run SQL: values are bound, never formatted into the text.

#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqlStatement {
public:
    // Prepares sql on db; a failed prepare leaves the statement not ok() with its error.
    SqlStatement(sqlite3* db, const std::string& sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    const std::string& sql() const { return sql_; }

    // Parameters count from 1. False when the statement is not ok or the bind fails.
    bool bindInt(int index, int value);
    bool bindBlob(int index, const std::string& bytes);
    bool bindText(int index, const std::string& text);

    // The next row: Row, Done, or Error (the error text is kept).
    enum class Step { Row, Done, Error };
    Step step();
    // Runs a statement that returns no rows; false on any error.
    bool run();

    // Columns of the current row count from 0.
    bool columnIsNull(int column) const;
    int columnInt(int column) const;
    std::string columnBlob(int column) const;

    // Rows changed by the last completed INSERT, UPDATE or DELETE on the connection.
    int changes() const;
    // The last error of this statement (or of its prepare); empty when none.
    const std::string& error() const { return error_; }

private:
    void keepError();

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::string sql_;
    std::string error_;
};
