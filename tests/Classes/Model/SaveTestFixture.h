#pragma once
// A save database of its own per test: a fresh writable directory, a known scramble key,
// local time in UTC and a clock the test sets. Raw SQL on the file goes through a second
// connection, so a test can look at or damage what Data wrote.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Utils/XorEn.h"
#include "engine/app/Clock.h"
#include "engine/storage/FileSystem.h"
#include "Classes/Model/TestDataLoader.h"

namespace savetest {

constexpr char kKey[] = "Sv7-key#0Q!m";
// 2024-03-14 12:00 UTC.
constexpr int64_t kMarch14Ms = 1710417600000LL;
constexpr int64_t kDayMs = 86400000LL;

inline std::string scrambled(const std::string& plain) {
    std::string out = plain;
    xorEn(&out[0], static_cast<unsigned>(out.size()));
    return out;
}

// A second connection on the save file.
struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const std::string& path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr); }
    ~Raw() { sqlite3_close(db); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    bool exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The first column of the first row as an integer; -1 without a row or on error.
    int queryInt(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        int result = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            result = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return result;
    }
    // The first column of the first row as bytes.
    std::string queryBlob(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const void* bytes = sqlite3_column_blob(stmt, 0);
            int length = sqlite3_column_bytes(stmt, 0);
            if (bytes && length > 0) result.assign(static_cast<const char*>(bytes), static_cast<size_t>(length));
        }
        sqlite3_finalize(stmt);
        return result;
    }
    // Runs sql with one blob bound as parameter 1.
    bool execWithBlob(const std::string& sql, const std::string& blob) {
        sqlite3_stmt* stmt = nullptr;
        bool ok = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                  sqlite3_bind_blob(stmt, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT) ==
                      SQLITE_OK &&
                  sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        return ok;
    }
};

class SaveDatabaseTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char pattern[] = "/tmp/vm-save-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(nullptr, made);
        dir = made;
        eng::FileSystem::instance().setWritableDir(dir);
        savedSearchPaths_ = eng::FileSystem::instance().searchPaths();
        eng::FileSystem::instance().setSearchPaths({dir + "/package"});
        savedKey_ = testDataLoader().getScrambleKey();
        testDataLoader().setScrambleKey(kKey);
        if (const char* tz = std::getenv("TZ")) {
            hadTz_ = true;
            savedTz_ = tz;
        }
        setenv("TZ", "UTC", 1);
        tzset();
        eng::Clock::setManual(kMarch14Ms);
    }

    void TearDown() override {
        eng::Clock::setReal();
        if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        testDataLoader().setScrambleKey(savedKey_.c_str());
        eng::FileSystem::instance().setSearchPaths(savedSearchPaths_);
        eng::FileSystem::instance().setWritableDir("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string dbPath() const { return dir + "/VD2.dat"; }

    // A started save: opened and, when new, created.
    static void start(Data& data) {
        ASSERT_TRUE(data.init());
        ASSERT_TRUE(data.checkAndFixDefaults());
    }

    Raw raw() const { return Raw(dbPath()); }

private:
    std::string savedKey_;
    std::vector<std::string> savedSearchPaths_;
    std::string savedTz_;
    bool hadTz_ = false;
};

} // namespace savetest
