// The save must survive the process being killed at any moment: while it is first
// created and while currencies change. A child process works on the save and is
// SIGKILLed after a seeded random delay; the parent then checks the file and the values.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/SaveFile.h"
#include "Model/SaveGuard.h"
#include "ScrambledPackage.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace {

constexpr unsigned kSeed = 20261227;
constexpr int kRounds = 40;
constexpr int kWaitMs = 10000;   // for a child's message; only reached when something hangs

// What the child writes into the pipe, each after the step it names has returned.
constexpr int32_t kOpening = -1;   // about to open the save
constexpr int32_t kCreated = 0;    // the save is open and whole; then n = n currency changes done

// Child exit codes: the step that failed.
enum ChildFailure { kInitFailed = 2, kCreateFailed = 3, kChangeFailed = 4, kCopyFailed = 5 };

struct Balances {
    int gems;
    int energy;
    int diamonds;
    bool operator==(const Balances& o) const {
        return gems == o.gems && energy == o.energy && diamonds == o.diamonds;
    }
};

std::string describe(const Balances& b) {
    return "gems " + std::to_string(b.gems) + ", energy " + std::to_string(b.energy) + ", diamonds " +
           std::to_string(b.diamonds);
}

// Change n (1-based) of the child's loop. Gems rise every two changes and energy moves on
// every other one, so no two points of the sequence hold the same balances and a value
// rolled back to an older commit cannot pass for a newer one.
int applyChange(int n) {
    switch (n % 4) {
    case 1: return gDataManager.gainGem(1, false);
    case 2: return gDataManager.spendEnergy(1, false);
    case 3: return gDataManager.gainGem(1, false);
    default: return gDataManager.gainEnergy(1, false);
    }
}

// The balances after the first n changes of a new save (200 gems, 10 energy, 30 diamonds).
Balances balancesAfter(int n) {
    Balances b{200, 10, 30};
    for (int i = 1; i <= n; ++i) {
        switch (i % 4) {
        case 1:
        case 3: ++b.gems; break;
        case 2: --b.energy; break;
        default: ++b.energy; break;
        }
    }
    return b;
}

void report(int fd, int32_t message) {
    // Four bytes are below PIPE_BUF, so the write is whole or not at all.
    while (::write(fd, &message, sizeof message) < 0 && errno == EINTR) {
    }
}

// Runs in the forked child until it is killed. It leaves through _exit only, so no
// destructor, test teardown or sanitizer exit report of the parent's copy runs here.
[[noreturn]] void childMain(int fd) {
    eng::setLogSink([](const std::string&) {});
    report(fd, kOpening);
    if (!gData.init()) ::_exit(kInitFailed);
    if (!gData.checkAndFixDefaults()) ::_exit(kCreateFailed);
    report(fd, kCreated);
    for (int n = 1;; ++n) {
        if (applyChange(n) != DataManager::kDone) ::_exit(kChangeFailed);
        report(fd, n);
    }
}

// Like childMain, but every change is followed by a copy of the save as its last good one,
// so that kills land inside the copy too.
[[noreturn]] void copyingChildMain(int fd) {
    eng::setLogSink([](const std::string&) {});
    report(fd, kOpening);
    if (!gData.init()) ::_exit(kInitFailed);
    if (!gData.checkAndFixDefaults()) ::_exit(kCreateFailed);
    report(fd, kCreated);
    for (int n = 1;; ++n) {
        if (!SaveGuard::keepLastGood(gData)) ::_exit(kCopyFailed);
        if (applyChange(n) != DataManager::kDone) ::_exit(kChangeFailed);
        report(fd, n);
    }
}

// The parent's end of one child: its messages so far, and a kill that always happens.
class Child {
public:
    Child(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
    ~Child() {
        killAndReap();
        ::close(fd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Reads messages until `wanted` arrives; false when the child ended or went silent.
    bool waitFor(int32_t wanted) {
        while (true) {
            for (int32_t m : messages_)
                if (m == wanted) return true;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, kWaitMs) <= 0) return false;
            if (!readSome()) return false;
        }
    }

    void killAndReap() {
        if (reaped_) return;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        reaped_ = true;
        while (readSome()) {
        }
    }

    bool killedBySignal() const { return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL; }
    int exitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
    const std::vector<int32_t>& messages() const { return messages_; }

private:
    // False at the end of the pipe or on an error.
    bool readSome() {
        char chunk[4096];
        ssize_t got = ::read(fd_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) return true;
        if (got <= 0) return false;
        pending_.append(chunk, static_cast<size_t>(got));
        size_t whole = pending_.size() / sizeof(int32_t) * sizeof(int32_t);
        for (size_t at = 0; at < whole; at += sizeof(int32_t)) {
            int32_t m;
            std::memcpy(&m, pending_.data() + at, sizeof m);
            messages_.push_back(m);
        }
        pending_.erase(0, whole);
        return true;
    }

    pid_t pid_;
    int fd_;
    int status_ = 0;
    bool reaped_ = false;
    std::string pending_;
    std::vector<int32_t> messages_;
};

// When, relative to the child's progress, a round's kill is timed.
enum class KillFrom { Fork, Opening, Created };

class SaveKillTest : public ::testing::Test {
protected:
    ScrambledPackage package{"vm-save-kill"};

    void TearDown() override { gData.close(); }

    // A second connection's verdict on the whole file.
    static std::string integrityCheck(const std::string& path) {
        sqlite3* db = nullptr;
        std::string verdict = "cannot open";
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            verdict = "no answer";
            if (sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &stmt, nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                verdict = text ? reinterpret_cast<const char*>(text) : "";
            } else {
                verdict = sqlite3_errmsg(db);
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return verdict;
    }

    static int tableCount(const std::string& path) {
        sqlite3* db = nullptr;
        int count = -1;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table';", -1, &stmt,
                                   nullptr) == SQLITE_OK &&
                sqlite3_step(stmt) == SQLITE_ROW)
                count = sqlite3_column_int(stmt, 0);
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return count;
    }
};

TEST_F(SaveKillTest, KilledAtRandomTheSaveStaysWholeAndHoldsOnlyCommittedValues) {
    std::mt19937 random(kSeed);
    // Opening and creating a save takes well under a few milliseconds, so short delays
    // land inside it; the loop rounds land inside one change or between two.
    std::uniform_int_distribution<int> shortDelayUs(0, 1500);
    std::uniform_int_distribution<int> loopDelayUs(0, 4000);
    int beforeFile = 0, insideCreation = 0, beforeReport = 0, inLoop = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", round " + std::to_string(round));
        KillFrom from = round % 4 == 0 ? KillFrom::Fork : round % 4 == 1 ? KillFrom::Opening : KillFrom::Created;
        int delayUs = from == KillFrom::Created ? loopDelayUs(random) : shortDelayUs(random);

        std::filesystem::path writable = package.root / ("round-" + std::to_string(round));
        eng::FileSystem::instance().setWritableDir(writable.string());
        std::string path = Data::getArchivePath();

        int fds[2];
        ASSERT_EQ(0, ::pipe(fds));
        std::fflush(nullptr);   // nothing buffered may be written twice
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            childMain(fds[1]);
        }
        ::close(fds[1]);
        {
            Child child(pid, fds[0]);
            if (from != KillFrom::Fork) {
                ASSERT_TRUE(child.waitFor(from == KillFrom::Opening ? kOpening : kCreated))
                    << "child exit " << child.exitCode();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            child.killAndReap();
            ASSERT_TRUE(child.killedBySignal()) << "child ended by itself, exit code " << child.exitCode();

            bool created = false;
            int changesDone = 0;
            for (int32_t m : child.messages()) {
                if (m == kCreated) created = true;
                if (m > changesDone) changesDone = m;
            }

            bool fileExists = std::filesystem::exists(path);
            ASSERT_TRUE(fileExists || !created) << "a reported save is gone";
            if (fileExists) {
                EXPECT_EQ("ok", integrityCheck(path));
                // The tables and the starting values are one transaction: all or none.
                int tables = tableCount(path);
                EXPECT_TRUE(tables == 0 || tables == 7) << tables << " tables";
                if (!created) ++(tables == 0 ? insideCreation : beforeReport);
            } else {
                ++beforeFile;
            }
            if (created) ++inLoop;

            // The next start finds a whole save, or makes one where there was none.
            eng::LogCapture quiet;   // a new save logs its starting fighters
            ASSERT_TRUE(gData.init());
            ASSERT_TRUE(gData.checkAndFixDefaults());
            if (created) {
                EXPECT_FALSE(gData.createdNow()) << "a committed save was created again";
            }
            Balances saved{-1, -1, -1};
            EXPECT_TRUE(gData.getGem(saved.gems));
            EXPECT_TRUE(gData.getEnergy(saved.energy));
            EXPECT_TRUE(gData.getDiamon(saved.diamonds));
            gData.close();

            // The last reported change, or the one after it: that one may have committed
            // just before the kill took its report away. Before the creation's report no
            // change has begun.
            Balances reported = balancesAfter(changesDone);
            Balances next = balancesAfter(changesDone + 1);
            if (created) {
                EXPECT_TRUE(saved == reported || saved == next)
                    << "saved " << describe(saved) << "; after change " << changesDone << ": " << describe(reported)
                    << "; after the next: " << describe(next);
            } else {
                EXPECT_EQ(describe(balancesAfter(0)), describe(saved));
            }
        }
        if (HasFailure()) return;   // one failing round tells it all
    }
    // Which moments the kills hit; timing decides the split, so it is shown, not checked.
    std::printf("SaveKill: %d rounds: %d before the file, %d after the file appeared and before the tables "
                "committed, %d between that commit and its report, %d in the loop\n",
                kRounds, beforeFile, insideCreation, beforeReport, inLoop);
}

TEST_F(SaveKillTest, KilledWhileKeepingTheLastGoodSaveItIsTheOldCopyOrTheNewOneNeverHalfOfOne) {
    constexpr int kCopyRounds = 20;
    std::mt19937 random(kSeed + 1);
    std::uniform_int_distribution<int> delayUs(0, 6000);
    int insideCopy = 0;
    for (int round = 0; round < kCopyRounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(kSeed + 1) + ", round " + std::to_string(round));
        std::filesystem::path writable = package.root / ("copy-round-" + std::to_string(round));
        eng::FileSystem::instance().setWritableDir(writable.string());
        const std::string good = SaveGuard::lastGoodPath();

        int fds[2];
        ASSERT_EQ(0, ::pipe(fds));
        std::fflush(nullptr);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            copyingChildMain(fds[1]);
        }
        ::close(fds[1]);
        {
            Child child(pid, fds[0]);
            ASSERT_TRUE(child.waitFor(kCreated)) << "child exit " << child.exitCode();
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            child.killAndReap();
            ASSERT_TRUE(child.killedBySignal()) << "child ended by itself, exit code " << child.exitCode();
        }
        eng::LogCapture quiet;
        if (std::filesystem::exists(good + ".tmp")) ++insideCopy;
        if (std::filesystem::exists(good)) {
            std::string why;
            EXPECT_EQ(SaveHealth::Whole, SaveFile::checkFile(good, &why)) << why;
        }
        // The next start uses the save as it is and keeps a new copy.
        gData.init();
        EXPECT_EQ(static_cast<int>(SaveRepair::None), static_cast<int>(SaveGuard::makeUsable(gData).repair));
        EXPECT_TRUE(gData.checkAndFixDefaults());
        EXPECT_TRUE(SaveGuard::keepLastGood(gData));
        gData.close();
        EXPECT_EQ(SaveHealth::Whole, SaveFile::checkFile(good));
        EXPECT_FALSE(std::filesystem::exists(good + ".tmp"));
        if (HasFailure()) return;
    }
    std::printf("SaveKill: %d of %d kills landed while a copy was being made\n", insideCopy, kCopyRounds);
}

} // namespace
