#pragma once
// The only way the player's gems, energy, diamonds and tatters (reform fragments)
// change: each operation reads the saved balance, writes the new one, announces it
// with its event and, when asked, plays its sound. Main thread only.
//
// Events and their data (an int array, valid during the dispatch only):
//   kEventUpdateEnergy  the new energy
//   kEventUpdateGem     {gained 0/1, amount, new total}
//   kEventUpdateDiamon  {gained 0/1, amount, new total}
//   kEventUpdateTatter  {gained 0/1, tatter id, amount, new count}

class DataManager {
public:
    enum Result {
        kDone = 0,
        kTooFew = 1,         // the balance is below the amount; nothing changed
        kWriteFailed = 2,    // the save refused the new balance; nothing changed, no event
    };

    // Spends: kDone when paid. Any other result means the player paid nothing.
    int spendGem(int amount, bool sound);
    int spendEnergy(int amount, bool sound);   // energy has no sound; the flag is ignored
    int spendDiamon(int amount, bool sound);
    int spendTatter(int tatterId, int amount, bool sound);

    // Gains: kDone, or kWriteFailed. There is no upper limit.
    int gainGem(int amount, bool sound);
    int gainEnergy(int amount, bool sound);
    int gainDiamon(int amount, bool sound);
    int gainTatter(int tatterId, int amount, bool sound);
};

extern DataManager& gDataManager;
