/*
 * Feeds small map texts to MapLoader and checks the GameMap that comes out, together with the
 * lines written to the log. Some tests write a scrambled file and fetch it through the shared data
 * loader, which covers file naming, unscrambling and the choice between a map and null. The others
 * hand plain text straight to parseFromXml, so a map that is only partly filled can still be
 * inspected. Attribute lists are read as pairs or triples, and what does not fit is dropped with a
 * log line while the rest of the map is kept. The language table and the data loader's key outlive
 * a single test, so whatever changes them must put them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/ScrambledPackage.h"
#include "Language/Language.h"
#include "Map/GameMap.h"
#include "Map/MapLoader.h"
#include "Model/DataLoader.h"
#include "Model/GalaxyData.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

// Holds deliberate oddities beside the ordinary values: a width that is ignored, an empty fighter
// entry between two semicolons, an "ai" base nested in batteries, two "p" elements, a base with an
// id that is not stored, and number lists with one value left over. Changing any of these also
// changes what the full finite test proves.
const char kFiniteMap[] = R"(<map name="stage_1_1" stage="1" size="800;3000" file="map_image/map-1.ccbi" galaxy="1"
     type="finite" mineral="300" init_collect="2" skill_rate="10" ore_rate="5">
  <fighters v="ef100,1;ef101,2;;ef160" g="160,1,3,160,6,3" g3="161,2,4"/>
  <batteries><base id="ai" max_hp="1"/></batteries>
  <crystal data="1,5,6,5,4" amount="2"><p seq="9,1,1,"/><p seq="1,100,500,2,500,500,"/></crystal>
  <bases>
    <base id="my" max_hp="5000" defence="10" explode_area="0,0,200,150"/>
    <base id="ai" max_hp="6000" defence="12" explode_area="10,20,200,150"/>
    <base id="other" max_hp="1"/>
  </bases>
  <logic data="5000,120000,20000,0,6,12,500">opaque</logic>
  <awards>
    <reward kills="20" kill_base_award="10" kill_tune="1" losses="5" loss_base_award="11"
            loss_tune="2" clearance_time="180" time_base_award="12" time_tune="3"/>
    <bonus count="3" b1="+Gem:10v:$Ruin" b2="+Gem:20%:@Time&lt;=180" b3="+Gem:15v:@Kill>=20"/>
  </awards>
  <drop_conf data="1,10,2,-,3,25,7" dia="5"/>
</map>)";

// Carries a fighter list, a guard group and an "ai" base that an endless map must leave unread, so
// their absence can be checked. The fighters come from start_ef instead.
const char kEndlessMap[] = R"(<map name="hole_1" size="640;4000" file="map_image/map-9.ccbi" galaxy="100" type="endless"
     mineral="500" init_collect="3" dia="2,10" gem="50,30" fra="1,5" drop_hp="300" stage="4">
  <fighters start_ef="218" v="ef100,3" g="160,1,1"/>
  <bases>
    <base id="my" max_hp="7000" defence="3"/>
    <base id="ai" max_hp="6000" defence="12"/>
  </bases>
  <awards><reward kills="1" frag="60,1,300,2,600,3"/></awards>
</map>)";

// Gives each test the same window size and a language table with just two map names, so names and
// sizes can be compared with fixed values.
class MapLoaderTest : public ::testing::Test {
protected:
    ScrambledPackage package{"map-loader"};

    void SetUp() override {
        // The loaded map takes its width from this resolution, which is why the finite map ends up
        // 640 wide although its text says 800.
        eng::Director::instance().setDesignResolution({640, 960}, eng::ResolutionPolicy::ShowAll);
        gLanguage.purge();
        setText("stage_1_1", "Nebula");
        setText("hole_1", "Black Hole");
    }
    void TearDown() override { gLanguage.purge(); }

    // Both lengths are passed without the terminating zero, as strlen counts them.
    static void setText(const char* key, const char* value) {
        gLanguage.setString(key, static_cast<unsigned>(std::strlen(key)), value, static_cast<unsigned>(std::strlen(value)));
    }

    // Parses plain map text the way the loader reads a file.
    static std::unique_ptr<GameMap> parse(const std::string& text, bool* ok = nullptr) {
        // The map is returned even when parsing fails, so callers can check what was read up to
        // then. Pass ok to learn the parser's own answer.
        auto map = std::make_unique<GameMap>();
        MapLoader loader;
        bool parsed = loader.parseFromXml(map.get(), text.data(), static_cast<unsigned>(text.size()));
        if (ok) *ok = parsed;
        return map;
    }

    // A finite map around the given inner elements, with the map element's own attributes.
    static std::string finite(const std::string& inner, const std::string& mapAttrs = "") {
        // mapAttrs lands inside the opening tag, after the fixed attributes. Do not repeat one of
        // those, such as stage or type: XML forbids the same attribute twice in an element, so the
        // text would no longer be well-formed.
        return R"(<map name="stage_1_1" stage="2" size="640;3000" file="map_image/map-2.ccbi" galaxy="1" type="finite" )" +
               mapAttrs + ">" + inner + "</map>";
    }
};

// Goes through every section of kFiniteMap in one load, so a section that disturbs another one
// shows up here.
TEST_F(MapLoaderTest, FiniteMapThroughTheDataLoader) {
    package.writeScrambled("Maps/map1_1", kFiniteMap);
    // Galaxy 1 and stage 1 together select "Maps/map1_1", the name the file was written under.
    GalaxyData galaxy(1, "galaxy_1");
    eng::LogCapture log;
    // The caller owns the returned map, hence the unique_ptr around the raw pointer.
    std::unique_ptr<GameMap> map(testDataLoader().loadMap(&galaxy, 1));
    ASSERT_NE(nullptr, map);

    // The shown name is the language text for the key "stage_1_1", then a dash and the stage:
    // "Nebula" and 1 give "Nebula-1".
    EXPECT_EQ("Nebula-1", map->name);
    EXPECT_EQ("map_image/map-1.ccbi", map->file);
    EXPECT_EQ(GameMap::kTypeFinite, map->type);
    EXPECT_EQ(1, map->galaxy);
    EXPECT_EQ(1, map->stage);
    EXPECT_EQ(eng::Size(640, 3000), map->size);   // the window's width, whatever the file says
    EXPECT_EQ(300, map->mineral);
    EXPECT_EQ(2, map->init_collect);
    EXPECT_EQ(10, map->skill_rate);
    EXPECT_EQ(5, map->ore_rate);
    EXPECT_EQ(0, map->drop_hp);
    EXPECT_FALSE(map->hasBoss());
    EXPECT_EQ(nullptr, map->getQuakeDrops());

    // The list has four entries between its semicolons, but the empty one adds no fighter and
    // leaves no gap: ef160 becomes number 3. Fighters are counted from 1, unlike the zero-based
    // vectors below.
    ASSERT_EQ(3, map->getFighterCount());
    EXPECT_STREQ("ef100", map->getFighterType(1));
    EXPECT_EQ(1, map->getFighterLevel(1));
    EXPECT_STREQ("ef101", map->getFighterType(2));
    EXPECT_EQ(2, map->getFighterLevel(2));
    EXPECT_STREQ("ef160", map->getFighterType(3));
    // The entry "ef160" names no level, and 1 is used.
    EXPECT_EQ(1, map->getFighterLevel(3));

    // Guards are read as triples of type, column and row. "160,1,3,160,6,3" therefore makes two
    // guards in one group, at <1,3> and <6,3>.
    const auto& groups = map->getGuardGroups();
    ASSERT_EQ(2u, groups.size());   // "g" then "g3"
    ASSERT_EQ(2u, groups[0].size());
    EXPECT_EQ(160, groups[0][1].fighterTypeId);
    EXPECT_EQ(eng::Vec2(6, 3), groups[0][1].position);
    ASSERT_EQ(1u, groups[1].size());
    EXPECT_EQ(161, groups[1][0].fighterTypeId);
    EXPECT_EQ(eng::Vec2(2, 4), groups[1][0].position);
    EXPECT_TRUE(log.contains("GuardianPoint: 160 1 3"));

    // Cells are pairs of column and row. "1,5,6,5,4" gives <1,5> and <6,5>; the last 4 has no
    // partner and adds no cell.
    const auto& minerals = map->getMineralGroup();
    ASSERT_EQ(2u, minerals.size());
    EXPECT_EQ(1, minerals[0].column);
    EXPECT_EQ(5, minerals[0].row);
    EXPECT_EQ(6, minerals[1].column);

    const auto& crystals = map->getCrystals();   // the last "p" only
    // The first "p" holds crystal 9, which must be gone: a later "p" replaces the crystals of an
    // earlier one instead of adding to them.
    ASSERT_EQ(2u, crystals.size());
    EXPECT_EQ(1, crystals[0]->number);
    EXPECT_EQ(eng::Vec2(100, 500), crystals[0]->position);
    EXPECT_EQ(2, crystals[1]->number);
    EXPECT_EQ(1, crystals[1]->spare1);
    EXPECT_TRUE(log.contains("crystal 2 at <500.000000,500.000000>"));
    EXPECT_TRUE(log.contains("CrystalConf Size: 8"));

    BaseConfig* own = map->getBaseConfig(GameMap::kBaseOwn);
    BaseConfig* enemy = map->getBaseConfig(GameMap::kBaseEnemy);
    ASSERT_NE(nullptr, own);
    ASSERT_NE(nullptr, enemy);
    EXPECT_EQ(5000, own->maxHp);
    EXPECT_EQ(10, own->defence);
    EXPECT_EQ(eng::Rect(0, 0, 200, 150), own->explodeArea);
    EXPECT_EQ(6000, enemy->maxHp);   // the "ai" inside batteries was not read
    EXPECT_EQ(eng::Rect(10, 20, 200, 150), enemy->explodeArea);
    // The base with the id "other" is skipped, so no config exists beyond the own and the enemy
    // one.
    EXPECT_EQ(nullptr, map->getBaseConfig(2));

    // The values go by position in the data list. The fourth one, 0, is seen only in the log line,
    // so waveSizeLimit is the fifth number, 6.
    const SAIArgument& ai = map->aiData;
    EXPECT_EQ(5000, ai.firstWaveTime);
    EXPECT_EQ(120000, ai.bossTime);
    EXPECT_EQ(20000, ai.waveInterval);
    EXPECT_EQ(6, ai.waveSizeLimit);
    EXPECT_EQ(12, ai.attackerCap);
    EXPECT_EQ(500, ai.strength);
    EXPECT_TRUE(log.contains("AI Data: 5000 120000 20000 0 6 12 500"));
    // The code is kept as bare characters with no terminating zero, so its length has to come from
    // the vector.
    EXPECT_EQ(std::vector<char>({'o', 'p', 'a', 'q', 'u', 'e'}), map->getLogicCode());
    EXPECT_TRUE(log.contains("code: opaque"));

    MapAward* award = map->getAward();
    ASSERT_NE(nullptr, award);
    EXPECT_EQ(20, award->kills);
    EXPECT_EQ(10, award->kill_base_award);
    EXPECT_EQ(1, award->kill_tune);
    EXPECT_EQ(5, award->losses);
    EXPECT_EQ(11, award->loss_base_award);
    EXPECT_EQ(2, award->loss_tune);
    EXPECT_EQ(180, award->clearance_time);
    EXPECT_EQ(12, award->time_base_award);
    EXPECT_EQ(3, award->time_tune);
    // The reward has no frag attribute, and the pointer stays null. Check it before reading
    // fragments.
    EXPECT_EQ(nullptr, award->fragments);

    LevelBonusGroup* bonuses = map->getLevelBonuses();
    ASSERT_NE(nullptr, bonuses);
    // Each bonus text has three parts split by colons: the name, an amount with its unit, and a
    // condition. "$Ruin" is a condition with a key alone, while "@Time<=180" adds an operator and
    // a value. The "&lt;" in the map text reaches the bonus parser as "<".
    ASSERT_EQ(3, bonuses->getCount());
    EXPECT_EQ("Ruin", bonuses->getBonusAt(0)->condition.key);
    EXPECT_EQ(LevelBonus::kUnitPercent, bonuses->getBonusAt(1)->unit);
    EXPECT_EQ(20, bonuses->getBonusAt(1)->amount);
    EXPECT_STREQ("180", bonuses->getBonusAt(1)->condition.valueText());
    EXPECT_EQ(MCondition::kGreaterEqual, bonuses->getBonusAt(2)->condition.op);
    EXPECT_TRUE(log.contains("bonus: Gem 20% , cond: Time <= 180"));
    EXPECT_TRUE(log.contains("bonus: Gem 10  , cond: Ruin  "));

    // Drops are pairs of article and percentage. "1,10,2,-,3,25,7" gives 1 at 10, 2 at 1 and 3 at
    // 25; the final 7 has no percentage, which causes the "Invalid Article Drop Config" line
    // without harming the three complete pairs.
    const auto& drops = map->getArticleDrops();
    ASSERT_EQ(3u, drops.size());
    EXPECT_EQ(1, drops[0].articleId);
    EXPECT_EQ(10, drops[0].dropPercent);
    EXPECT_EQ(2, drops[1].articleId);
    EXPECT_EQ(1, drops[1].dropPercent);   // "-" is 1
    EXPECT_EQ(3, drops[2].articleId);
    EXPECT_EQ(25, drops[2].dropPercent);
    EXPECT_TRUE(log.contains("Article Drop: 2 at 1%"));
    EXPECT_TRUE(log.contains("Invalid Article Drop Config"));
    EXPECT_EQ(5, map->dia);

    // The grid comes with the battle, not with the load.
    EXPECT_EQ(nullptr, map->getGridMap());
    map->initGridMap();
    EXPECT_EQ(eng::Vec2(15, 560), map->getGridMap()->getOrigin());
}

// Shows which sections an endless map takes from its file and which it passes over, using a text
// that contains both sorts.
TEST_F(MapLoaderTest, EndlessMapThroughTheDataLoader) {
    package.writeScrambled("Maps/map100", kEndlessMap);
    GalaxyData galaxy(100, "blackhole_1");
    eng::LogCapture log;
    // An endless galaxy's file is named by the galaxy alone, "Maps/map100", so asking for stage 7
    // still finds it.
    std::unique_ptr<GameMap> map(testDataLoader().loadMap(&galaxy, 7));   // the stage is not used
    ASSERT_NE(nullptr, map);

    EXPECT_EQ("Black Hole-4", map->name);
    EXPECT_EQ(GameMap::kTypeEndless, map->type);
    // The file's stage 4 goes into the shown name and nowhere else; the stage field of an endless
    // map remains 0.
    EXPECT_EQ(0, map->stage);
    EXPECT_EQ(100, map->galaxy);
    EXPECT_EQ(eng::Size(640, 4000), map->size);
    // Starting from 218, the fighters are ef218 and ef219, both at level 5. The entry "ef100,3" in
    // the same element is not used.
    ASSERT_EQ(2, map->getFighterCount());
    EXPECT_STREQ("ef218", map->getFighterType(1));
    EXPECT_EQ(5, map->getFighterLevel(1));
    EXPECT_STREQ("ef219", map->getFighterType(2));
    EXPECT_EQ(5, map->getFighterLevel(2));
    EXPECT_TRUE(map->getGuardGroups().empty());

    ASSERT_NE(nullptr, map->getBaseConfig(GameMap::kBaseOwn));
    EXPECT_EQ(7000, map->getBaseConfig(GameMap::kBaseOwn)->maxHp);
    // The text does describe an "ai" base, but an endless map keeps only the own one.
    EXPECT_EQ(nullptr, map->getBaseConfig(GameMap::kBaseEnemy));

    QuakeDropConfig* quake = map->getQuakeDrops();
    ASSERT_NE(nullptr, quake);
    // Each of dia, gem and fra is an amount followed by a chance, so "2,10" means amount 2 with
    // chance 10.
    EXPECT_EQ(2, quake->diamondAmount);
    EXPECT_EQ(10, quake->diamondChance);
    EXPECT_EQ(50, quake->gemAmount);
    EXPECT_EQ(30, quake->gemChance);
    EXPECT_EQ(1, quake->fragmentValue);
    EXPECT_EQ(5, quake->fragmentChance);
    EXPECT_EQ(300, map->drop_hp);

    ASSERT_NE(nullptr, map->getAward());
    ASSERT_NE(nullptr, map->getAward()->fragments);
    const FragmentReward& frag = *map->getAward()->fragments;
    // "60,1,300,2,600,3" is read as pairs of seconds and fragments: 60 gives 1, 300 gives 2, 600
    // gives 3. Pairs are counted from 0, so secondsHeld(1) is 300 and fragmentCount(2) is 3.
    EXPECT_EQ(3, frag.pairCount);
    EXPECT_EQ(300, frag.secondsHeld(1));
    EXPECT_EQ(3, frag.fragmentCount(2));
    EXPECT_EQ(nullptr, map->getLevelBonuses());
}

// The range runs from start_ef up to and including 219, so the count is 220 minus the start: 200
// gives 20, 219 gives 1, and 220 gives none.
TEST_F(MapLoaderTest, EndlessFighterRange) {
    const struct {
        const char* startEf;
        int count;
        const char* first;
    } cases[] = {{"200", 20, "ef200"}, {"219", 1, "ef219"}, {"220", 0, nullptr}, {"100", 120, "ef100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startEf);
        std::unique_ptr<GameMap> map = parse(std::string(R"(<map type="endless" file="f" size="0;100">)") +
                                             "<fighters start_ef=\"" + c.startEf + "\"/></map>");
        EXPECT_EQ(c.count, map->getFighterCount());
        if (c.first) { EXPECT_STREQ(c.first, map->getFighterType(1)); }
        // Whatever the start, a list that is not empty must end at ef219. This catches a range
        // that is one too long or too short.
        if (c.count) { EXPECT_STREQ("ef219", map->getFighterType(c.count)); }
    }
    // A missing, zero or negative start must not produce a range at all. Each case gives no
    // fighters and leaves an assertion line naming readEndlessFighters.
    for (const char* fighters : {"<fighters/>", "<fighters start_ef=\"0\"/>", "<fighters start_ef=\"-4\"/>"}) {
        SCOPED_TRACE(fighters);
        eng::LogCapture log;
        std::unique_ptr<GameMap> map =
            parse(std::string(R"(<map type="endless" file="f" size="0;100">)") + fighters + "</map>");
        EXPECT_EQ(0, map->getFighterCount());
        EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Map/MapLoader function:readEndlessFighters"));
    }
}

// Tutorial files use the same two-number naming and the same format as finite maps, so the two
// zeros lead to "Maps/map0_0". Stage 2 comes from the text built by finite(), not from the
// arguments.
TEST_F(MapLoaderTest, TutorialMap) {
    package.writeScrambled("Maps/map0_0", finite("<fighters v=\"ef100,1\"/>"));
    std::unique_ptr<GameMap> map(testDataLoader().loadTutorialMap(0, 0));
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(GameMap::kTypeFinite, map->type);
    EXPECT_EQ(2, map->stage);
    EXPECT_EQ(1, map->getFighterCount());
}

// Covers the ways a load can end without a map: broken XML, a file that does not exist, an unknown
// map type, a null galaxy and a wrong key. Callers have to test the result for null in all of
// them.
TEST_F(MapLoaderTest, MapsThatCannotBePlayedGiveNone) {
    package.writeScrambled("Maps/map1_3", finite("<fighters v=\"ef100\">"));   // not well-formed
    package.writeScrambled("Maps/map1_5", "<map type=\"weird\" file=\"f\" size=\"0;100\"/>");
    GalaxyData finiteGalaxy(1, "galaxy_1");
    GalaxyData endlessGalaxy(105, "blackhole_9");
    eng::LogCapture log;

    EXPECT_EQ(nullptr, testDataLoader().loadMap(&finiteGalaxy, 3));
    EXPECT_TRUE(log.contains("Maps/map1_3 load FAILSE!"));
    EXPECT_EQ(nullptr, testDataLoader().loadMap(&finiteGalaxy, 4));   // no such file
    EXPECT_TRUE(log.contains("Maps/map1_4 load FAILSE!"));
    // An endless map that cannot be read gives no map either: an empty one cannot be played.
    EXPECT_EQ(nullptr, testDataLoader().loadMap(&endlessGalaxy, 0));
    EXPECT_TRUE(log.contains("Maps/map105 load FAILSE!"));
    // Here the text is sound XML, so reading succeeds and it is the type "weird" that makes the
    // loader drop the map. The log tells this apart from a failed read.
    EXPECT_EQ(nullptr, testDataLoader().loadMap(&finiteGalaxy, 5));
    EXPECT_TRUE(log.contains("Unknown Map Type!"));
    EXPECT_TRUE(log.contains("Maps/map1_5 is neither a finite nor an endless map; not used"));
    EXPECT_EQ(nullptr, testDataLoader().loadMap(nullptr, 1));
    EXPECT_EQ(nullptr, testDataLoader().loadTutorialMap(9, 9));

    // Scrambled with another key, the file is garbage to the game's key.
    package.writeScrambled("Maps/map1_6", kFiniteMap);
    // The data loader is shared, so the key is set back below before anything else is loaded.
    // Loading the same file again with the right key then proves that the key alone caused the
    // null.
    testDataLoader().setScrambleKey("Other-Key-12");
    EXPECT_EQ(nullptr, testDataLoader().loadMap(&finiteGalaxy, 6));
    testDataLoader().setScrambleKey(ScrambledPackage::kTestKey);
    std::unique_ptr<GameMap> map(testDataLoader().loadMap(&finiteGalaxy, 6));
    EXPECT_NE(nullptr, map);

    MapLoader loader;
    GameMap empty;
    // Cleared so that the assertion line looked for below can come only from the two direct calls.
    log.clear();
    // Empty text and a null map are both refused with false instead of being parsed. The 6 is the
    // length of "<map/>".
    EXPECT_FALSE(loader.parseFromXml(&empty, "", 0));
    EXPECT_FALSE(loader.parseFromXml(nullptr, "<map/>", 6));
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Map/MapLoader function:parseFromXml"));
}

// Each row spoils one attribute of the map element and lists what must survive. A bad size costs
// the height but not the type or stage, so reading goes on after the error.
TEST_F(MapLoaderTest, MapElementAttributes) {
    const struct {
        const char* name;
        std::string text;
        const char* logLine;   // a whole line, or a part of an assertion line
        int type;
        // The stage is read only once the type is known: the "odd type" row says stage 3 and still
        // expects 0.
        int stage;
        float height;
        // The dash and number are added only to a name that exists and when there is a stage. "No
        // stage" gives plain "Nebula", and a map without a name stays empty even with stage 3.
        const char* mapName;
    } cases[] = {
        {"no size", R"(<map name="stage_1_1" file="f" type="finite" stage="3"/>)", "Parse Map Size Failed", 1, 3, 0,
         "Nebula-3"},
        {"one size number", R"(<map file="f" size="800" type="finite" stage="3"/>)", "Parse Map Size Failed", 1, 3, 0,
         ""},
        {"empty second number", R"(<map file="f" size="800;" type="finite" stage="3"/>)", "Parse Map Size Failed", 1,
         3, 0, ""},
        {"no height", R"(<map file="f" size="800;0" type="finite" stage="3"/>)", "Parse Map Size Failed", 1, 3, 0, ""},
        {"no stage", R"(<map name="stage_1_1" file="f" size="1;2000" type="finite"/>)", "No Stage Info!", 1, 0, 2000,
         "Nebula"},
        {"odd type", R"(<map file="f" size="1;2000" type="weird" stage="3"/>)", "Unknown Map Type!", 0, 0, 2000, ""},
        {"no type", R"(<map file="f" size="1;2000"/>)", "Unknown Map Type!", 0, 0, 2000, ""},
        {"no file", R"(<map size="1;2000" type="finite" stage="1"/>)",
         "jni/../../Classes/Map/MapLoader function:readMap", 1, 1, 2000, ""},
        {"unknown name key", R"(<map name="no_such_key" stage="3" file="f" size="1;2000" type="finite"/>)",
         "Map name key \"no_such_key\" has no language text; the key is shown", 1, 3, 2000, "no_such_key-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        std::unique_ptr<GameMap> map = parse(c.text);
        // Most rows give a complete log line, but the "no file" row gives only the start of an
        // assertion line, so either kind of match is accepted.
        EXPECT_TRUE(log.contains(c.logLine) || log.containsSubstring(c.logLine)) << c.logLine;
        EXPECT_EQ(c.type, map->type);
        EXPECT_EQ(c.stage, map->stage);
        EXPECT_EQ(c.height, map->size.height);
        EXPECT_EQ(c.mapName, map->name);
    }
}

// The boss attribute is accepted only as a plain unit file name. One with a path in it is dropped,
// and the map then loads as one without a giant.
TEST_F(MapLoaderTest, GiantName) {
    eng::LogCapture log;
    std::unique_ptr<GameMap> map = parse(finite("", "boss=\"giant1\""));
    EXPECT_EQ("giant1", map->boss);
    EXPECT_TRUE(log.contains("Map With Giant: giant1"));
    map = parse(finite("", "boss=\"../giant1\""));
    EXPECT_FALSE(map->hasBoss());
    EXPECT_TRUE(log.contains("Giant name \"../giant1\" is not a unit file name; the map has no giant"));
}

// Sends good and bad entries mixed together, to show that a refused entry costs only itself and
// the following ones are still read.
TEST_F(MapLoaderTest, FighterListAndGuardsRefuseWhatDoesNotFit) {
    // Exactly one character over the limit of 99. Cutting three characters and adding ",3" makes
    // 97 + 2 = 99, the longest entry that is accepted.
    const std::string tooLong(100, 'x');
    eng::LogCapture log;
    std::unique_ptr<GameMap> map = parse(finite(
        "<fighters v=\"ef100,;ef101,0;../ef1,2;ef102,4,9;" + tooLong + ";" + tooLong.substr(3) +
        ",3\" g=\"160,0,1,160,7,1,160,1,21,0,1,1,160,6,20,161\" g10=\"\" g11=\"160,1,1\"/>"));
    ASSERT_EQ(3, map->getFighterCount());
    EXPECT_STREQ("ef100", map->getFighterType(1));
    EXPECT_EQ(1, map->getFighterLevel(1));   // empty level is 1
    EXPECT_STREQ("ef102", map->getFighterType(2));
    // The entry was "ef102,4,9"; the level is the number after the first comma, and the extra 9 is
    // ignored.
    EXPECT_EQ(4, map->getFighterLevel(2));
    EXPECT_EQ(tooLong.substr(3), map->getFighterType(3));   // 97 + 2 characters: fits
    EXPECT_TRUE(log.contains("Map fighter \"ef101\" has level 0; refused"));
    EXPECT_TRUE(log.contains("Map fighter \"../ef1,2\" is not a unit file name; refused"));
    EXPECT_TRUE(log.contains("Map fighter entry of 100 characters refused (at most 99)"));
    // The refused entry must be reported by its length and never copied into the log. The accepted
    // name of 97 characters cannot trip this check, as it is too short to contain the long one.
    for (const std::string& line : log.lines()) EXPECT_EQ(std::string::npos, line.find(tooLong)) << line;

    const auto& groups = map->getGuardGroups();
    ASSERT_EQ(2u, groups.size());   // "g" and an empty "g10"; "g11" is not a guard group
    // Of the five complete triples only <6,20> is kept. Columns 0 and 7, row 21 and guard type 0
    // are refused, and the final 161 has no position. The accepted cell is in the last column and
    // the last row, so it pins the upper limits.
    ASSERT_EQ(1u, groups[0].size());
    EXPECT_EQ(eng::Vec2(6, 20), groups[0][0].position);
    EXPECT_TRUE(groups[1].empty());
    EXPECT_TRUE(log.contains("Guard 160 at <7,1> of group g is off the guardian grid or has no type; refused"));
    EXPECT_TRUE(log.contains("Guard 0 at <1,1> of group g is off the guardian grid or has no type; refused"));

    // Guards always replace the old ones; a missing "v" keeps the old fighters.
    MapLoader loader;
    // Parsed into the map that is already filled, which is the only way to see what a second read
    // replaces and what it leaves alone.
    std::string again = finite("<fighters/>");
    loader.parseFromXml(map.get(), again.data(), static_cast<unsigned>(again.size()));
    EXPECT_EQ(3, map->getFighterCount());
    EXPECT_TRUE(map->getGuardGroups().empty());
}

// Gives each section short, long, empty and repeated lists at once, to fix how missing numbers are
// filled in and which of two equal elements wins.
TEST_F(MapLoaderTest, SectionsReadTheirNumbers) {
    eng::LogCapture log;
    std::unique_ptr<GameMap> map = parse(finite(
        "<crystal data=\"1,5,0,3,7,2,2.5,20,3\"><p seq=\"1,10,20,2,30,40\"/></crystal>"
        "<logic data=\"1,,3\"/><logic data=\"9,8,7,6,5,4,3,2,1\"/>"
        "<bases><base max_hp=\"3\"/><base id=\"my\" explode_area=\"1,2,3\"/><base id=\"my\" max_hp=\"9\"/></bases>"
        "<drop_conf data=\"7,10,9\"/><drop_conf data=\"7,,0,5,4,70000\"/>"));
    // Four complete pairs are offered: <1,5> and <2.5,20> are kept, <0,3> and <7,2> are refused.
    // Columns may be fractions, so 2.5 must not be rounded.
    const auto& minerals = map->getMineralGroup();
    ASSERT_EQ(2u, minerals.size());
    EXPECT_EQ(2.5f, minerals[1].column);
    EXPECT_TRUE(log.contains("Mineral cell <0,3> is off the guardian grid; refused"));
    EXPECT_TRUE(log.contains("Mineral cell <7,2> is off the guardian grid; refused"));

    ASSERT_EQ(1u, map->getCrystals().size());   // without the final ',' the last triple is lost
    EXPECT_EQ(eng::Vec2(10, 20), map->getCrystals()[0]->position);

    // The second element wins. Its first seven numbers are used, making strength 3, and the 2 and
    // 1 after them are ignored. In the first element "1,,3" the blank counts as 0 and so do the
    // missing numbers, as its log line shows.
    EXPECT_EQ(9, map->aiData.firstWaveTime);
    EXPECT_EQ(3, map->aiData.strength);
    EXPECT_TRUE(log.contains("AI Data: 1 0 3 0 0 0 0"));

    // Two elements with the id "my" end in one config with the later max_hp of 9. A rectangle
    // needs four numbers, so "1,2,3" sets no area.
    BaseConfig* own = map->getBaseConfig(GameMap::kBaseOwn);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(9, own->maxHp);
    EXPECT_EQ(eng::Rect(), own->explodeArea);
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Map/MapLoader function:readBase"));

    // "7,,0,5,4,70000" is three pairs. An empty percentage counts as 1, article 0 is refused, and
    // so is 70000 percent. The log still shows 7 at 10% from the element that was replaced.
    ASSERT_EQ(1u, map->getArticleDrops().size());   // the second element replaced the first
    EXPECT_EQ(7, map->getArticleDrops()[0].articleId);
    EXPECT_EQ(1, map->getArticleDrops()[0].dropPercent);
    EXPECT_TRUE(log.contains("Article Drop: 7 at 10%"));
    EXPECT_TRUE(log.contains("Invalid Article Drop Config"));
    EXPECT_TRUE(log.contains("Article drop \"0,5\" has no article or a percentage out of range; refused"));
    EXPECT_TRUE(log.contains("Article drop \"4,70000\" has no article or a percentage out of range; refused"));
    EXPECT_EQ(0, map->dia);
}

// The second text is shorter than the first on purpose: if characters of "first" were left behind,
// the stored code or its log line would be longer than "a<b".
TEST_F(MapLoaderTest, LogicLogsItsTextByLength) {
    eng::LogCapture log;
    std::unique_ptr<GameMap> map = parse(finite("<logic>first</logic><logic>a&lt;b</logic>"));
    EXPECT_EQ(std::vector<char>({'a', '<', 'b'}), map->getLogicCode());
    EXPECT_TRUE(log.contains("code: first"));
    EXPECT_TRUE(log.contains("code: a<b"));
}

// Repeats the reward and bonus elements with different errors in each, so it is visible which one
// the map ends up with and that both were reported.
TEST_F(MapLoaderTest, RewardAndBonusElements) {
    eng::LogCapture log;
    std::unique_ptr<GameMap> map = parse(finite(
        "<awards><reward kills=\"1\" frag=\"60,1,300\"/><reward kills=\"2\" losses=\"\" frag=\"1,2,3,4,5,6,7,8\"/>"
        "<bonus count=\"3\" b1=\"+Gem:10v:$Ruin\" b3=\"+Gem:5v:@Kill>1\"/>"
        "<bonus count=\"4\" b1=\"+Gem:10v:$Ruin\" b2=\"Gem:1v:$Ruin\" b3=\"+Gem:20%:@Time&lt;=90\" b4=\"+Gem:1v:@Loss&lt;=2\"/>"
        "</awards>"));
    EXPECT_TRUE(log.contains("Assert failed: Reward frag holds an odd count of numbers"));
    EXPECT_TRUE(log.contains("Assert failed: Second reward element; it replaces the first"));
    EXPECT_TRUE(log.contains("Assert failed: Bonus attribute missing"));
    EXPECT_TRUE(log.contains("Assert failed: Second bonus element; it replaces the first"));
    EXPECT_TRUE(log.contains("parse bonus failed!"));

    MapAward* award = map->getAward();
    ASSERT_NE(nullptr, award);
    EXPECT_EQ(2, award->kills);
    EXPECT_EQ(0, award->losses);
    ASSERT_NE(nullptr, award->fragments);
    // Eight numbers were given, but only 1 to 6 are stored, making three pairs; values[5] is the
    // last that fits.
    EXPECT_EQ(3, award->fragments->pairCount);   // at most six numbers
    EXPECT_EQ(6, award->fragments->values[5]);

    LevelBonusGroup* bonuses = map->getLevelBonuses();
    ASSERT_NE(nullptr, bonuses);
    // Four bonuses were announced, but b2 lacks its leading "+" and fails to parse. The others
    // move up, so Time is at index 1 and Loss at index 2.
    ASSERT_EQ(3, bonuses->getCount());
    EXPECT_EQ("Time", bonuses->getBonusAt(1)->condition.key);
    EXPECT_EQ("Loss", bonuses->getBonusAt(2)->condition.key);

    // The odd first reward, alone.
    map = parse(finite("<awards><reward frag=\"60,1,300\"/><bonus count=\"3\" b1=\"+Gem:10v:$Ruin\" b3=\"+Gem:5v:@Kill>1\"/></awards>"));
    // From "60,1,300" the pair 60 and 1 is kept and the lone 300 is dropped. In the bonus element
    // the missing b2 does not stop the reading, so b1 and b3 both count.
    EXPECT_EQ(1, map->getAward()->fragments->pairCount);
    EXPECT_EQ(2, map->getLevelBonuses()->getCount());

    // An unusable count still creates the group, only with nothing in it. A non-null
    // getLevelBonuses() therefore does not mean there is a bonus to hand out.
    for (const char* count : {"", "0", "-2", "100"}) {
        SCOPED_TRACE(count);
        map = parse(finite(std::string("<awards><bonus count=\"") + count + "\" b1=\"+Gem:10v:$Ruin\"/></awards>"));
        ASSERT_NE(nullptr, map->getLevelBonuses());
        EXPECT_EQ(0, map->getLevelBonuses()->getCount());
    }
    EXPECT_TRUE(log.contains("Bonus count 100 refused (at most 99)"));

    // Reward and bonus only count inside awards.
    map = parse(finite("<reward kills=\"3\"/><bonus count=\"1\" b1=\"+Gem:10v:$Ruin\"/>"));
    EXPECT_EQ(nullptr, map->getAward());
    EXPECT_EQ(nullptr, map->getLevelBonuses());
}

// The same attributes mean something only on an endless map. There a single one is enough to
// create the drop config, and a chance that is left out is 0.
TEST_F(MapLoaderTest, EndlessOnlyAttributesStayOffFiniteMaps) {
    std::unique_ptr<GameMap> map = parse(finite("", "dia=\"2,10\" drop_hp=\"300\""));
    EXPECT_EQ(nullptr, map->getQuakeDrops());
    EXPECT_EQ(0, map->drop_hp);
    map = parse(R"(<map type="endless" file="f" size="0;100" gem="7"/>)");
    ASSERT_NE(nullptr, map->getQuakeDrops());
    EXPECT_EQ(7, map->getQuakeDrops()->gemAmount);
    EXPECT_EQ(0, map->getQuakeDrops()->gemChance);
}

} // namespace
