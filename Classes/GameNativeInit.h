#pragma once
// The renderer's native init, which every host calls once it has a drawing surface: the
// first call sets the frame size, creates the game's application and launches it. Later
// calls (a re-created surface) change nothing. Main thread only.
//
// Also the game's side of the host's frame trace: the events it dispatches and, while a
// battle runs, the battle's figures at the end of each frame.

#include <string>

class GameApplication;

// The application; null, with a log line, when a side is not positive and nothing started.
GameApplication* gameNativeInit(int width, int height);

// Sees every event the game dispatches, before its handlers, from this call on (it may
// come before gameNativeInit, to see start-up too); null stops it. Main thread.
typedef void (*GameEventObserver)(int eventId, void* context);
void gameObserveEvents(GameEventObserver observer, void* context);

// The battle world's figures at the end of a frame.
struct BattleTraceFigures {
    int state = 0;                 // the battle's state, 0 to 4
    long long clockSeconds = 0;    // battle time, whole seconds rounded down
    long long money = 0;           // the player's battle money
    int ownUnits = 0;              // the player's live units
    long long ownHitPoints = 0;    // their hit points added up
    int enemyUnits = 0;            // the enemy's live units
    long long enemyHitPoints = 0;  // their hit points added up
};

// " state=S clock=C money=M own=N/H enemy=N/H", with its leading space.
std::string formatBattleTrace(const BattleTraceFigures& figures);

// What the host adds to a frame's trace line: formatBattleTrace of the battle world
// while one exists, else "". Called once per frame, after the frame.
std::string gameTraceBattle();
