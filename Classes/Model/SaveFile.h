#pragma once
// Save database files looked at and copied beside the game's own connection: the
// verdict of SQLite's integrity check, and whole copies by SQLite's online backup.
// Files are read without being written to. Main thread only.

#include <string>

struct sqlite3;

enum class SaveHealth {
    Whole,      // passes its integrity check, can be written and holds tables
    Empty,      // passes and can be written, but holds no table: nothing was ever saved in it
    ReadOnly,   // passes its check, but this process cannot write it
    Broken,     // cannot be opened, is no database or fails its integrity check
};

class SaveFile {
public:
    // The verdict on an open connection. `why` (optional) receives what is wrong.
    static SaveHealth check(sqlite3* db, std::string* why = nullptr);
    // The verdict on the file at path, as a copy of it would be: Whole, Empty or Broken.
    static SaveHealth checkFile(const std::string& path, std::string* why = nullptr);

    // A copy of the save at `from` as the new file `to`, which keeps a rollback journal
    // (no side files once closed). False (logged) when it could not be made whole; what
    // was made of `to` may then be left.
    static bool copy(const std::string& from, const std::string& to);
    // The save at `from` into the main database of an open connection, replacing what
    // it held. False (logged) when that failed.
    static bool copyInto(const std::string& from, sqlite3* to);

private:
    static SaveHealth verdict(sqlite3* db, std::string* why, bool mustWrite);
};
