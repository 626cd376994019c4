// The package tool's output read back by the game's readers, a second run redoing only
// what changed, and every fighter, giant and weapon of the real Resources/ folder loaded
// through it.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameObject/FighterLoader.h"
#include "GameObject/FighterType.h"
#include "GameObject/GiantLoader.h"
#include "GameObject/GiantType.h"
#include "Language/Language.h"
#include "Model/DataLoader.h"
#include "Model/FighterInfo.h"
#include "Utils/XorEn.h"
#include "Weapon/WeaponLoader.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"
#include "Classes/Model/TestDataLoader.h"

#ifndef VM_SCRAMBLE_PACKAGE
#error "the build passes the scrambling tool's path"
#endif

// POSIX expects a program to declare environ itself. It is passed on so that the tool runs with
// the same environment variables as the test process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the tool as a child process, waits for it and returns its exit code. A tool that cannot be
// started, cannot be waited for or is ended by a signal gives -1, so 0 always means a normal,
// successful exit, while a check for "not 0" also accepts a crash.
int runTool(const fs::path& source, const fs::path& package) {
    std::string tool = VM_SCRAMBLE_PACKAGE, src = source.string(), dst = package.string();
    // posix_spawn takes pointers to non-const characters, hence the local strings with data()
    // instead of literals. The list must end with a null pointer, which is how the child finds its
    // last argument.
    char* argv[] = {tool.data(), src.data(), dst.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, the same as a file of no bytes. Where the
// expected content may be empty, check that the file exists first.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates missing parent folders and replaces an existing file. The stream is a temporary, so it
// is flushed and closed at the end of the statement and the bytes are in place before a tool run
// that follows.
void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A plain folder, the package the tool makes of it, and the game's own key, all put
// back afterwards.
class PackageContentTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folders. Tests
    // within one process share the path, which is why SetUp clears it first.
    fs::path root = fs::temp_directory_path() / ("vm-package-content-" + std::to_string(::getpid()));
    fs::path plain = root / "plain";
    fs::path package = root / "package";

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(plain);
        // Search paths and key are process-wide, so both are saved before anything below changes
        // them. GoogleTest calls TearDown even when the assertion in SetUp fails, and by then the
        // saved values must be there to put back.
        savedPaths_ = eng::FileSystem::instance().searchPaths();
        savedKey_ = testDataLoader().getScrambleKey();
        ASSERT_TRUE(testDataLoader().init());
        // The package becomes the only search path, so a loader cannot find a file anywhere else
        // and pass by accident. The folder itself appears only when a test runs the tool.
        eng::FileSystem::instance().setSearchPaths({package.string()});
    }
    void TearDown() override {
        eng::FileSystem::instance().setSearchPaths(savedPaths_);
        testDataLoader().setScrambleKey(savedKey_.c_str());
        // gLanguage is a global too; without the purge, texts loaded by one test would still be
        // there in the next.
        gLanguage.purge();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be fully removed
        // does not fail a test that has passed.
        fs::remove_all(root, ec);
    }

private:
    std::vector<std::string> savedPaths_;
    std::string savedKey_;
};

TEST_F(PackageContentTest, ToolScramblesDataFilesWithTheGameKeyAndCopiesTheRest) {
    const std::string fighter = R"(<fighter><atts name="pf9" type="blood-a" num="29" can_attack="1"/>)"
                                R"(<levels><lv1><upgrade attack="17"/><weapon ref="bullet01"/></lv1></levels></fighter>)";
    const std::string weapons = R"(<weapons><w name="bullet01" type="attack" init_speed="300"/></weapons>)";
    // Paths under Units, Lang and Maps and the two XML files at the top are expected to be
    // scrambled. "Units/empty" covers the file of zero length, which must still turn up in the
    // package.
    const std::map<std::string, std::string> dataFiles = {
        {"Units/pf9", fighter},
        {"weapons.xml", weapons},
        {"param.xml", "<params/>"},
        {"Lang/lang.en", "ok=OK\n"},
        {"Maps/map1_1", "<map/>"},
        {"Units/player_fighter_list", "pf9,29,0,0\n"},
        {"Units/empty", ""},
    };
    // These must arrive byte for byte. The icon's length is given because its bytes hold zeros,
    // where a plain literal would be cut off: 4 bytes up to "PNG", 4 of line ends and control
    // characters and 2 zeros make 10. "img/layout.xml" shows that the ending .xml alone does not
    // make a data file.
    const std::map<std::string, std::string> assets = {
        {"img/icon.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"img/layout.xml", "<not-data/>"},
        {"Sounds/boom.mp3", "ID3"},
        {"effects/fire.plist", "<plist/>"},
        {"map_image/map-1.ccbi", "ccbi"},
    };
    for (const auto& f : dataFiles) writeBytes(plain / f.first, f.second);
    for (const auto& f : assets) writeBytes(plain / f.first, f.second);
    writeBytes(plain / "README.md", "notes on the sources");

    ASSERT_EQ(0, runTool(plain, package));
    for (const auto& f : dataFiles) {
        SCOPED_TRACE(f.first);
        ASSERT_TRUE(fs::exists(package / f.first));
        std::string bytes = readBytes(package / f.first);
        // Scrambling keeps the length, so a data file has the same size in the package as in the
        // source.
        ASSERT_EQ(f.second.size(), bytes.size());
        // An empty file has nothing to scramble and is equal to its source, so the check for a
        // difference would fail on it.
        if (!bytes.empty()) {
            EXPECT_NE(f.second, bytes);
        }
        // xorEn works in place on the buffer and has to succeed for zero bytes as well, since
        // "Units/empty" also comes through here.
        ASSERT_TRUE(xorEn(bytes.data(), static_cast<unsigned>(bytes.size())));
        EXPECT_EQ(f.second, bytes);
    }
    for (const auto& f : assets) EXPECT_EQ(f.second, readBytes(package / f.first)) << f.first;
    EXPECT_FALSE(fs::exists(package / "README.md")) << "the sources' notes are no part of the package";

    // The game's readers take the package as it is.
    FighterType type;
    FighterLoader loader;
    loader.setFighterType(&type);
    // The loader fills the FighterType it was given, which stays owned by the test. The name is
    // relative and resolves through the search path, so this reads the scrambled copy and not the
    // plain one.
    ASSERT_TRUE(loader.loadFromRawFileNamed("Units/pf9"));
    EXPECT_EQ("pf9", type.name);
    EXPECT_EQ(17, type.getLevel(1)->attack);
    WeaponLoader weaponLoader;
    WeaponLoader::TypeList list;
    ASSERT_TRUE(weaponLoader.loadFromRawFileNamed("weapons.xml", list));
    ASSERT_EQ(1u, list.size());
    // The file's init_speed attribute ends up in maxSpeed.
    EXPECT_FLOAT_EQ(300, list[0]->maxSpeed);
    ASSERT_TRUE(gLanguage.load("Lang/lang.en", kLangEn));
    ASSERT_TRUE(gLanguage["ok"]);
    EXPECT_STREQ("OK", gLanguage["ok"]->text());

    // A second run over the package rewrites it the same way.
    ASSERT_EQ(0, runTool(plain, package));
    // Had the second run scrambled the already scrambled file once more, a single xorEn would no
    // longer bring the plain text back.
    std::string again = readBytes(package / "Units/pf9");
    ASSERT_TRUE(xorEn(again.data(), static_cast<unsigned>(again.size())));
    EXPECT_EQ(fighter, again);

    // A source folder that does not exist has to show in the exit code, so that a build step
    // calling the tool stops there.
    EXPECT_NE(0, runTool(root / "no-such-folder", package));
}

// When a package file was last written or had its times set.
long long changeTime(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return -1;
    // st_ctim is the inode's change time. Unlike the modification time, a program cannot set it to
    // a chosen value, so a file that is rewritten and then given its old modification time still
    // shows as touched. Seconds and nanoseconds are joined into one number: 2 s and 5 ns give
    // 2000000005.
    return static_cast<long long>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

// Maps each regular file, by its path relative to the package with forward slashes, to its change
// time. Folders are left out, so the size of the map is the number of files.
std::map<std::string, long long> changeTimes(const fs::path& package) {
    std::map<std::string, long long> times;
    for (const auto& e : fs::recursive_directory_iterator(package))
        if (e.is_regular_file()) times[e.path().lexically_relative(package).generic_string()] = changeTime(e.path());
    return times;
}

TEST_F(PackageContentTest, ASecondRunRedoesOnlyWhatChanged) {
    writeBytes(plain / "Units/pf9", "<fighter/>");
    writeBytes(plain / "Lang/lang.en", "ok=OK\n");
    writeBytes(plain / "img/a.png", "aaaa");
    writeBytes(plain / "img/b.png", "bbbb");
    writeBytes(plain / "Sounds/old/c.mp3", "cccc");
    ASSERT_EQ(0, runTool(plain, package));
    const auto before = changeTimes(package);
    ASSERT_EQ(5u, before.size());

    ASSERT_EQ(0, runTool(plain, package));
    // Comparing the whole maps catches a rewritten file as well as one that was added or lost.
    EXPECT_EQ(before, changeTimes(package)) << "nothing changed, so nothing is written";

    // A changed asset and data file, a copy spoiled in the package, a removed source
    // folder and a file that never was in the source.
    writeBytes(plain / "img/a.png", "AAAA");   // same size: the new time tells
    writeBytes(plain / "Units/pf9", "<fighter name=\"pf9\"/>");
    {
        // Opening for both reading and writing keeps the old content instead of truncating it. The
        // copy holds "bbbb", so "bb" over its first two bytes leaves the size at 4 and only the
        // times move. The inner block closes the stream, so the write is finished before the time
        // is taken below.
        std::fstream spoiled(package / "img/b.png", std::ios::in | std::ios::out | std::ios::binary);
        spoiled.write("bb", 2);
    }
    // Taken after the write and before the tool runs. Comparing with the time in "before" would
    // prove nothing, since the write alone already changed it.
    const long long spoiledAt = changeTime(package / "img/b.png");
    fs::remove_all(plain / "Sounds");
    writeBytes(package / "img/stray.png", "stray");
    ASSERT_EQ(0, runTool(plain, package));

    const auto after = changeTimes(package);
    // Comparing the full set of names shows in one step that "img/stray.png" and
    // "Sounds/old/c.mp3" are gone and that the other four files are still there.
    EXPECT_EQ((std::set<std::string>{"Units/pf9", "Lang/lang.en", "img/a.png", "img/b.png"}),
              [&] {
                  std::set<std::string> names;
                  for (const auto& e : after) names.insert(e.first);
                  return names;
              }());
    EXPECT_FALSE(fs::exists(package / "Sounds")) << "emptied folders go too";
    EXPECT_EQ(before.at("Lang/lang.en"), after.at("Lang/lang.en"));
    EXPECT_NE(before.at("img/a.png"), after.at("img/a.png"));
    EXPECT_EQ("AAAA", readBytes(package / "img/a.png"));
    EXPECT_NE(before.at("Units/pf9"), after.at("Units/pf9"));
    std::string fighter = readBytes(package / "Units/pf9");
    ASSERT_TRUE(xorEn(fighter.data(), static_cast<unsigned>(fighter.size())));
    EXPECT_EQ("<fighter name=\"pf9\"/>", fighter);
    // Writing into the copy gave it a new time, so it was seen and redone.
    EXPECT_NE(spoiledAt, after.at("img/b.png"));
    EXPECT_EQ("bbbb", readBytes(package / "img/b.png"));
}

// A log line that says a load went wrong.
bool isFailure(const std::string& line) {
    // Matching is by substring and case-sensitive, hence both "failed" and "Failed". A loader
    // message that reports a problem in other words passes unnoticed until one of its words is
    // added here.
    static const char* const marks[] = {"Assert failed", "invalid", "Invalid", "refused", "out of range", "cannot",
                                        "not valid", "failed", "Failed", "not a level", "not a usable", "not a file",
                                        "otherwise", "no fighter class", "Dup"};
    for (const char* mark : marks)
        if (line.find(mark) != std::string::npos) return true;
    return false;
}

// Uses EXPECT, so all the bad lines of a load are reported and not just the first; "what" tells
// which file they belong to.
void expectCleanLog(const eng::LogCapture& log, const std::string& what) {
    for (const std::string& line : log.lines()) EXPECT_FALSE(isFailure(line)) << what << ": " << line;
}

// Reads the digits that follow a prefix of the given length: "ef160" with 2 gives 160. The name
// must be at least as long as the prefix, and a name without digits there gives 0.
int numberAfter(const std::string& name, size_t prefix) { return std::atoi(name.c_str() + prefix); }

// The order of the stages matters. Weapons are collected first because fighters and giants are
// checked against their names, and the fighters map then serves the checks of reforms, enemy
// numbers and the player's list.
TEST_F(PackageContentTest, EveryFighterGiantAndWeaponOfTheRealPackageLoads) {
    const fs::path resources = VM_SOURCE_RESOURCES;
    ASSERT_TRUE(fs::is_directory(resources / "Units"));
    ASSERT_EQ(0, runTool(resources, package));

    // Weapons.
    std::map<std::string, std::unique_ptr<WeaponType>> weapons;
    {
        eng::LogCapture log;
        WeaponLoader loader;
        WeaponLoader::TypeList list;
        ASSERT_TRUE(loader.loadFromRawFileNamed("weapons.xml", list));
        expectCleanLog(log, "weapons.xml");
        for (auto& w : list) {
            SCOPED_TRACE(w->name);
            EXPECT_NE(-1, w->orbit);
            EXPECT_NE(-1, w->speedMode);
            EXPECT_NE(-1, w->mode);
            // Moving the pointer leaves the weapon itself where it is, so w->name can still be
            // read while the key is copied from it. For a name already in the map, emplace reports
            // false in second. The list holds only empty pointers afterwards.
            EXPECT_TRUE(weapons.emplace(w->name, std::move(w)).second) << "weapon named twice";
        }
    }
    EXPECT_TRUE(weapons.count("mi04")) << "the rebel skill's weapon";

    // Fighters and giants, by file.
    std::map<std::string, std::unique_ptr<FighterType>> fighters;
    std::vector<std::string> giants;
    for (const auto& entry : fs::directory_iterator(resources / "Units")) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start, so this is a prefix test. "pf12" is a
        // player's fighter and "ef100" an enemy, while "player_fighter_list" is neither and is
        // read further down. Giants are only noted here and loaded last.
        const bool player = name.rfind("pf", 0) == 0, enemy = name.rfind("ef", 0) == 0;
        if (name.rfind("giant", 0) == 0) giants.push_back(name);
        if (!player && !enemy) continue;
        SCOPED_TRACE(name);
        eng::LogCapture log;
        auto type = std::make_unique<FighterType>();
        FighterLoader loader;
        loader.setFighterType(type.get());
        ASSERT_TRUE(loader.loadFromRawFileNamed(("Units/" + name).c_str()));
        expectCleanLog(log, name);

        // File name, name attribute and id have to agree: the file "ef160" must hold the name
        // "ef160" and the id 160. Later lookups by file name rely on this.
        EXPECT_EQ(name, type->name);
        EXPECT_EQ(numberAfter(name, 2), type->id);
        EXPECT_NE(kFighterClassNone, type->type);
        EXPECT_EQ(15, type->levelCount);
        ASSERT_EQ(15u, type->levels().size());
        for (int lv = 1; lv <= 15; ++lv) {
            const FighterLevel* level = type->getLevel(lv);
            ASSERT_TRUE(level) << "level " << lv;
            EXPECT_TRUE(weapons.count(level->weaponName)) << "level " << lv << " weapon " << level->weaponName;
            EXPECT_GT(level->maxHp, 0);
            EXPECT_GT(level->buildCost, 0);
            EXPECT_FALSE(level->bodyAnimation) << "every fighter has an icon";
            // A figure that belongs to an ability is required only of fighters that have the
            // ability.
            if (type->canAttack()) {
                EXPECT_GT(level->attack, 0);
            }
            if (type->canHeal()) {
                EXPECT_GT(level->healSpeed, 0);
            }
            if (type->canGather()) {
                EXPECT_GT(level->capacity, 0);
            }
            if (type->canMove()) {
                EXPECT_GT(level->speed, 0);
            }
            if (type->type == kFighterGuardian) {
                EXPECT_GT(level->armor[0], 0);
            }
            // Levels count from 1, so the first has none below it to compare with.
            if (lv == 1) continue;
            const FighterLevel* below = type->getLevel(lv - 1);
            // Hit points must rise with every level, and so must the upgrade cost of a player's
            // fighter. Build cost and attack may stay the same but must not drop.
            EXPECT_GT(level->maxHp, below->maxHp) << "level " << lv;
            EXPECT_GE(level->buildCost, below->buildCost) << "level " << lv;
            if (player) {
                EXPECT_GT(level->upgCost, below->upgCost) << "level " << lv;
            }
            if (type->canAttack()) {
                EXPECT_GE(level->attack, below->attack) << "level " << lv;
            }
        }
        // Comes after the last use of type, which is empty from here on.
        fighters.emplace(name, std::move(type));
    }

    // Class bands of the player's fighters; reforms stay in the class and go one step.
    const int bandStart[] = {1, 21, 41, 81, 61};
    for (const auto& f : fighters) {
        const FighterType& t = *f.second;
        SCOPED_TRACE(f.first);
        // Ids from 100 up lie outside the class bands, so they skip the band check and must not
        // have a reform at all.
        if (t.id >= 100) {
            EXPECT_FALSE(t.evolution);
            continue;
        }
        // bandStart is indexed by the value of the fighter's type, so its entries must follow the
        // order of that enum and a new class needs an entry. A type of value 1 starts at 21 and,
        // unless it is the guardian, covers ids 21 to 40; the guardian's band is one id shorter.
        EXPECT_GE(t.id, bandStart[t.type]);
        EXPECT_LT(t.id, bandStart[t.type] + (t.type == kFighterGuardian ? 19 : 20));
        if (!t.evolution) continue;
        auto target = fighters.find(t.evolution->target);
        // Has to be an ASSERT, because the lines below dereference target.
        ASSERT_NE(fighters.end(), target) << t.evolution->target;
        EXPECT_EQ(t.type, target->second->type);
        EXPECT_FALSE(target->second->evolution) << "a reformed fighter reforms no further";
        EXPECT_GT(t.evolution->gemCost, 0);
        EXPECT_GT(t.evolution->fragmentCount, 0);
        EXPECT_GE(t.evolution->fragmentId, 100);
        EXPECT_LE(t.evolution->fragmentId, 401);
    }

    // Every enemy number endless maps use, stronger with the number within each group.
    const int groups[][2] = {{100, 158}, {101, 159}, {160, 179}, {180, 199}, {200, 218}, {201, 219}};
    for (int n = 100; n <= 219; ++n) EXPECT_TRUE(fighters.count("ef" + std::to_string(n))) << n;
    for (const auto& g : groups) {
        // Groups that start at 100, 101, 200 and 201 go in steps of 2, so even and odd numbers
        // form separate rows: ef102 is compared with ef100, not with ef101. The groups from 160
        // and 180 go one by one.
        const int step = g[0] >= 160 && g[0] < 200 ? 1 : 2;
        for (int n = g[0] + step; n <= g[1]; n += step) {
            const FighterType* a = fighters["ef" + std::to_string(n - step)].get();
            const FighterType* b = fighters["ef" + std::to_string(n)].get();
            // The lookups by operator[] above add an empty entry for a missing name, so the
            // pointers are checked before use.
            ASSERT_TRUE(a && b);
            EXPECT_GE(b->getLevel(5)->maxHp, a->getLevel(5)->maxHp) << n;
        }
    }
    EXPECT_GT(fighters["ef200"]->getLevel(5)->maxHp, fighters["ef158"]->getLevel(5)->maxHp) << "elites are stronger";

    // The player's list names loadable fighters.
    {
        std::optional<std::vector<unsigned char>> bytes = eng::FileSystem::instance().readFile("Units/player_fighter_list");
        ASSERT_TRUE(bytes);
        std::string text(bytes->begin(), bytes->end());
        // readFile returns the bytes as they are stored, so the text has to be unscrambled here by
        // hand.
        ASSERT_TRUE(xorEn(text.data(), static_cast<unsigned>(text.size())));
        std::vector<std::string> names;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // The last line may lack its newline. In "a\nb" the second search finds nothing, end
            // becomes 3 and start 4, which is past the size and ends the loop.
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            if (line.empty()) continue;
            FighterInfo info;
            ASSERT_EQ(FighterInfo::Parse::Ok, FighterInfo::fromLine(line, info)) << line;
            // Stops before operator[] below could add an empty entry for an unknown name.
            ASSERT_TRUE(fighters.count(info.name)) << line;
            EXPECT_EQ(fighters[info.name]->id, info.fighterId) << line;
            names.push_back(info.name);
        }
        EXPECT_GE(names.size(), 5u);
        EXPECT_EQ("pf1", names[0]);
        // A set drops duplicates, so equal sizes mean that no fighter is listed twice.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    }

    // Giants.
    EXPECT_GE(giants.size(), 2u);
    for (const std::string& name : giants) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        GiantType giant;
        GiantLoader loader;
        loader.setGiantType(&giant);
        ASSERT_TRUE(loader.loadFromRawFileNamed(("Units/" + name).c_str()));
        expectCleanLog(log, name);
        EXPECT_GT(giant.hp, 0);
        EXPECT_GT(giant.pointCount(), 0u);
        EXPECT_FALSE(giant.guns.empty());
        // Each gun names its weapon by text, so a misspelt name would show only here, against the
        // weapons loaded above.
        for (const GiantGun& gun : giant.guns) EXPECT_TRUE(weapons.count(gun.weapon)) << gun.weapon;
        for (const GiantPart& part : giant.parts) EXPECT_LE(part.mirror, 4);
        for (const std::string& tex : giant.textures) EXPECT_FALSE(tex.empty());
    }
}

} // namespace
