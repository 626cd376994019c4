// Prints what a save folder's "VD2.dat" holds, one value a line, so that scripted runs can
// check a save in shell without knowing how values are scrambled. The save is read through
// the game's own Data on a copy in memory: the file itself is never written.
//
//   save_dump <writable folder>
//
// Lines (absent values are left out):
//   gems N | diamonds N | energy N | captain-on-duty ID | won-battles N
//   fighter ID level N
//   captain ID level N experience N skills A B C
//   achievement GALAXY ID exchanged N progress N
//   unseen-achievements A B C
//   tatter ID N
// Status 0 when the save was read, 1 when there is none or it cannot be opened, 2 on
// bad arguments.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "engine/storage/FileSystem.h"

namespace {

// Achievement records are keyed by galaxy index and id below these (see Data).
constexpr int kAchievementGalaxies = 10;
constexpr int kAchievementIds = 100;
constexpr int kCaptains = 4;
const int kTatterIds[] = {100, 101, 200, 201, 300, 301, 400, 401};

void printInt(const char* name, bool (Data::*get)(int&)) {
    int value = 0;
    if ((gData.*get)(value)) std::printf("%s %d\n", name, value);
}

void printCaptain(Data& data, int id) {
    int level = 0, experience = 0;
    if (!data.getCaptainLevel(id, level)) return;
    data.getCaptainExperience(id, experience);
    std::printf("captain %d level %d experience %d", id, level, experience);
    std::vector<int> skills;
    if (data.getCaptainSkills(id, skills)) {
        std::printf(" skills");
        for (int s : skills) std::printf(" %d", s);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <writable folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    std::error_code ec;
    const std::string path = folder + "VD2.dat";
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "save_dump: no save at %s\n", path.c_str());
        return 1;
    }

    static DataLoader loader;
    if (!loader.init()) return 1;
    gDataLoader = &loader;
    eng::FileSystem::instance().setWritableDir(folder);
    if (!gData.initInMemory(path) || gData.checkHealth() != SaveHealth::Whole) {
        std::fprintf(stderr, "save_dump: %s does not open as a save\n", path.c_str());
        return 1;
    }

    printInt("gems", &Data::getGem);
    printInt("diamonds", &Data::getDiamon);
    printInt("energy", &Data::getEnergy);
    printInt("captain-on-duty", &Data::getCaptainOnDuty);
    printInt("won-battles", &Data::getVictoryBattleNumber);

    std::vector<int> fighters;
    gData.allUnlockedFighters(fighters);
    for (size_t i = 0; i + 1 < fighters.size(); i += 2)
        std::printf("fighter %d level %d\n", fighters[i], fighters[i + 1]);
    for (int id = 1; id <= kCaptains; ++id) printCaptain(gData, id);

    for (int galaxy = 0; galaxy < kAchievementGalaxies; ++galaxy) {
        for (int id = 0; id < kAchievementIds; ++id) {
            std::vector<int> state;
            if (gData.getAchievementType(id, galaxy, state) && state.size() >= 2)
                std::printf("achievement %d %d exchanged %d progress %d\n", galaxy, id, state[0], state[1]);
        }
    }
    int a = 0, b = 0, c = 0;
    if (gData.getHaveAchievementCount(a, b, c)) std::printf("unseen-achievements %d %d %d\n", a, b, c);
    for (int id : kTatterIds) {
        int n = 0;
        if (gData.getTatterNumber(id, n)) std::printf("tatter %d %d\n", id, n);
    }
    gData.close();
    return 0;
}
