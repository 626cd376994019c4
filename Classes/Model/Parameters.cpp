/*
 * Keeps named numbers and texts in two separate maps and feeds the numbers to the battle's tuning
 * globals. loadAtStartUp picks one file, loadFromFile turns its XML into entries through addFloat
 * and addString, and applyConfig then copies the floats into the globals. The globals are plain
 * copies, so a later setValue reaches them only through another applyConfig. In the other
 * direction, saveToFile and writeToFile turn both maps back into XML.
 */
#include "Model/Parameters.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "Model/TuningGlobals.h"
#include "Utils/FileUtil.h"
#include "Utils/PackageData.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

Parameters* gParameters = nullptr;

namespace {

// In the order applyConfig assigns them.
const struct {
    // Null in the one row that has no parameter: applyConfig sets both turn rates from
    // kFighterMoveOmega there and does not read the name.
    float* global;
    // Must match the "id" in the file, which can differ from the variable: gAttTarSearchFreq is
    // filled from "attTargetSearchFreq".
    const char* name;
} kTunedGlobals[] = {
    {&gDistanceTolerance, "distanceTolerance"},
    {&gDecelerateDistance, "decelerateDistance"},
    {&gMinDecelerateSpeed, "minDecelerateSpeed"},
    {&gStandbyRadius, "standbyRadius"},
    {&gFighterSpeedVaryRate, "fighterSpeedVaryRate"},
    {&gRangeSpeedVaryRateTop, "rangeSpeedVaryRateTop"},
    {&gRangeSpeedVaryRateBottom, "rangeSpeedVaryRateBottom"},
    {&gAlliesOffsetKeep, "alliesOffsetKeep"},
    {nullptr, nullptr},   // the turn rates go here
    {&gRotationTolerance, "rotationTolerance"},
    {&gFighterPosXLeft, "fighterPosXLeft"},
    {&gAttTarSearchFreq, "attTargetSearchFreq"},
    {&gAttTarSearchRegulator, "attTargetSearchRegulator"},
    {&gFixTarSearchFreq, "fixTarSearchFreq"},
    {&gFixTarSearchRegulator, "fixTarSearchRegulator"},
    {&gAttackWeight, "attackWeight"},
    {&gAttackRangeWeight, "attackRangeWeight"},
    {&gAttackIntervalWeight, "attackIntervalWeight"},
    {&gMaxHpWeight, "maxHpWeight"},
    {&gHpRemainWeight, "hpRemainWeight"},
    {&gDefenceWeight, "defenceWeight"},
};

// Like atof: the leading number, 0 when there is none.
float readFloat(const char* text) { return std::strtof(text, nullptr); }

} // namespace

// Adds to what the maps already hold, and names already present keep their old values, so a fresh
// load needs clear() first, as loadAtStartUp does. The checks for failure all come before the
// first entry is added, so a failed load leaves the maps as they were.
bool Parameters::loadFromFile(const char* path, bool) {
    if (!path || !*path) {
        ENG_ASSERT(false, "Parameters load without a path");
        return false;
    }
    std::vector<char> data;
    PackageRead read = readPackageData(path, data);
    if (read == PackageRead::Unreadable) {
        eng::log("Parameters: cannot read %s", path);
        return false;
    }
    if (read == PackageRead::NotUnscrambled) {
        eng::log("Parameters: cannot unscramble %s", path);
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS) {
        eng::log("Parameters: %s does not parse: %s", path, doc.ErrorStr());
        return false;
    }
    // A lone declaration parses without error but holds no element.
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        eng::log("Parameters: %s does not parse: no root element", path);
        return false;
    }

    for (const tinyxml2::XMLElement* section = root->FirstChildElement(); section;
         section = section->NextSiblingElement()) {
        bool isFloat = std::strcmp(section->Name(), "float") == 0;
        if (!isFloat && std::strcmp(section->Name(), "string") != 0) continue;
        for (const tinyxml2::XMLElement* entry = section->FirstChildElement(); entry;
             entry = entry->NextSiblingElement()) {
            const char* id = entry->Attribute("id");
            const char* value = entry->Attribute("value");
            // Attribute gives null only for a missing attribute. An empty value passes and is
            // stored as 0 in a float section or as an empty text in a string section.
            if (!id || !value) {
                eng::log("Parameters: %s line %d: <%s> without \"id\" or \"value\" skipped", path,
                         entry->GetLineNum(), entry->Name());
                continue;
            }
            // "1.5x" is stored as 1.5 and "abc" as 0. Such an entry counts as present, so
            // applyConfig copies the 0 without logging it as missing.
            if (isFloat) addFloat(readFloat(value), id);
            else addString(value, id);
        }
    }
    return true;
}

void Parameters::addFloat(float value, const char* name) {
    if (!name) {
        ENG_ASSERT(false, "Parameter without a name");
        return;
    }
    // emplace reports true only when it inserted: after 1 and then 2 under one name, the map holds
    // 1 and only the first is logged.
    if (floats_.emplace(name, value).second) eng::log("Parameter <%s,%f>", name, static_cast<double>(value));
}

void Parameters::addString(const char* value, const char* name) {
    if (!name || !value) {
        ENG_ASSERT(false, "Parameter without a name or a value");
        return;
    }
    if (strings_.emplace(name, value).second) eng::log("Parameter <%s,%s>", name, value);
}

void Parameters::setValue(const char* name, float value) {
    if (!name) {
        ENG_ASSERT(false, "Parameter without a name");
        return;
    }
    floats_[name] = value;
}

void Parameters::setValue(const char* name, const std::string& value) {
    if (!name) {
        ENG_ASSERT(false, "Parameter without a name");
        return;
    }
    strings_[name] = value;
}

bool Parameters::hasFloat(const char* name) const { return name && floats_.count(name) > 0; }

bool Parameters::hasString(const char* name) const { return name && strings_.count(name) > 0; }

float Parameters::getFloat(const char* name) const {
    if (!name) return FLT_MAX;
    auto it = floats_.find(name);
    // A stored FLT_MAX looks the same as a missing name here; hasFloat tells them apart.
    return it == floats_.end() ? FLT_MAX : it->second;
}

const char* Parameters::getString(const char* name) const {
    if (!name) return nullptr;
    auto it = strings_.find(name);
    // Points into the map's own string. Adding other names does not move it, but replacing this
    // entry, clear() or a second loadAtStartUp ends its validity.
    return it == strings_.end() ? nullptr : it->second.c_str();
}

void Parameters::clear() {
    floats_.clear();
    strings_.clear();
}

std::string Parameters::paramDirectory() { return eng::FileSystem::instance().writableDir() + "parameters/"; }

bool Parameters::writeToFile(const char* path) const {
    if (!path || !*path) {
        ENG_ASSERT(false, "Parameters written without a path");
        return false;
    }
    tinyxml2::XMLDocument doc;
    // The document owns the nodes made here, so nothing is freed by hand; InsertEndChild is what
    // puts the root into the printed tree.
    tinyxml2::XMLElement* root = doc.NewElement("values");
    doc.InsertEndChild(root);
    tinyxml2::XMLElement* floats = root->InsertNewChildElement("float");
    for (const auto& entry : floats_) {
        tinyxml2::XMLElement* e = floats->InsertNewChildElement("F");
        e->SetAttribute("id", entry.first.c_str());
        e->SetAttribute("value", entry.second);
    }
    tinyxml2::XMLElement* strings = root->InsertNewChildElement("string");
    for (const auto& entry : strings_) {
        tinyxml2::XMLElement* e = strings->InsertNewChildElement("S");
        e->SetAttribute("id", entry.first.c_str());
        e->SetAttribute("value", entry.second.c_str());
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the closing NUL, which does not belong in the file.
    return eng::FileSystem::writeFileAtomically(path, printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

bool Parameters::saveToFile() const {
    std::string dir = paramDirectory();
    if (FileUtil::mkdirIfNotExists(dir, true, true) != 0) {
        eng::log("Save Parameters Failed!");
        return false;
    }
    std::string path = dir + paramFileName();
    if (!writeToFile(path.c_str())) {
        eng::log("Save Parameters Failed!");
        return false;
    }
    eng::log("Parameters Saved To: %s", path.c_str());
    return true;
}

void Parameters::applyConfig() const {
    for (const auto& tuned : kTunedGlobals) {
        if (!tuned.global) {
            gFighterMoveOmega = kFighterMoveOmega;
            gFighterMoveOmega_ = kFighterMoveOmega;
            continue;
        }
        // Only logs: the assignment below still runs, with FLT_MAX from getFloat. A number filed
        // in the string section counts as missing too, since just the float map is searched.
        if (!hasFloat(tuned.name)) eng::log("Parameters: no \"%s\"; its global gets the largest float", tuned.name);
        *tuned.global = getFloat(tuned.name);
    }
}

bool Parameters::loadAtStartUp() {
    // Emptying the old object is needed because addFloat and addString keep the first value of a
    // name; reusing it also leaves existing copies of the gParameters pointer valid.
    if (gParameters) gParameters->clear();
    else gParameters = new Parameters();

    bool loaded;
    std::string localPath = paramDirectory() + paramFileName();
    // One file is read, not both: a local file replaces the packaged one entirely rather than
    // overriding single values.
    if (FileUtil::isFilePath(localPath)) {
        eng::log("Load Params From Loacal Storage: %s", localPath.c_str());
        loaded = gParameters->loadFromFile(localPath.c_str());
    } else {
        eng::log("Load Params From APK/IPA");
        loaded = gParameters->loadFromFile(paramFileName());
    }
    gParameters->applyConfig();
    return loaded;
}
