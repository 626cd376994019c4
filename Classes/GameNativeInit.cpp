/*
 * Starts the game once for the host and gives it two ways to watch: an observer handed to the
 * event dispatcher, and a line of battle figures. The application pointer doubles as the "already
 * started" flag. The trace walks the two side lists of the current battle and passes the totals to
 * a separate formatter, which needs no battle to run.
 */
#include "GameNativeInit.h"

#include "Event/EventDispatcher.h"
#include "Game/Game.h"
#include "Game/UnitList.h"
#include "GameApplication.h"
#include "GameObject/GameObj.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

namespace {

GameApplication* gApplication = nullptr;   // lives until the process ends

} // namespace

GameApplication* gameNativeInit(int width, int height) {
    if (gApplication) return gApplication;
    // The application pointer stays null here, so a later call with a usable size can still start
    // the game.
    if (width <= 0 || height <= 0) {
        eng::log("Native init: surface %dx%d ignored; both sides must be positive", width, height);
        return nullptr;
    }
    auto& director = eng::Director::instance();
    eng::Size frame(static_cast<float>(width), static_cast<float>(height));
    // Hosts may attach the view before they call in; the surface size is ours to set either way.
    if (director.hasView()) director.setFrameSize(frame);
    else director.attachView(frame);
    // Stored before run(), so a nested call during launch returns this application and does not
    // create a second one.
    gApplication = new GameApplication();
    gApplication->run();
    return gApplication;
}

void gameObserveEvents(GameEventObserver observer, void* context) {
    gEventDispatcher.setDispatchObserver(observer, context);
}

// For example " state=1 clock=75 money=300 own=4/520 enemy=2/90", where 4/520 means four units
// with 520 hit points between them.
std::string formatBattleTrace(const BattleTraceFigures& f) {
    return " state=" + std::to_string(f.state) + " clock=" + std::to_string(f.clockSeconds) +
           " money=" + std::to_string(f.money) + " own=" + std::to_string(f.ownUnits) + "/" +
           std::to_string(f.ownHitPoints) + " enemy=" + std::to_string(f.enemyUnits) + "/" +
           std::to_string(f.enemyHitPoints);
}

std::string gameTraceBattle() {
    if (!gGame) return "";
    BattleTraceFigures f;
    f.state = static_cast<int>(gGame->getState());
    f.clockSeconds = static_cast<long long>(gGame->getGameTime());
    f.money = gGame->getMoney();
    // Only reads: the trace must not change the battle it watches.
    const auto count = [](const UnitList& list, int& units, long long& hp) {
        for (GameObj* unit : list) {
            // Units that are dead or at zero hit points may still be listed; they add to neither
            // total.
            if (!unit->isAlive() || unit->getHp() == 0) continue;
            ++units;
            hp += unit->getHp();
        }
    };
    count(gGame->getOwnUnits(), f.ownUnits, f.ownHitPoints);
    count(gGame->getEnemyUnits(), f.enemyUnits, f.enemyHitPoints);
    return formatBattleTrace(f);
}
