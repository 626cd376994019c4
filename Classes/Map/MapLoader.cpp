/*
 * Fills a GameMap from the XML of a map file, while the parser reports elements one by one. state_
 * remembers which section is open, so startElement can choose the reader for an element and
 * endElement can step back out. Each reader takes its attributes through maptext and writes
 * straight to map_, which is set only for the duration of one parse. The root's attributes must
 * come first, because the fighter and base readers branch on the map type that readMap stores. The
 * result tells whether the XML parsed, not whether its records were usable.
 */
#include "Map/MapLoader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Language/Language.h"
#include "Map/GameMap.h"
#include "Map/MapAssert.h"
#include "Map/MapCondition.h"
#include "Map/MapText.h"
#include "Utils/FindAttribute.h"
#include "Utils/PackageData.h"
#include "engine/app/Director.h"

namespace {

const char* const kSource = "jni/../../Classes/Map/MapLoader";

bool is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

// An absent attribute gives 0, so a caller cannot tell it from a written 0.
int intAttribute(const char* name, const char** attrs) { return maptext::readInt(findAttribute(name, attrs)); }

// The map's name: the language text of its key, the key itself when the language has none.
std::string languageText(const char* key) {
    if (const LangString* text = gLanguage[key]) return text->value;
    eng::log("Map name key \"%s\" has no language text; the key is shown", key);
    return key;
}

// A drop percentage: empty or "-" is 1.
int dropPercent(const std::string& field) {
    if (field.empty() || field == "-") return 1;
    return maptext::readInt(field);
}

// The numbers of a crystal "seq": a number counts only when a ',' follows it.
std::vector<std::string> commaTerminatedTokens(const char* text) {
    std::vector<std::string> tokens;
    std::string current;
    for (const char* p = text; *p; ++p) {
        if (*p != ',') {
            current += *p;
            continue;
        }
        // Empty entries are dropped, so "1,,2," gives two tokens and the later ones move up a
        // place.
        if (!current.empty()) tokens.push_back(current);
        current.clear();
    }
    // Whatever follows the last comma is still in `current` and is left out: "1,20,30" gives two
    // tokens, "1,20,30," three.
    return tokens;
}

} // namespace

bool MapLoader::loadFromRawFile(GameMap* map, const char* path) {
    if (!map || !path) {
        MAP_ASSERT(kSource, false, "Load a map without a map or a path");
        return false;
    }
    std::vector<char> text;
    if (readPackageData(path, text) != PackageRead::Ok) return false;
    // An empty file gets through the read and is refused by parseFromXml for its zero length.
    return parseFromXml(map, text.data(), static_cast<unsigned>(text.size()));
}

bool MapLoader::parseFromXml(GameMap* map, const char* text, unsigned length) {
    if (!map || !text || length == 0) {
        MAP_ASSERT(kSource, false, "Parse a map without a map or a text");
        return false;
    }
    // The callbacks use map_ without checking it, so it must be set before the parser runs. They
    // also write directly into the map, so what was read before a parse failure stays there. Both
    // members are reset afterwards, as a broken file may end without its closing tags.
    map_ = map;
    state_ = kStateTop;
    eng::SaxParser parser;
    parser.setDelegate(this);
    bool ok = parser.parse(text, length);
    state_ = kStateTop;
    map_ = nullptr;
    return ok;
}

void MapLoader::startElement(const char* name, const char** attrs) {
    switch (state_) {
    case kStateTop:
        // The root does not change the state, so its child sections are still recognised at the
        // top level.
        if (is(name, "map")) readMap(attrs);
        else if (is(name, "fighters")) {
            state_ = kStateFighters;
            readFighters(attrs);
        } else if (is(name, "batteries")) state_ = kStateBatteries;
        else if (is(name, "crystal")) {
            state_ = kStateCrystal;
            readCrystal(attrs);
        } else if (is(name, "bases")) state_ = kStateBases;
        else if (is(name, "logic")) {
            state_ = kStateLogic;
            readLogic(attrs);
        } else if (is(name, "awards")) state_ = kStateAwards;
        else if (is(name, "drop_conf")) {
            state_ = kStateDropConf;
            readDropConf(attrs);
        }
        break;
    case kStateCrystal:
        if (is(name, "p")) readCrystalSeq(attrs);
        break;
    case kStateBases:
        if (is(name, "base")) readBase(attrs);
        break;
    case kStateAwards:
        if (is(name, "reward")) {
            state_ = kStateReward;
            readReward(attrs);
        } else if (is(name, "bonus")) {
            state_ = kStateBonus;
            readBonus(attrs);
        }
        break;
    // The remaining states read no child elements. For batteries the state is all that changes;
    // none of its content is read.
    default:
        break;
    }
}

void MapLoader::endElement(const char* name) {
    // Must hold every section that startElement enters from the top level. A name missing here
    // would leave the state stuck after that section, and the following ones would be ignored.
    static const char* const sections[] = {"fighters", "batteries", "bases", "logic", "crystal", "awards", "drop_conf"};
    for (const char* section : sections) {
        if (is(name, section)) {
            state_ = kStateTop;
            return;
        }
    }
    // These two return to awards, not to the top, so that a reward and a bonus can follow each
    // other in one awards element.
    if ((state_ == kStateBonus && is(name, "bonus")) || (state_ == kStateReward && is(name, "reward")))
        state_ = kStateAwards;
}

void MapLoader::textHandler(const char* text, int length) {
    if (state_ != kStateLogic || !text || length <= 0) return;
    map_->setLogicCode(text, static_cast<unsigned>(length));
    // The text comes with a length and need not be terminated, hence the bounded "%.*s".
    eng::log("code: %.*s", length, text);
}

void MapLoader::readMap(const char** attrs) {
    const char* stage = findAttribute("stage", attrs);
    if (const char* key = findAttribute("name", attrs)) {
        map_->name = languageText(key);
        // A language text "Alpha" with stage "3" becomes "Alpha-3". The suffix is added for any
        // map type, while the stage number below is stored for finite maps only.
        if (stage) map_->name += std::string("-") + stage;
    }

    std::vector<float> size = maptext::splitFloats(findAttribute("size", attrs), ";");
    // "640;1200" gives a height of 1200. A missing, zero, negative or infinite height leaves the
    // map's size as it was.
    if (size.size() >= 2 && std::isfinite(size[1]) && size[1] > 0) {
        // The map is as wide as the window; the file's width is not used.
        map_->size = eng::Size(eng::Director::instance().winSize().width, size[1]);
    } else {
        eng::log("Parse Map Size Failed");
    }

    const char* file = findAttribute("file", attrs);
    MAP_ASSERT(kSource, file, "Map without a background file");
    if (file) map_->file = file;

    map_->galaxy = intAttribute("galaxy", attrs);

    const char* type = findAttribute("type", attrs);
    if (type && is(type, "finite")) {
        map_->type = GameMap::kTypeFinite;
        if (stage) map_->stage = maptext::readInt(stage);
        else eng::log("No Stage Info!");
    } else if (type && is(type, "endless")) {
        map_->type = GameMap::kTypeEndless;
    } else {
        // An unknown type does not stop the load, but fighters are then skipped and so is the
        // enemy base.
        eng::log("Unknown Map Type!");
        map_->type = GameMap::kTypeUnknown;
    }

    map_->mineral = intAttribute("mineral", attrs);
    map_->init_collect = intAttribute("init_collect", attrs);
    map_->skill_rate = intAttribute("skill_rate", attrs);
    map_->ore_rate = intAttribute("ore_rate", attrs);

    // Cleared first, so a map with no boss attribute or a refused name ends up without one.
    map_->boss.clear();
    if (const char* boss = findAttribute("boss", attrs)) {
        eng::log("Map With Giant: %s", boss);
        if (maptext::isSafeFileName(boss)) map_->boss = boss;
        else eng::log("Giant name \"%s\" is not a unit file name; the map has no giant", boss);
    }

    // Depends on the type assigned above, so this block has to stay after it.
    if (map_->isEndless()) {
        QuakeDropConfig* drops = map_->resetQuakeDrops();
        struct Pair {
            const char* name;
            int* first;
            int* second;
        };
        const Pair pairs[] = {{"dia", &drops->diamondAmount, &drops->diamondChance},
                              {"gem", &drops->gemAmount, &drops->gemChance},
                              {"fra", &drops->fragmentValue, &drops->fragmentChance}};
        for (const Pair& pair : pairs) {
            // "3,40" sets the amount to 3 and the chance to 40. With a single number only the
            // amount changes, and an absent attribute leaves both as resetQuakeDrops returned
            // them.
            std::vector<int> values = maptext::splitInts(findAttribute(pair.name, attrs), ",");
            if (values.size() >= 1) *pair.first = values[0];
            if (values.size() >= 2) *pair.second = values[1];
        }
        map_->drop_hp = intAttribute("drop_hp", attrs);
    }
}

void MapLoader::readFighters(const char** attrs) {
    if (map_->isFinite()) readFiniteFighters(attrs);
    else if (map_->isEndless()) readEndlessFighters(attrs);
    else eng::log("Fighters of a map of unknown type are not read");
}

void MapLoader::readFiniteFighters(const char** attrs) {
    // Without "v" the fighter list is left alone, yet the guard list below is still replaced.
    if (const char* list = findAttribute("v", attrs)) {
        std::vector<MapFighter> fighters;
        for (const std::string& entry : maptext::splitFields(list, ';')) {
            if (entry.empty()) continue;
            if (entry.size() > kMaxFighterEntryLength) {
                eng::log("Map fighter entry of %u characters refused (at most %u)",
                         static_cast<unsigned>(entry.size()), kMaxFighterEntryLength);
                continue;
            }
            size_t comma = entry.find(',');
            MapFighter fighter;
            // With no comma, find returns npos and substr takes the whole entry: "f12,3" is type
            // "f12" at level 3, while "f12" and "f12," are level 1.
            fighter.type = entry.substr(0, comma);
            // npos has to be caught here: npos + 1 wraps to 0, and the whole entry would be read
            // as the level.
            std::string level = comma == std::string::npos ? std::string() : entry.substr(comma + 1);
            fighter.level = level.empty() ? 1 : maptext::readInt(level);
            if (!maptext::isSafeFileName(fighter.type)) {
                eng::log("Map fighter \"%s\" is not a unit file name; refused", entry.c_str());
                continue;
            }
            if (fighter.level < 1) {
                eng::log("Map fighter \"%s\" has level %d; refused", fighter.type.c_str(), fighter.level);
                continue;
            }
            fighters.push_back(std::move(fighter));
        }
        map_->setMapFighters(std::move(fighters));
    }

    std::vector<GameMap::GuardGroup> groups;
    // Looks for "g" and then "g1" to "g10". Absent groups leave no hole, so the position in the
    // list is not the number in the name: with only "g" and "g3" present, "g3" is at index 1.
    for (int i = 0; i <= 10; ++i) {
        char name[8];
        if (i == 0) std::snprintf(name, sizeof name, "g");
        else std::snprintf(name, sizeof name, "g%d", i);
        const char* text = findAttribute(name, attrs);
        if (!text) continue;
        std::vector<int> values = maptext::splitInts(text, ",");
        GameMap::GuardGroup group;
        // Takes the numbers in threes and ignores an incomplete rest: "1,3,2,5" holds the one
        // triple 1, 3, 2. Adding to k, instead of subtracting from the unsigned size, keeps the
        // test right for an empty list.
        for (size_t k = 0; k + 2 < values.size(); k += 3) {
            int id = values[k];
            int column = values[k + 1];
            int row = values[k + 2];
            eng::log("GuardianPoint: %d %d %d", id, column, row);
            // Cells are counted from 1, and the last column and row are included.
            if (id < 1 || column < 1 || column > GameMap::kGridColumns || row < 1 || row > GameMap::kGridRows) {
                eng::log("Guard %d at <%d,%d> of group %s is off the guardian grid or has no type; refused", id,
                         column, row, name);
                continue;
            }
            group.push_back({id, eng::Vec2(static_cast<float>(column), static_cast<float>(row))});
        }
        // A group whose guards were all refused is still added, empty, and so keeps its place in
        // the order.
        groups.push_back(std::move(group));
    }
    map_->setGuardList(std::move(groups));
}

void MapLoader::readEndlessFighters(const char** attrs) {
    const char* text = findAttribute("start_ef", attrs);
    int start = maptext::readInt(text);
    if (!text || start < 1) {
        // Fighters below 1 do not exist; a list built from them would only fail to load.
        MAP_ASSERT(kSource, false, "Endless map needs start_ef of at least 1");
        map_->removeAllMapFighters();
        return;
    }
    std::vector<MapFighter> fighters;
    // A start of 217 gives "ef217", "ef218" and "ef219"; a start above the last number gives an
    // empty list.
    for (int n = start; n <= kLastEndlessFighter; ++n) fighters.push_back({"ef" + std::to_string(n), kEndlessFighterLevel});
    map_->setMapFighters(std::move(fighters));
}

void MapLoader::readCrystal(const char** attrs) {
    findAttribute("amount", attrs);   // named by the files, used by nothing
    const char* data = findAttribute("data", attrs);
    if (!data) return;
    std::vector<float> values = maptext::splitFloats(data, ",");
    std::vector<SMineralGroup> cells;
    for (size_t k = 0; k + 1 < values.size(); k += 2) {
        float column = values[k];
        float row = values[k + 1];
        // Written as a test for being inside, so that a NaN, which fails every comparison, is
        // refused. Fractions within the range pass.
        bool onGrid = column >= 1 && column <= GameMap::kGridColumns && row >= 1 && row <= GameMap::kGridRows;
        if (!onGrid) {
            eng::log("Mineral cell <%g,%g> is off the guardian grid; refused", column, row);
            continue;
        }
        cells.push_back({column, row});
    }
    map_->setMineralGroup(std::move(cells));
}

void MapLoader::readCrystalSeq(const char** attrs) {
    const char* seq = findAttribute("seq", attrs);
    if (!seq) return;
    // Each element with a "seq" starts the crystal list afresh; one without it leaves the list
    // alone.
    map_->removeAllCrystals();
    std::vector<std::string> tokens = commaTerminatedTokens(seq);
    for (size_t k = 0; k + 2 < tokens.size(); k += 3) {
        auto crystal = std::make_unique<CrystalConf>();
        crystal->number = maptext::readInt(tokens[k]);
        float x = static_cast<float>(std::strtod(tokens[k + 1].c_str(), nullptr));
        float y = static_cast<float>(std::strtod(tokens[k + 2].c_str(), nullptr));
        // strtod accepts "inf" and "nan" as numbers, so they have to be caught here. Text without
        // a number gives 0 and passes.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            eng::log("Crystal %d has no usable position; refused", crystal->number);
            continue;
        }
        crystal->position = eng::Vec2(x, y);
        eng::log("crystal %d at <%f,%f>", crystal->number, x, y);
        map_->addCrystal(std::move(crystal));
    }
}

void MapLoader::readBase(const char** attrs) {
    const char* id = findAttribute("id", attrs);
    if (!id) {
        MAP_ASSERT(kSource, false, "Base without an id");
        return;
    }
    // -1 stands for a base that is not read: an unknown id, or "ai" on a map that is not finite.
    int index = -1;
    if (is(id, "my")) index = GameMap::kBaseOwn;
    else if (is(id, "ai") && map_->isFinite()) index = GameMap::kBaseEnemy;
    if (index < 0) return;

    BaseConfig* base = map_->getOrCreateBaseConfig(index);
    base->maxHp = intAttribute("max_hp", attrs);
    base->defence = intAttribute("defence", attrs);
    std::vector<float> area = maptext::splitFloats(findAttribute("explode_area", attrs), ",");
    // The area changes only when there are exactly four numbers; the hit points and defence above
    // are overwritten in any case, with 0 when absent.
    if (area.size() == 4) base->explodeArea = eng::Rect(area[0], area[1], area[2], area[3]);
}

void MapLoader::readLogic(const char** attrs) {
    std::vector<std::string> fields = maptext::splitFields(findAttribute("data", attrs), ',');
    SAIArgument& ai = map_->aiData;
    // Both limits matter: at() does not check its index, and the file may give fewer or more
    // fields than there are members. An empty field keeps the value already stored.
    for (size_t i = 0; i < fields.size() && i < static_cast<size_t>(SAIArgument::kCount); ++i) {
        if (!fields[i].empty()) ai.at(static_cast<int>(i)) = maptext::readInt(fields[i]);
    }
    eng::log("AI Data: %d %d %d %d %d %d %d", ai.firstWaveTime, ai.bossTime, ai.waveInterval, ai.reserved,
             ai.waveSizeLimit, ai.attackerCap, ai.strength);
}

void MapLoader::readDropConf(const char** attrs) {
    map_->removeAllDropConfig();
    std::vector<std::string> fields = maptext::splitFields(findAttribute("data", attrs), ',');
    // Declared outside the loop so that a leftover can be seen afterwards: four fields end with k
    // = 4 and nothing over, five end with k = 4 and one unpaired field.
    size_t k = 0;
    for (; k + 1 < fields.size(); k += 2) {
        int article = maptext::readInt(fields[k]);
        int percent = dropPercent(fields[k + 1]);
        // The upper bound is what the uint16_t cast below can hold, not 100 per cent.
        if (article < 1 || percent < 0 || percent > 0xffff) {
            eng::log("Article drop \"%s,%s\" has no article or a percentage out of range; refused",
                     fields[k].c_str(), fields[k + 1].c_str());
            continue;
        }
        map_->addArticleDrop({article, static_cast<uint16_t>(percent)});
        eng::log("Article Drop: %d at %d%%", article, percent);
    }
    if (k < fields.size()) eng::log("Invalid Article Drop Config");
    // Unlike the drops, which were cleared above, this number keeps its earlier value when the
    // attribute is absent.
    if (const char* dia = findAttribute("dia", attrs)) map_->dia = maptext::readInt(dia);
}

void MapLoader::readReward(const char** attrs) {
    MAP_ASSERT(kSource, !map_->getAward(), "Second reward element; it replaces the first");
    // The map takes ownership, and parseReward never returns null, so getAward can serve as the
    // mark of an earlier reward element.
    map_->setAward(MapCondition::parseReward(attrs));
}

void MapLoader::readBonus(const char** attrs) {
    MAP_ASSERT(kSource, !map_->getLevelBonuses(), "Second bonus element; it replaces the first");
    map_->setLevelBonuses(MapCondition::parseBonusGroup(attrs));
}
