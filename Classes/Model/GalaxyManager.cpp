/*
 * Builds the galaxy list from XML and answers lookups on it. load fetches the text and hands it to
 * parseFromXml, whose parser calls back into startElement, and readGalaxy turns one element's
 * attributes into an owned record. The finite-galaxy questions nextFiniteGalaxy and isLastStage
 * also depend on the totals of countGalaxy, so that call must follow a change to the list.
 * Pointers handed out by the lookups end when their galaxy is removed or the list is loaded again.
 */
#include "Model/GalaxyManager.h"

#include <cstdint>
#include <cstring>

#include "Map/MapAssert.h"
#include "Map/MapText.h"
#include "Utils/FindAttribute.h"
#include "Utils/PackageData.h"

GalaxyManager* gGalaxyManager = nullptr;

namespace {

const char* const kSource = "jni/../../Classes/Model/GalaxyManager";

// The eight fragments, two in each of four families.
bool isTatterId(int id) {
    static const int ids[] = {100, 101, 200, 201, 300, 301, 400, 401};
    for (int known : ids) {
        if (id == known) return true;
    }
    return false;
}

// Guards the narrowing casts below: 32767 passes, while 32768 and negative values are refused.
bool fitsInt16(int value) { return value >= 0 && value <= INT16_MAX; }

} // namespace

bool GalaxyManager::load(const char* path, int number) {
    // Emptied before the path is checked, so a failed load does not leave the former galaxies in
    // place.
    removeAllGalaxy();
    if (!path) {
        MAP_ASSERT(kSource, false, "Load galaxies without a path");
        return false;
    }
    std::vector<char> text;
    if (readPackageData(path, text) != PackageRead::Ok) return false;
    return parseFromXml(text.data(), static_cast<unsigned>(text.size()), number);
}

bool GalaxyManager::parseFromXml(const char* text, unsigned length, int number) {
    removeAllGalaxy();
    // The filter lasts for this parse only and is put back to kAllGalaxies afterwards. A parse
    // that fails midway keeps the galaxies read up to that point.
    wanted_ = number;
    state_ = 0;
    eng::SaxParser parser;
    parser.setDelegate(this);
    bool ok = text && parser.parse(text, length);
    state_ = 0;
    wanted_ = kAllGalaxies;
    return ok;
}

void GalaxyManager::startElement(const char* name, const char** attrs) {
    // The state makes position count: "g" is read only directly in state 1, so one inside another
    // galaxy is ignored.
    if (state_ == 0 && std::strcmp(name, "galaxies") == 0) state_ = 1;
    else if (state_ == 1 && std::strcmp(name, "g") == 0) readGalaxy(attrs);
}

void GalaxyManager::endElement(const char* name) {
    if (state_ == 2 && std::strcmp(name, "g") == 0) state_ = 1;
    else if (state_ == 1 && std::strcmp(name, "galaxies") == 0) state_ = 0;
}

void GalaxyManager::readGalaxy(const char** attrs) {
    int number = maptext::readInt(findAttribute("num", attrs));
    // Returns with the state still 1; the closing tag of a skipped galaxy then matches neither
    // branch of endElement.
    if (wanted_ != kAllGalaxies && number != wanted_) return;
    // Set ahead of the range checks, so a refused galaxy still closes normally and the following
    // ones are read.
    state_ = 2;

    const char* name = findAttribute("name", attrs);
    auto galaxy = std::make_unique<GalaxyData>(number, name ? name : "");

    std::vector<float> pos = maptext::splitFloats(findAttribute("pos", attrs), ",");
    // With fewer than two numbers the position keeps its default.
    if (pos.size() >= 2) galaxy->position = eng::Vec2(pos[0], pos[1]);

    if (galaxy->isEndless()) {
        galaxy->link = -1;
        galaxy->stages = 0;
        EndlessConfig endless;
        if (const char* drops = findAttribute("drops", attrs)) {
            eng::log("Endless Drops: %s", drops);
            std::vector<std::string> fields = maptext::splitFields(drops, ',');
            // Fields go in pairs of id and chance, and an id without a partner at the end is
            // dropped. "100,5,201,-" gives {100, 5} and {201, 1}, since a blank or "-" chance
            // counts as 1.
            for (size_t k = 0; k + 1 < fields.size(); k += 2) {
                int id = maptext::readInt(fields[k]);
                const std::string& p = fields[k + 1];
                int probability = p.empty() || p == "-" ? 1 : maptext::readInt(p);
                if (!isTatterId(id)) {
                    eng::log("Galaxy %d drops \"%s\", which is no fragment; refused", number, fields[k].c_str());
                    continue;
                }
                endless.drops.push_back({id, probability});
            }
        }
        int cost = maptext::readInt(findAttribute("cost", attrs));
        // Returning here destroys the unfinished galaxy, because it has not yet joined the list.
        // The same holds for the stage check below.
        if (!fitsInt16(cost)) {
            eng::log("Galaxy %d has entry cost %d, out of range; refused", number, cost);
            return;
        }
        endless.cost = static_cast<int16_t>(cost);
        galaxy->endless = std::move(endless);
    } else {
        int stages = maptext::readInt(findAttribute("levels", attrs));
        if (!fitsInt16(stages)) {
            eng::log("Galaxy %d has %d stages, out of range; refused", number, stages);
            return;
        }
        galaxy->stages = static_cast<int16_t>(stages);
        galaxy->link = maptext::readInt(findAttribute("link", attrs));
        if (const char* file = findAttribute("art_file", attrs)) galaxy->articleFile = file;
        if (const char* dir = findAttribute("art_icon_dir", attrs)) galaxy->articleIconDir = dir;
    }
    eng::log("Galaxy %s Loaded!", galaxy->name.c_str());
    galaxies_.push_back(std::move(galaxy));
}

// Finite galaxies without stages enter neither count. Stages of 10, 12 and 0 plus one endless
// galaxy give two finite, one endless and 22 stages.
void GalaxyManager::countGalaxy() {
    finiteCount_ = 0;
    endlessCount_ = 0;
    finiteStages_ = 0;
    for (const auto& galaxy : galaxies_) {
        if (galaxy->isEndless()) {
            ++endlessCount_;
        } else if (galaxy->stages > 0) {
            ++finiteCount_;
            finiteStages_ += galaxy->stages;
        }
    }
    // Finite galaxies are found by position: say so when a file breaks that.
    for (int i = 1; i <= finiteCount_ && i <= getGalaxyCount(); ++i) {
        if (galaxies_[static_cast<size_t>(i - 1)]->number != i)
            eng::log("Galaxy at position %d is numbered %d; finite galaxies must come first, numbered from 1", i,
                     galaxies_[static_cast<size_t>(i - 1)]->number);
    }
}

// On duplicate numbers the first in list order wins; the lookup by name works the same way.
GalaxyData* GalaxyManager::findGalaxyData(int number) const {
    for (const auto& galaxy : galaxies_) {
        if (galaxy->number == number) return galaxy.get();
    }
    return nullptr;
}

GalaxyData* GalaxyManager::findGalaxyData(const char* name) const {
    if (!name) return nullptr;
    for (const auto& galaxy : galaxies_) {
        if (galaxy->name == name) return galaxy.get();
    }
    return nullptr;
}

GalaxyData* GalaxyManager::getGalaxy(int position) const {
    if (position < 1 || position > getGalaxyCount()) {
        eng::log("Index out of range!");
        return nullptr;
    }
    return galaxies_[static_cast<size_t>(position - 1)].get();
}

// With three finite galaxies, 2 gives 3 and 3 gives -1. An unknown number such as 7 is logged and
// still gives 8.
int GalaxyManager::nextFiniteGalaxy(int number) const {
    if (number < 1 || number > finiteCount_) eng::log("Invalid Finite Galaxy Num!");
    return number == finiteCount_ ? -1 : number + 1;
}

bool GalaxyManager::isLastStage(int galaxy, int stage) const {
    if (nextFiniteGalaxy(galaxy) != -1) return false;
    // Uses the number as a position, which holds while finite galaxies stand first and are
    // numbered from 1.
    const GalaxyData* data = getGalaxy(galaxy);
    return data && stage == data->stages;
}

// Compares numbers rather than positions, so list order does not matter. With 10 and 12 stages in
// the first two galaxies, stage 4 of galaxy 3 gives 4 + 10 + 12 = 26.
int GalaxyManager::getFiniteStagesUpto(int galaxy, int stage) const {
    int total = stage;
    for (const auto& data : galaxies_) {
        if (!data->isEndless() && data->number < galaxy) total += data->stages;
    }
    return total;
}

void GalaxyManager::addGalaxy(GalaxyData* galaxy) { addGalaxy(std::unique_ptr<GalaxyData>(galaxy)); }

void GalaxyManager::addGalaxy(std::unique_ptr<GalaxyData> galaxy) {
    if (!galaxy) {
        MAP_ASSERT(kSource, false, "Add a null galaxy");
        return;
    }
    galaxies_.push_back(std::move(galaxy));
}

// Appends in list order and keeps what the vector already holds; the galaxies stay owned here.
void GalaxyManager::getSortedNormGalaxy(std::vector<GalaxyData*>& list) const {
    for (const auto& galaxy : galaxies_) {
        if (!galaxy->isEndless()) list.push_back(galaxy.get());
    }
}

void GalaxyManager::removeGalaxy(GalaxyData* galaxy) {
    for (auto it = galaxies_.begin(); it != galaxies_.end(); ++it) {
        if (it->get() == galaxy) {
            // Erasing destroys the galaxy, so the caller's pointer is dead afterwards. The loop
            // must end here, as the iterator is no longer valid.
            galaxies_.erase(it);
            return;
        }
    }
}

// Moves the matches into a new list, and replacing the old one destroys the rest. A single
// survivor then sits at position 1 whatever its number, and the counts stay as they were.
void GalaxyManager::removeAllGalaxyExcept(int number) {
    std::vector<std::unique_ptr<GalaxyData>> kept;
    for (auto& galaxy : galaxies_) {
        if (galaxy->number == number) kept.push_back(std::move(galaxy));
    }
    galaxies_ = std::move(kept);
}
