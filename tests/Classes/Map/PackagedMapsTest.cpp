// Loads every map and the galaxy file of the game's own Resources/ folder the way the game
// does (scrambled into a package with the test key) and checks that nothing in them is
// refused and that the content keeps the rules the battle relies on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Model/ScrambledPackage.h"
#include "Language/Language.h"
#include "Map/GameMap.h"
#include "Map/MapCondition.h"
#include "Model/DataLoader.h"
#include "Model/GalaxyManager.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

namespace fs = std::filesystem;

// Four steps up from this file: the first drops the file name, the next three drop Map, Classes
// and tests, which leaves the folder that holds Resources. Moving the test to another depth means
// changing the number of steps.
fs::path resources() { return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "Resources"; }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so a caller that needs the content must test for empty itself.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines the loaders write when they refuse or fail something.
bool isFailureLine(const std::string& line) {
    // Matched as case-sensitive substrings, which is why "Failed" and "failed" are both listed. A
    // loader message with new wording passes unnoticed until a part of it is added here.
    static const char* const marks[] = {
        "Assert failed", "FAILSE", "Failed", "failed", "refused", "Invalid", "Unknown", "No Stage Info!",
        "SaxParser:", "neither a finite", "are not read", "is not a unit file name", "out of range", "must come first",
    };
    for (const char* mark : marks) {
        if (line.find(mark) != std::string::npos) return true;
    }
    return line.find("no language text") != std::string::npos;
}

// The article numbers of each galaxy's collection sets in "Units/Collection", by galaxy
// name; empty when the file is not there.
std::map<std::string, std::set<int>> collectionArticles() {
    std::map<std::string, std::set<int>> articles;
    fs::path file = resources() / "Units/Collection";
    if (!fs::exists(file)) return articles;
    std::string text = readFile(file);
    // [\s\S] is used because a dot does not match line breaks, and the body spans lines. The lazy
    // *? stops at the nearest closing tag; a greedy one would swallow all galaxies up to the last.
    static const std::regex galaxy("<galaxy name=\"([^\"]+)\"[^>]*>([\\s\\S]*?)</galaxy>");
    static const std::regex vector("<vector>([0-9,]*)</vector>");
    // The default-constructed end iterator serves both loops, since it marks the end of any regex
    // sequence.
    for (std::sregex_iterator g(text.begin(), text.end(), galaxy), end; g != end; ++g) {
        // The body needs a named string: the inner iterator keeps pointing into it, so a temporary
        // would be gone while still being searched.
        std::string body = (*g)[2];
        for (std::sregex_iterator v(body.begin(), body.end(), vector); v != end; ++v) {
            std::stringstream numbers((*v)[1]);
            for (std::string n; std::getline(numbers, n, ',');) {
                // A list such as "101,,103" has an empty piece in the middle, on which stoi would
                // throw. Several vectors of one galaxy run together into one set.
                if (!n.empty()) articles[(*g)[1]].insert(std::stoi(n));
            }
        }
    }
    return articles;
}

// The whole name must match: "ef219" gives 219, while "giant1" or "ef219x" gives -1, which then
// fails the lower bounds that callers test.
int fighterNumber(const std::string& name) {
    std::smatch m;
    static const std::regex pattern("ef([0-9]+)");
    return std::regex_match(name, m, pattern) ? std::stoi(m[1]) : -1;
}

// Before each test every file of Resources/Maps is put into the package, and both language files
// are loaded on their own so that a missing key can be blamed on the right one. The global
// gLanguage gets the English texts only.
class PackagedMapsTest : public ::testing::Test {
protected:
    ScrambledPackage package{"packaged-maps"};
    Language english;
    Language chinese;

    void SetUp() override {
        eng::Director::instance().setDesignResolution({640, 960}, eng::ResolutionPolicy::ShowAll);
        // A fatal check, because the directory iterator below would throw on a missing folder
        // instead of reporting which path was looked for.
        ASSERT_TRUE(fs::is_directory(resources() / "Maps")) << resources();
        for (const auto& entry : fs::directory_iterator(resources() / "Maps"))
            package.writeScrambled("Maps/" + entry.path().filename().string(), readFile(entry.path()));

        // gLanguage outlives the single test, so it is emptied both here and in TearDown to keep
        // the texts of one test out of the next.
        gLanguage.purge();
        std::string enText = readFile(resources() / "Lang/lang.en");
        std::string zhText = readFile(resources() / "Lang/lang.zh");
        // readFile gives an empty string for a missing file, so this is where a lost language file
        // shows.
        ASSERT_FALSE(enText.empty());
        ASSERT_FALSE(zhText.empty());
        english.load(enText.data(), static_cast<unsigned>(enText.size()), kLangEn);
        chinese.load(zhText.data(), static_cast<unsigned>(zhText.size()), kLangZh);
        gLanguage.load(enText.data(), static_cast<unsigned>(enText.size()), kLangEn);
    }
    void TearDown() override { gLanguage.purge(); }

    void expectKey(const std::string& key) {
        EXPECT_NE(nullptr, english[key.c_str()]) << "lang.en lacks " << key;
        EXPECT_NE(nullptr, chinese[key.c_str()]) << "lang.zh lacks " << key;
    }

    void expectNoFailures(const eng::LogCapture& log, const std::string& what) {
        // Looks at all lines captured since the last clear. Callers therefore clear the log before
        // each load, or a failure would be reported again under the name of the next map.
        for (const std::string& line : log.lines())
            EXPECT_FALSE(isFailureLine(line)) << what << ": " << line;
    }

    // The rules every map of the game keeps, whatever its type.
    void checkCommon(const GameMap& map, const std::string& what) {
        // A failed ASSERT below leaves only this method; the calling test goes on with its own
        // checks of the same map.
        SCOPED_TRACE(what);
        static const std::regex background("map_image/map-([0-9]+)\\.ccbi");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(map.file, m, background)) << map.file;
        int n = std::stoi(m[1]);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 15);
        EXPECT_GT(map.size.height, 2598) << "the guardian grid must fit below the enemy end";
        EXPECT_GT(map.mineral, 0);
        EXPECT_GT(map.ore_rate, 0);
        ASSERT_NE(nullptr, map.getBaseConfig(GameMap::kBaseOwn));
        EXPECT_GT(map.getBaseConfig(GameMap::kBaseOwn)->maxHp, 0);
        ASSERT_NE(nullptr, map.getAward());
        EXPECT_GT(map.aiData.waveInterval, 0);
        EXPECT_GT(map.aiData.waveSizeLimit, 0);
        EXPECT_GT(map.aiData.attackerCap, 0);
        EXPECT_GE(map.aiData.strength, 0);
        EXPECT_LE(map.aiData.strength, 100);
        EXPECT_FALSE(map.getMineralGroup().empty());
        ASSERT_GT(map.getFighterCount(), 0);
        // Fighter slots count from 1, so the last valid index is the count itself.
        for (int i = 1; i <= map.getFighterCount(); ++i) {
            int number = fighterNumber(map.getFighterType(i));
            EXPECT_GE(number, 100) << map.getFighterType(i);
            EXPECT_LE(number, 219) << map.getFighterType(i);
            EXPECT_GE(map.getFighterLevel(i), 1);
            EXPECT_LE(map.getFighterLevel(i), 15);
            // Checks against Units and map_image run only where those folders exist; without them
            // the map's own values are still checked.
            if (fs::is_directory(resources() / "Units")) {
                EXPECT_TRUE(fs::exists(resources() / "Units" / map.getFighterType(i))) << map.getFighterType(i);
            }
        }
        if (map.hasBoss()) {
            EXPECT_TRUE(map.boss == "giant1" || map.boss == "giant2") << map.boss;
            if (fs::is_directory(resources() / "Units")) { EXPECT_TRUE(fs::exists(resources() / "Units" / map.boss)); }
        }
        if (fs::is_directory(resources() / "map_image")) { EXPECT_TRUE(fs::exists(resources() / map.file)) << map.file; }
    }
};

TEST_F(PackagedMapsTest, EveryMapAndTheGalaxyFileLoad) {
    eng::LogCapture log;
    ASSERT_TRUE(testDataLoader().loadGalaxyMap());
    expectNoFailures(log, "Maps/galaxy");
    GalaxyManager& galaxies = *gGalaxyManager;
    ASSERT_EQ(5, galaxies.getGalaxyCount());
    EXPECT_EQ(3, galaxies.getFiniteGalaxyCount());
    EXPECT_EQ(2, galaxies.getEndlessGalaxyCount());
    EXPECT_EQ(30, galaxies.getFiniteStageCount());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(i, galaxies.getGalaxy(i)->number);
        EXPECT_EQ(10, galaxies.getGalaxy(i)->stages);
    }
    // getGalaxy takes the position in the list, not the galaxy's number: positions 4 and 5 hold
    // the endless galaxies 100 and 101.
    EXPECT_EQ(100, galaxies.getGalaxy(4)->number);
    EXPECT_EQ(101, galaxies.getGalaxy(5)->number);
    EXPECT_TRUE(galaxies.isLastStage(3, 10));
    EXPECT_LT(galaxies.getGalaxy(4)->endless->cost, galaxies.getGalaxy(5)->endless->cost);

    // These two files belong to no galaxy stage. The loop adds the name of each map it loads, and
    // the final comparison with the folder then fails both for a missing file and for a stray one.
    std::set<std::string> expectedFiles = {"galaxy", "map0_0"};
    std::map<std::string, std::set<int>> articles = collectionArticles();
    std::set<std::string> names;
    std::set<char> operators;
    // Declared outside the galaxy loop so that the values carry over from one galaxy to the next:
    // stage 1 of galaxy 2 must be at least as hard as stage 10 of galaxy 1. Endless galaxies leave
    // them untouched.
    int lastEnemyHp = 0, lastStrength = 0, lastLevel = 0, lastKills = 0;

    for (const auto& galaxy : galaxies.getGalaxies()) {
        SCOPED_TRACE(galaxy->name);
        expectKey(galaxy->name);
        EXPECT_NE(eng::Vec2(), galaxy->position);
        if (galaxy->isEndless()) {
            // An endless galaxy has one map and no stage in its file name, such as map100; it is
            // loaded with stage 0.
            expectedFiles.insert("map" + std::to_string(galaxy->number));
            ASSERT_TRUE(galaxy->endless.has_value());
            EXPECT_GT(galaxy->endless->cost, 0);
            EXPECT_FALSE(galaxy->endless->drops.empty());

            log.clear();
            std::unique_ptr<GameMap> map(testDataLoader().loadMap(galaxy.get(), 0));
            ASSERT_NE(nullptr, map);
            expectNoFailures(log, "endless " + galaxy->name);
            checkCommon(*map, galaxy->name);
            EXPECT_EQ(GameMap::kTypeEndless, map->type);
            EXPECT_EQ(galaxy->number, map->galaxy);
            EXPECT_STREQ("ef219", map->getFighterType(map->getFighterCount()));
            // An endless map must have no enemy base, whereas each finite stage below must have
            // one.
            EXPECT_EQ(nullptr, map->getBaseConfig(GameMap::kBaseEnemy));
            ASSERT_NE(nullptr, map->getQuakeDrops());
            EXPECT_GT(map->drop_hp, 0);
            EXPECT_GT(map->getAward()->kills, 0);          // the endless bonus divides by it
            EXPECT_GT(map->getAward()->clearance_time, 0);
            ASSERT_NE(nullptr, map->getAward()->fragments);
            EXPECT_EQ(3, map->getAward()->fragments->pairCount);
            continue;
        }
        for (int stage = 1; stage <= galaxy->stages; ++stage) {
            std::string what = "map" + std::to_string(galaxy->number) + "_" + std::to_string(stage);
            SCOPED_TRACE(what);
            expectedFiles.insert(what);
            log.clear();
            std::unique_ptr<GameMap> map(testDataLoader().loadMap(galaxy.get(), stage));
            ASSERT_NE(nullptr, map);
            expectNoFailures(log, what);
            checkCommon(*map, what);
            EXPECT_EQ(GameMap::kTypeFinite, map->type);
            EXPECT_EQ(galaxy->number, map->galaxy);
            EXPECT_EQ(stage, map->stage);
            ASSERT_NE(nullptr, map->getBaseConfig(GameMap::kBaseEnemy));
            EXPECT_FALSE(map->getArticleDrops().empty());
            // With no collection sets read, the check is left out. Once there are some, a galaxy
            // name that the file lacks gives an empty set through operator[], so each of that
            // galaxy's articles fails.
            if (!articles.empty()) {
                for (const ArticleDropConfig& drop : map->getArticleDrops())
                    EXPECT_TRUE(articles[galaxy->name].count(drop.articleId))
                        << "article " << drop.articleId << " is in no collection set of " << galaxy->name;
            }

            // Guards stand on the grid and are of a fighter type the map loads.
            std::set<int> loaded;
            // Turns names into numbers, "ef160" into 160, so that they can be compared with the
            // guards' fighterTypeId.
            for (int i = 1; i <= map->getFighterCount(); ++i) loaded.insert(fighterNumber(map->getFighterType(i)));
            ASSERT_GE(map->getGuardGroups().size(), 2u) << "the last group is never chosen";
            for (const auto& group : map->getGuardGroups()) {
                EXPECT_FALSE(group.empty());
                for (const GuardianPoint& guard : group) {
                    EXPECT_TRUE(loaded.count(guard.fighterTypeId)) << guard.fighterTypeId;
                    EXPECT_GE(guard.fighterTypeId, 160);
                    EXPECT_LE(guard.fighterTypeId, 179);
                }
            }

            // Base, time, then kills or losses: the medal panel reads them by position.
            LevelBonusGroup* bonuses = map->getLevelBonuses();
            ASSERT_NE(nullptr, bonuses);
            // Fatal, since the checks below read positions 0, 1 and 2 directly.
            ASSERT_EQ(3, bonuses->getCount());
            EXPECT_EQ("Ruin", bonuses->getBonusAt(0)->condition.key);
            EXPECT_EQ("Time", bonuses->getBonusAt(1)->condition.key);
            const std::string& third = bonuses->getBonusAt(2)->condition.key;
            EXPECT_TRUE(third == "Kill" || third == "Loss") << third;
            for (int i = 0; i < 3; ++i) {
                const LevelBonus* b = bonuses->getBonusAt(i);
                EXPECT_EQ(LevelBonus::kAwardGem, b->name);
                EXPECT_GT(b->amount, 0);
                // Gathered over all finite stages; no single map has to use each operator, but
                // together they must.
                operators.insert(b->condition.op);
                EXPECT_NE("", MapCondition::getConditionDesc(&b->condition)) << b->condition.key;
            }
            // The time goal must be stricter than the clearance time: with a clearance time of
            // 300, a goal of 299 passes and 300 fails. An absent value makes value() throw, which
            // also fails the test.
            EXPECT_LT(std::stoi(bonuses->getBonusAt(1)->condition.value.value()), map->getAward()->clearance_time);

            // Later stages are harder.
            int level = 0;
            // A stage counts as hard as its strongest fighter: levels 2, 5 and 3 give 5. The
            // comparisons below allow equal values, so two neighbouring stages may share a level.
            for (int i = 1; i <= map->getFighterCount(); ++i) level = std::max(level, map->getFighterLevel(i));
            EXPECT_GE(map->getBaseConfig(GameMap::kBaseEnemy)->maxHp, lastEnemyHp);
            EXPECT_GE(map->aiData.strength, lastStrength);
            EXPECT_GE(level, lastLevel);
            EXPECT_GE(map->getAward()->kills, lastKills);
            lastEnemyHp = map->getBaseConfig(GameMap::kBaseEnemy)->maxHp;
            lastStrength = map->aiData.strength;
            lastLevel = level;
            lastKills = map->getAward()->kills;
        }
    }
    // Comparing whole sets fails for an operator no stage uses as well as for one that is not in
    // this list.
    EXPECT_EQ((std::set<char>{'b', 'e', 'E', 'l', 'L', 'g', 'G'}), operators) << "every operator is in use";

    log.clear();
    std::unique_ptr<GameMap> tutorial(testDataLoader().loadTutorialMap(0, 0));
    ASSERT_NE(nullptr, tutorial);
    expectNoFailures(log, "map0_0");
    checkCommon(*tutorial, "map0_0");
    EXPECT_EQ(GameMap::kTypeFinite, tutorial->type);
    EXPECT_NE(nullptr, galaxies.findGalaxyData(tutorial->galaxy)) << "the battle looks the map's galaxy up";

    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(resources() / "Maps")) files.insert(entry.path().filename().string());
    EXPECT_EQ(expectedFiles, files);
}

TEST_F(PackagedMapsTest, LanguageKeysTheMapsName) {
    // A fixed list, so these keys are required even if the galaxy file stops naming them. Each
    // missing key is reported in the same run.
    for (const char* key : {"cond_kill_desc", "cond_loss_desc", "cond_time_desc", "destroy_the_enemy_base",
                            "map_tutorial", "galaxy_1", "galaxy_2", "galaxy_3", "blackhole_1", "blackhole_2"})
        expectKey(key);
}

} // namespace
