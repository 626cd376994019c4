#pragma once
// The numbered events of the game's event bus. Each comment says what the sender
// passes as data; the data lives on the sender's stack and is valid only during the
// dispatch, so handlers copy what they keep. Scripts may raise any id with any value.

enum EventId {
    kEventTimeUpdated = 1,         // {int minutes; int seconds} of battle time
    kEventEnemyKill = 2,           // {int galaxy; int boss flag 0/1; int enemy kills so far}
    kEventAllyKilled = 3,          // {int galaxy; int 0; int own losses so far}
    kEventBaseDestroyed = 4,       // none
    // no event 5
    kEventWin = 6,                 // {int galaxy; int stage; int medals or seconds held; int endless 0/1}
    kEventFighterUnlock = 7,       // int fighter type id
    kEventFighterUpgrade = 8,      // {int fighter type id; int new level}
    kEventFighterReform = 9,       // {const char* type name before; const char* type name after}
    kEventCapUnlock = 10,          // scripts only
    kEventCapUpgrade = 11,         // {int captain id; int level}
    kEventCapSKillUnlock = 12,     // scripts only
    kEventCapSkillUpgrade = 13,    // {int captain id; int skill slot; int new skill level}
    kEventUpdateEnergy = 14,       // int new energy
    kEventUpdateGem = 15,          // {int direction 0 spent / 1 gained; int amount; int new total}
    kEventUpdateDiamon = 16,       // {int direction; int amount; int new total}
    kEventUpdateTatter = 17,       // {int direction; int fragment id; int amount; int new count}
    kEventKind13Achievement = 18,  // scripts only
    kEventPreviewEnded = 19,       // none
    kEventStationReady = 20,       // int side (0 own, 1 enemy)
    kEventMedalIntroFinished = 21, // none
    kEventStageUnlocked = 22,      // {int galaxy; int stage}
    kEventGalaxyClearance = 23,    // int galaxy just cleared
    kEventGalaxyUnlocked = 24,     // int galaxy newly unlocked
    kEventAllClearance = 25,       // scripts only
    kEventArticleDropped = 26,     // {int article id; int new count}
    kEventSaveProgress = 27,       // none
    kEventSkillEnergyChanged = 28, // none
    kEventSkillEnergyFull = 29,    // none
};
