#include "Model/SaveGuard.h"

#include <string>
#include <vector>

#include "Model/Data.h"
#include "Model/SaveFile.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace {

using eng::FileSystem;

// The files SQLite keeps beside a database, which belong to it wherever it goes: a
// log or journal left behind would be replayed into whatever file next takes the name.
const char* const kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// The save or any of its side files.
bool anythingAt(const std::string& path) {
    if (FileSystem::pathExists(path)) return true;
    for (const char* side : kSideSuffixes)
        if (FileSystem::pathExists(path + side)) return true;
    return false;
}

std::string fileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Moves the save and its side files to the first free "<save>.unusable-<n>"; the new
// path, or "" when it could not be moved (then nothing was). The side files go first:
// should the process die half-way, the save stays where it was and can still be read.
std::string setAside(const std::string& path) {
    std::string aside;
    for (int n = 1; aside.empty(); ++n) {
        std::string candidate = path + SaveGuard::kSetAsideSuffix + std::to_string(n);
        if (!anythingAt(candidate)) aside = candidate;
    }
    std::vector<const char*> moved;
    for (const char* side : kSideSuffixes) {
        if (!FileSystem::pathExists(path + side)) continue;
        if (!FileSystem::renameFile(path + side, aside + side, false)) {
            for (const char* back : moved) FileSystem::renameFile(aside + back, path + back, false);
            return "";
        }
        moved.push_back(side);
    }
    if (FileSystem::pathExists(path) && !FileSystem::renameFile(path, aside, false)) {
        for (const char* back : moved) FileSystem::renameFile(aside + back, path + back, false);
        return "";
    }
    return aside;
}

// Only for a file this start made a moment ago, which holds nothing.
void removeNewSave(const std::string& path) {
    for (const char* side : kSideSuffixes) FileSystem::removeFile(path + side);
    FileSystem::removeFile(path);
}

// The game goes on with a save in memory, copied from the first of `sources` that reads
// whole (or made new when none does); nothing on disk is touched.
SaveStart playInMemory(Data& data, const std::vector<std::string>& sources, SaveStart start) {
    data.close();
    std::string from;
    for (const std::string& source : sources) {
        if (source.empty() || !FileSystem::pathExists(source)) continue;
        if (SaveFile::checkFile(source) == SaveHealth::Whole) {
            from = source;
            break;
        }
    }
    eng::log("Save database: no save can be kept; playing on one in memory, %s%s",
             from.empty() ? "new" : "copied from ", from.c_str());
    data.initInMemory(from);
    start.repair = SaveRepair::NotKept;
    return start;
}

} // namespace

std::string SaveGuard::lastGoodPath() { return Data::getArchivePath() + kLastGoodSuffix; }

SaveStart SaveGuard::makeUsable(Data& data) {
    const std::string path = Data::getArchivePath();
    const std::string good = lastGoodPath();
    std::string why = "it does not open";
    SaveHealth health = data.isOpen() ? data.checkHealth(&why) : SaveHealth::Broken;
    const bool haveGood = FileSystem::pathExists(good);
    if (health == SaveHealth::Whole || (health == SaveHealth::Empty && !haveGood)) return SaveStart();

    // A save that was missing (init made it just now) is not set aside: it holds nothing.
    const bool missing = health == SaveHealth::Empty && data.isNew();
    if (missing) eng::log("Save database %s is missing; its last good save is there", path.c_str());
    else eng::log("Save database %s cannot be used: %s", path.c_str(), why.c_str());
    data.keepLogOnClose(true);
    data.close();

    SaveStart start;
    std::string aside;
    if (missing) {
        removeNewSave(path);
    } else if (anythingAt(path)) {
        aside = setAside(path);
        // Where the save cannot even be moved, nothing beside it can be written either.
        if (aside.empty()) return playInMemory(data, {path, good}, start);
        start.setAside = fileName(aside);
        eng::log("Save database set aside as %s", aside.c_str());
    }

    std::string source;
    if (health == SaveHealth::ReadOnly) {
        source = aside;
    } else if (haveGood) {
        std::string goodWhy;
        if (SaveFile::checkFile(good, &goodWhy) == SaveHealth::Whole) source = good;
        else eng::log("Save database: the last good save %s cannot be used either: %s", good.c_str(), goodWhy.c_str());
    }
    if (!source.empty() && !SaveFile::copy(source, path)) return playInMemory(data, {source}, start);
    SaveHealth now = data.init() ? data.checkHealth(&why) : SaveHealth::Broken;
    if (now != SaveHealth::Whole && now != SaveHealth::Empty) {
        eng::log("Save database %s cannot be used after all: %s", path.c_str(), why.c_str());
        return playInMemory(data, {source, aside}, start);
    }

    start.repair = source.empty() ? SaveRepair::Recreated : source == aside ? SaveRepair::Copied : SaveRepair::Restored;
    eng::log("Save database %s", source.empty() ? "made new" : ("copied from " + source).c_str());
    return start;
}

bool SaveGuard::keepLastGood(Data& data) {
    if (!data.isOpen() || data.isInMemory()) return false;
    const std::string good = lastGoodPath();
    const std::string tmp = good + ".tmp";
    // A copy of an earlier start that died half-way is of no use.
    for (const char* side : kSideSuffixes) FileSystem::removeFile(tmp + side);
    FileSystem::removeFile(tmp);
    std::string why;
    bool kept = SaveFile::copy(Data::getArchivePath(), tmp);
    if (kept && SaveFile::checkFile(tmp, &why) != SaveHealth::Whole) {
        eng::log("Save database: its copy %s does not read whole: %s", tmp.c_str(), why.c_str());
        kept = false;
    }
    kept = kept && FileSystem::renameFile(tmp, good, true);
    if (!kept) {
        FileSystem::removeFile(tmp);
        eng::log("Save database: no last good save kept this time; %s stays as it was", good.c_str());
    }
    return kept;
}
