#pragma once
// The galaxies of "Maps/galaxy", in file order, with lookups by number, name and position
// and the questions about finite galaxies (next galaxy, last stage, stages before one).
// Finite galaxies are numbered 1 to n and stand first in the file, so a finite galaxy's
// number is also its position; endless galaxies are numbered from 100.
// One process-wide instance, made by the data loader on first use. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Model/GalaxyData.h"
#include "engine/xml/SaxParser.h"

class GalaxyManager : public eng::SaxDelegate {
public:
    static constexpr int kAllGalaxies = -1;

    // Drops every galaxy, then reads the packaged file, unscrambles and parses it: every
    // galaxy with number -1, else only the galaxy of that number. False when the file
    // cannot be read or unscrambled or is not well-formed XML. The counts are left as the
    // last countGalaxy() made them.
    bool load(const char* path, int number);
    // The same from plain text.
    bool parseFromXml(const char* text, unsigned length, int number);

    // Recounts the endless galaxies, the finite ones with at least one stage and their stages.
    void countGalaxy();
    int getFiniteGalaxyCount() const { return finiteCount_; }
    int getEndlessGalaxyCount() const { return endlessCount_; }
    int getFiniteStageCount() const { return finiteStages_; }

    GalaxyData* findGalaxyData(int number) const;
    GalaxyData* findGalaxyData(const char* name) const;
    // 1-based position in the list; out of range logs "Index out of range!" and gives null.
    GalaxyData* getGalaxy(int position) const;
    int getGalaxyCount() const { return static_cast<int>(galaxies_.size()); }
    const std::vector<std::unique_ptr<GalaxyData>>& getGalaxies() const { return galaxies_; }

    // -1 after the last finite galaxy, else number + 1 (a number that is no finite galaxy
    // is logged and gets the same answer).
    int nextFiniteGalaxy(int number) const;
    // The last stage of the last finite galaxy; false when that galaxy is not loaded.
    bool isLastStage(int galaxy, int stage) const;
    // The stage's running number over the whole game.
    int getFiniteStagesUpto(int galaxy, int stage) const;

    // Takes the record; a null one is logged.
    void addGalaxy(GalaxyData* galaxy);
    void addGalaxy(std::unique_ptr<GalaxyData> galaxy);
    void removeAllGalaxy() { galaxies_.clear(); }
    void getSortedNormGalaxy(std::vector<GalaxyData*>& list) const;
    void removeGalaxy(GalaxyData* galaxy);
    void removeAllGalaxyExcept(int number);

    void startElement(const char* name, const char** attrs) override;
    void endElement(const char* name) override;
    void textHandler(const char*, int) override {}

private:
    void readGalaxy(const char** attrs);

    std::vector<std::unique_ptr<GalaxyData>> galaxies_;
    int wanted_ = kAllGalaxies;
    int state_ = 0;   // 0 outside, 1 inside "galaxies", 2 inside "g"
    int finiteCount_ = 0;
    int endlessCount_ = 0;
    int finiteStages_ = 0;
};

extern GalaxyManager* gGalaxyManager;
