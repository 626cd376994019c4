/*
 * Builds the scramble key from a byte table and starts the loads of the fighter list and the
 * language. The key has to exist before scrambled data is read, so init comes first. The fighter
 * load fills the list in gData and then walks that list for the fighter types, while the language
 * load turns a setting into a code that picks the file.
 */
#include "Model/DataLoader.h"

#include <cstdio>
#include <cstring>

#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "engine/base/Log.h"

namespace {

// The key is not stored as text in the binary: character i is kKeyTable[i] - i - kKeyOffset.
const unsigned char kKeyOffset = 0x1d;
const unsigned char kKeyTable[DataLoader::kScrambleKeyLength] = {
    0x8e, 0x55, 0x42, 0x6c, 0x8e, 0x54, 0x99, 0x76, 0x5e, 0x9e, 0x48, 0x73,
};

} // namespace

DataLoader* gDataLoader = nullptr;

DataLoader::DataLoader() { std::memset(scrambleKey, 0, sizeof scrambleKey); }

bool DataLoader::init() {
    for (unsigned i = 0; i < kScrambleKeyLength; ++i)
        scrambleKey[i] = static_cast<char>(kKeyTable[i] - i - kKeyOffset);
    scrambleKey[kScrambleKeyLength] = '\0';

    // A zero among the computed characters would end the text early, and strlen shows that as a
    // shorter length.
    size_t length = std::strlen(scrambleKey);
    if (length != kScrambleKeyLength) {
        eng::log("DataLoader: scramble key has %u characters instead of %u; data files cannot be read",
                 static_cast<unsigned>(length), kScrambleKeyLength);
        std::memset(scrambleKey, 0, sizeof scrambleKey);
        return false;
    }
    return true;
}

void DataLoader::setScrambleKey(const char* key) {
    // Clearing all 13 bytes first supplies the terminator, since strncpy writes none when the key
    // has 12 or more characters. A null key leaves the text empty.
    std::memset(scrambleKey, 0, sizeof scrambleKey);
    if (key) std::strncpy(scrambleKey, key, kScrambleKeyLength);
}

bool DataLoader::loadFighterList(bool) {
    if (!gData.loadFighterList()) {
        eng::log("Player fighter list load FAILSE!");
        return false;
    }
    return loadFighterTypesOfList();
}

bool DataLoader::loadBuiltinLanguage(int lan, bool) {
    VDLangCode code = Language::codeFromSetting(lan);
    char path[120];
    std::snprintf(path, sizeof path, "Lang/lang.%s", Language::getLanCodeName(code));
    if (!gLanguage.load(path, code)) {
        eng::log("%s load FAILSE!", path);
        return false;
    }
    return true;
}

bool DataLoader::loadArticles(int, bool) { return true; }

bool DataLoader::loadFragments(bool) { return true; }

void DataLoader::getMiWenDemo() {}

bool DataLoader::loadLanguageOfSetting() { return loadBuiltinLanguage(gCommonSave.getInt(kSettingLan)); }
