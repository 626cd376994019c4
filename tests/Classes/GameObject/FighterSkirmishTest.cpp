// A mixed skirmish of every fighter class on both sides, with a scripted stream of hits,
// shields, betrayals, loads, teleports and recoils from outside, run for minutes of battle
// time: it must come out the same with and without the spatial index (and so the same on
// any two runs of one seed), and touch no freed unit or action on the way (the sanitizer
// build runs it too).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FighterFixture.h"
#include "GameObject/Mineral.h"
#include "GameObject/ShieldAttack.h"
#include "Map/MapRecords.h"

using namespace fightertest;

namespace {

struct Roster {
    const char* file;
    int side;
    eng::Vec2 at;
};

const Roster kRoster[] = {
    {"pf21", 0, {200, 300}},   {"pf21", 0, {260, 320}},   {"pf41", 0, {320, 300}},  {"pf61", 0, {380, 280}},
    {"pf1", 0, {300, 200}},    {"pf1", 0, {340, 210}},    {"pf81", 0, {221, 611}},  {"ef100", 1, {200, 1700}},
    {"ef100", 1, {300, 1720}}, {"ef100", 1, {400, 1700}}, {"pf41", 1, {320, 1800}}, {"pf61", 1, {330, 1850}},
    {"pf81", 1, {425, 1400}},  {"pf1", 1, {300, 1900}},
};

} // namespace

class FighterSkirmishTest : public FighterTest {
protected:
    // Runs the skirmish and returns a trace of every unit in every 8th frame.
    std::string skirmish(bool indexOn, int frameCount) {
        world->setSpatialIndexEnabled(indexOn);
        srand48(4242);
        std::mt19937 script(99);   // the test's own choices, apart from the game's generator
        std::vector<UnitRef<Fighter>> units;
        eng::LogCapture quiet;
        for (const Roster& r : kRoster) {
            FighterType* t = packaged(r.file);
            units.emplace_back(fighter(t, r.side, r.at));
        }
        // Deposits for the collectors (where the deposits are built).
        for (int i = 0; i < 3; ++i) {
            SMineralGroup cell;
            Mineral* m = Mineral::create();
            m->setMineralGroup(&cell, 60, eng::Vec2(160.0f + 160 * i, 1000));
            world->registerGameObj(m);
        }
        std::ostringstream trace;
        for (int frame = 0; frame < frameCount; ++frame) {
            Fighter* f = units[script() % units.size()].get();
            unsigned event = script() % 40;
            if (f && f->getHp() > 0) {
                // Each event only where the game would cause it: betray weapons turn
                // attackers, loads and the teleport skill are for collectors.
                int cls = f->getFighterClass();
                bool attacker = cls == kFighterBloodA || cls == kFighterBloodS;
                if ((event == 1 && !attacker) || ((event == 4 || event == 5) && cls != kFighterGatherer)) event = 99;
                switch (event) {
                    case 0: f->hpLostBy(f->getFullHp() / 3 + 1); break;
                    case 1: f->betrayTo(1 - f->getSide()); break;
                    case 2: f->openShield(25); break;
                    case 3:
                        if (ShieldAttack* s = f->getShield()) s->damage(10);
                        break;
                    case 4: f->onMineralGathered(6); break;
                    case 5: f->startTeleport(); break;
                    case 6: f->swayTo(eng::Vec2(0.6f, 0.8f)); break;
                    case 7: f->startBousou(20); break;
                    case 8:
                        f->ceaseBousou();
                        f->removeAllAnimChain();
                        break;
                    case 9: f->getRepair(40); break;
                    default: break;
                }
            }
            frames(1);
            if (frame % 8 != 0) continue;
            trace << frame << ':';
            for (GameObj* u : world->getAllUnits()) {
                auto* g = static_cast<Fighter*>(u);
                FAction* a = g->getCurrentAction();
                trace << ' ' << g->position().x << ',' << g->position().y << ',' << g->rotation() << ',' << g->getHp()
                      << ',' << g->getSide() << ',' << (a ? a->getTypeCode() : -1);
            }
            trace << '\n';
        }
        return trace.str();
    }
};

TEST_F(FighterSkirmishTest, ComesOutTheSameWithAndWithoutTheSpatialIndex) {
    const int kFrames = 32 * 90;
    std::string indexed = skirmish(true, kFrames);
    freshWorld();
    std::string plain = skirmish(false, kFrames);
    EXPECT_EQ(indexed, plain);
    EXPECT_NE(std::string::npos, indexed.find(",2\n")) << "somebody is still fighting";
}
