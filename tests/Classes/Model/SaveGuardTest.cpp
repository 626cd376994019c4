// A save that cannot be used at a start: whatever was wrong with it, the start ends with
// a save that works, nothing the player had is deleted, and the start says what it did.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FileModesHonoured.h"
#include "Model/Data.h"
#include "Model/SaveFile.h"
#include "Model/SaveGuard.h"
#include "SaveTestFixture.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using savetest::SaveDatabaseTest;

constexpr int kGemsAtLastGood = 321;   // written before the last good save was kept
constexpr int kGemsLatest = 400;       // written after it
constexpr int kGemsNew = 200;          // a new save's

enum class Harm { Garbage, DamagedPage, ZeroLength, Missing, ReadOnlyFile, ReadOnlyFolder, NoSaveInReadOnlyFolder };

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().filename().string()] = readBytes(e.path());
    return files;
}

// A start as the game's start-up runs it.
SaveStart startGuarded(Data& data) {
    data.init();
    SaveStart start = SaveGuard::makeUsable(data);
    EXPECT_TRUE(data.isOpen());
    EXPECT_TRUE(data.checkAndFixDefaults());
    if (!data.isInMemory()) {
        EXPECT_TRUE(SaveGuard::keepLastGood(data));
    }
    return start;
}

class SaveGuardTest : public SaveDatabaseTest {
protected:
    fs::path folder;

    void useFolder(const std::string& name) {
        folder = fs::path(dir) / name;
        fs::create_directories(folder);
        eng::FileSystem::instance().setWritableDir(folder.string());
    }
    fs::path save() const { return folder / "VD2.dat"; }
    fs::path lastGood() const { return folder / "VD2.dat.lastgood"; }
    fs::path aside(int n = 1) const { return folder / ("VD2.dat.unusable-" + std::to_string(n)); }

    // A save with progress, its last good copy (when asked) a little behind it.
    void playSomeTime(bool keepLastGood) {
        Data data;
        start(data);
        ASSERT_TRUE(data.updateGem(kGemsAtLastGood));
        if (keepLastGood) {
            ASSERT_TRUE(SaveGuard::keepLastGood(data));
        }
        ASSERT_TRUE(data.updateGem(kGemsLatest));
        data.close();
        ASSERT_TRUE(fs::exists(save()));
        ASSERT_FALSE(fs::exists(folder / "VD2.dat-wal"));
    }

    void harm(Harm how) {
        switch (how) {
        case Harm::Garbage: writeBytes(save(), std::string(5000, 'x')); break;
        case Harm::DamagedPage: {
            std::fstream f(save(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(4096);   // the second page: the first table
            std::string junk(300, '\x5a');
            f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
            break;
        }
        case Harm::ZeroLength: writeBytes(save(), ""); break;
        case Harm::Missing: fs::remove(save()); break;
        case Harm::ReadOnlyFile: fs::permissions(save(), fs::perms::owner_read | fs::perms::group_read); break;
        case Harm::NoSaveInReadOnlyFolder: fs::remove(save()); [[fallthrough]];
        case Harm::ReadOnlyFolder:
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            break;
        }
    }

    void TearDown() override {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        SaveDatabaseTest::TearDown();
    }
};

TEST_F(SaveGuardTest, EveryUnusableSaveEndsInAWorkingOneWithNothingLostAndTheStartSayingSo) {
    const struct {
        const char* name;
        Harm harm;
        bool lastGood;
        SaveRepair repair;
        int gems;        // what the working save holds
        bool setAside;   // "VD2.dat.unusable-1" holds the bytes of the unusable save
    } cases[] = {
        {"garbage", Harm::Garbage, true, SaveRepair::Restored, kGemsAtLastGood, true},
        {"garbage, no good copy", Harm::Garbage, false, SaveRepair::Recreated, kGemsNew, true},
        {"damaged page", Harm::DamagedPage, true, SaveRepair::Restored, kGemsAtLastGood, true},
        {"damaged page, no good copy", Harm::DamagedPage, false, SaveRepair::Recreated, kGemsNew, true},
        // Empty holds nothing: a first start, unless a good copy shows progress was lost.
        {"zero length", Harm::ZeroLength, true, SaveRepair::Restored, kGemsAtLastGood, true},
        {"zero length, no good copy", Harm::ZeroLength, false, SaveRepair::None, kGemsNew, false},
        {"missing", Harm::Missing, true, SaveRepair::Restored, kGemsAtLastGood, false},
        // A read-only save still reads whole: its own copy is newer than the last good one.
        {"read-only file", Harm::ReadOnlyFile, true, SaveRepair::Copied, kGemsLatest, true},
        {"read-only file, no good copy", Harm::ReadOnlyFile, false, SaveRepair::Copied, kGemsLatest, true},
        {"read-only folder", Harm::ReadOnlyFolder, true, SaveRepair::NotKept, kGemsLatest, false},
        {"read-only folder without a save", Harm::NoSaveInReadOnlyFolder, false, SaveRepair::NotKept, kGemsNew, false},
    };
    FileModesHonoured modes;
    ASSERT_TRUE(modes.active()) << "file modes cannot be made to count for this process";
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useFolder("case-" + std::to_string(n++));
        eng::LogCapture quiet;
        playSomeTime(c.lastGood);
        std::string unusable = fs::exists(save()) ? readBytes(save()) : "";
        harm(c.harm);
        if (fs::exists(save())) unusable = readBytes(save());
        std::map<std::string, std::string> before = snapshot(folder);

        Data data;
        SaveStart start = startGuarded(data);
        EXPECT_EQ(static_cast<int>(c.repair), static_cast<int>(start.repair));
        EXPECT_EQ(c.setAside ? "VD2.dat.unusable-1" : "", start.setAside);

        // It works: it holds what it should and takes a write.
        int gems = -1;
        EXPECT_TRUE(data.getGem(gems));
        EXPECT_EQ(c.gems, gems);
        EXPECT_TRUE(data.updateGem(555));
        gems = -1;
        EXPECT_TRUE(data.getGem(gems));
        EXPECT_EQ(555, gems);
        EXPECT_EQ(c.repair == SaveRepair::NotKept, data.isInMemory());
        data.close();

        // Nothing the player had is gone. (An empty file is a database to SQLite, which
        // writes its first page on opening it; it still holds nothing.)
        if (c.harm == Harm::ZeroLength && c.setAside) {
            EXPECT_EQ(SaveHealth::Empty, SaveFile::checkFile(aside().string()));
        } else if (c.setAside) {
            EXPECT_TRUE(unusable == readBytes(aside())) << "the set-aside save is not the old one";
        } else {
            EXPECT_FALSE(fs::exists(aside()));
        }
        if (c.lastGood) {
            EXPECT_TRUE(fs::exists(lastGood()));
        }
        if (c.repair == SaveRepair::NotKept) {
            EXPECT_EQ(before, snapshot(folder)) << "nothing on disk changes";
            continue;
        }
        EXPECT_EQ("ok", savetest::Raw(save().string()).queryBlob("PRAGMA integrity_check;"));
        EXPECT_EQ(SaveHealth::Whole, SaveFile::checkFile(lastGood().string()));

        // The next start finds a whole save and leaves the set-aside one as it is.
        Data again;
        EXPECT_EQ(static_cast<int>(SaveRepair::None), static_cast<int>(startGuarded(again).repair));
        gems = -1;
        EXPECT_TRUE(again.getGem(gems));
        EXPECT_EQ(555, gems);
        again.close();
        EXPECT_FALSE(fs::exists(aside(2)));
        if (c.setAside && c.harm != Harm::ZeroLength) {
            EXPECT_TRUE(unusable == readBytes(aside())) << "the set-aside save has changed";
        }
    }
}

TEST_F(SaveGuardTest, AnUnusableLastGoodSaveIsNotRestoredAndItsPlaceIsTakenByTheNewSave) {
    useFolder("broken-copy");
    eng::LogCapture log;
    playSomeTime(true);
    writeBytes(lastGood(), "not a database either");
    harm(Harm::Garbage);
    Data data;
    SaveStart start = startGuarded(data);
    EXPECT_EQ(static_cast<int>(SaveRepair::Recreated), static_cast<int>(start.repair));
    EXPECT_TRUE(log.containsSubstring("cannot be used either"));
    int gems = -1;
    EXPECT_TRUE(data.getGem(gems));
    EXPECT_EQ(kGemsNew, gems);
    data.close();
    EXPECT_EQ(SaveHealth::Whole, SaveFile::checkFile(lastGood().string()));
}

TEST_F(SaveGuardTest, SetAsideNamesAreNeverReused) {
    useFolder("twice");
    eng::LogCapture quiet;
    playSomeTime(false);
    harm(Harm::Garbage);
    writeBytes(aside(1), "an earlier one");
    writeBytes(folder / "VD2.dat.unusable-2-wal", "an earlier one's log");
    Data data;
    SaveStart start = startGuarded(data);
    EXPECT_EQ("VD2.dat.unusable-3", start.setAside);
    data.close();
    EXPECT_EQ("an earlier one", readBytes(aside(1)));
    EXPECT_EQ("an earlier one's log", readBytes(folder / "VD2.dat.unusable-2-wal"));
    EXPECT_EQ(std::string(5000, 'x'), readBytes(aside(3)));
}

// A write-ahead log that still holds commits belongs to its save: it moves with it, and
// is never replayed into the save that takes the name.
TEST_F(SaveGuardTest, TheSideFilesGoWithTheSetAsideSave) {
    useFolder("side-files");
    eng::LogCapture quiet;
    playSomeTime(true);
    harm(Harm::Garbage);
    writeBytes(folder / "VD2.dat-wal", "a log of the garbage");
    writeBytes(folder / "VD2.dat-shm", "its index");
    Data data;
    startGuarded(data);
    int gems = -1;
    EXPECT_TRUE(data.getGem(gems));
    EXPECT_EQ(kGemsAtLastGood, gems);
    data.close();
    EXPECT_EQ("a log of the garbage", readBytes(folder / "VD2.dat.unusable-1-wal"));
    EXPECT_TRUE(fs::exists(folder / "VD2.dat.unusable-1-shm"));   // only an index, which SQLite rebuilds
    EXPECT_FALSE(fs::exists(folder / "VD2.dat-wal")) << "the new save has a log of its own or none";
}

TEST_F(SaveGuardTest, TheLastGoodSaveIsOneWholeFileReplacedAtEachStart) {
    useFolder("copies");
    eng::LogCapture quiet;
    Data data;
    EXPECT_EQ(static_cast<int>(SaveRepair::None), static_cast<int>(startGuarded(data).repair));
    ASSERT_TRUE(data.updateGem(777));
    writeBytes(folder / "VD2.dat.lastgood.tmp", "left by a start that died");
    ASSERT_TRUE(SaveGuard::keepLastGood(data));
    EXPECT_FALSE(fs::exists(folder / "VD2.dat.lastgood.tmp"));
    EXPECT_FALSE(fs::exists(folder / "VD2.dat.lastgood-wal"));
    EXPECT_FALSE(fs::exists(folder / "VD2.dat.lastgood-journal"));
    data.close();

    Data copy;
    eng::FileSystem::instance().setWritableDir(dir);
    fs::copy_file(lastGood(), fs::path(dir) / "VD2.dat");
    ASSERT_TRUE(copy.init());
    int gems = -1;
    EXPECT_TRUE(copy.getGem(gems));
    EXPECT_EQ(777, gems);
}

} // namespace
