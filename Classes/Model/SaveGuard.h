#pragma once
// Keeps the save usable from one start to the next, so that a save that cannot be used
// never quietly costs the player's progress.
//
// Each start that opens a whole save copies it beside itself as the last good save
// ("VD2.dat.lastgood"). A save that does not open, is no database, fails its integrity
// check or cannot be written is set aside under a name of its own ("VD2.dat.unusable-1",
// "-2", ..., its "-wal", "-shm" and "-journal" files beside it under the same name), never
// deleted and never overwritten. Its place is taken by a copy of the set-aside save when
// that still reads whole (it only could not be written), else by the last good save, else
// by a new save made as on a first start. A save that holds no table holds no progress:
// it is a first start, unless a last good save shows there was progress to lose. Where
// nothing can be written at all, the game plays on a copy in memory. Main thread only.

#include <string>

class Data;

enum class SaveRepair {
    None,        // the save opened as it was, or a first start makes it
    Restored,    // it was unusable or missing; the last good save took its place
    Copied,      // it reads whole but could not be written; a copy of it took its place
    Recreated,   // it was unusable and no good copy is left; a new save is made
    NotKept,     // no save can be written: the game plays on a copy in memory
};

struct SaveStart {
    SaveRepair repair = SaveRepair::None;
    std::string setAside;   // the file name the unusable save was given; "" when none was set aside
};

class SaveGuard {
public:
    static constexpr const char* kLastGoodSuffix = ".lastgood";
    static constexpr const char* kSetAsideSuffix = ".unusable-";

    // Data::getArchivePath() + ".lastgood".
    static std::string lastGoodPath();

    // After data.init(), whatever it gave: leaves `data` open on a save that can be used
    // (on disk, or in memory when none can be written) and says what had to be done.
    // A new save made here still has to be created (Data::checkAndFixDefaults).
    static SaveStart makeUsable(Data& data);

    // Once the open save is whole: its copy as the last good save, replacing the one
    // before only when the new copy reads whole. False (logged) when no copy was kept.
    static bool keepLastGood(Data& data);
};
