/*
 * Changes the player's currencies by reading a balance from gData, computing the new one, saving
 * it, and then telling listeners through gEventDispatcher. Gems and diamonds share one path driven
 * by a Balance record; energy and tatters have their own because their event data differs. The
 * public methods only pick the currency, direction, event and sound. No balance is cached here, so
 * each call starts from what the save holds.
 */
#include "Model/DataManager.h"

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Model/Data.h"
#include "Utils/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kGemSound = "Sounds/sound_get_gem.mp3";
constexpr const char* kDiamondSound = "Sounds/sound_get_diamon.mp3";
constexpr const char* kTatterSound = "Sounds/sound_get_fragment.mp3";

// With effects volume at zero the audio engine is not called at all.
void playEffectIfAudible(const char* path) {
    if (gAudioManager.getEffectsVolume() > 0.0f) eng::AudioEngine::instance().playEffect(path);
}

// How one currency is read and written.
struct Balance {
    // Pointers to Data members let one function serve several currencies. Tatter accessors also
    // need an id, so they do not fit this shape.
    bool (Data::*read)(int&);
    bool (Data::*write)(int);
    const char* name;   // for the log line of a failed write
};

const Balance kGems{&Data::getGem, &Data::updateGem, "gems"};
const Balance kEnergy{&Data::getEnergy, &Data::updateEnergy, "energy"};
const Balance kDiamonds{&Data::getDiamon, &Data::updateDiamon, "diamonds"};

int readBalance(const Balance& balance) {
    int value = 0;   // absent or unreadable counts as 0
    (gData.*balance.read)(value);
    return value;
}

bool writeBalance(const Balance& balance, int value) {
    if ((gData.*balance.write)(value)) return true;
    eng::log("Saving %s (%d) failed; the change is dropped", balance.name, value);
    return false;
}

// Gems and diamonds announce {gained, amount, total}; a failed write announces nothing.
int changeCounted(const Balance& balance, int eventId, const char* soundPath, bool gained, int amount,
                  bool sound) {
    int current = readBalance(balance);
    // Checked before anything is written: spending 8 with 5 held returns kTooFew and leaves the
    // save alone.
    if (!gained && current < amount) return DataManager::kTooFew;
    int total = gained ? current + amount : current - amount;
    if (!writeBalance(balance, total)) return DataManager::kWriteFailed;
    int data[3] = {gained ? 1 : 0, amount, total};
    // Sent after the write, so a listener that reads the save finds the new total. Spending 30 of
    // 100 sends {0, 30, 70}.
    gEventDispatcher.dispatchEvent(eventId, data);
    if (sound) playEffectIfAudible(soundPath);
    return DataManager::kDone;
}

// Listeners get a pointer to one int, not the array used for gems, so they cannot tell a gain from
// a spend.
int changeEnergy(bool gained, int amount) {
    int current = readBalance(kEnergy);
    if (!gained && current < amount) return DataManager::kTooFew;
    int energy = gained ? current + amount : current - amount;
    if (!writeBalance(kEnergy, energy)) return DataManager::kWriteFailed;
    gEventDispatcher.dispatchEvent(kEventUpdateEnergy, &energy);
    return DataManager::kDone;
}

int changeTatter(int tatterId, bool gained, int amount, bool sound) {
    int current = 0;
    // The result is ignored on purpose of the default: a tatter that cannot be read counts as 0
    // held.
    gData.getTatterNumber(tatterId, current);
    if (!gained && current < amount) return DataManager::kTooFew;
    int count = gained ? current + amount : current - amount;
    if (!gData.setTatterNumber(tatterId, count)) {
        eng::log("Saving tatter %d (%d) failed; the change is dropped", tatterId, count);
        return DataManager::kWriteFailed;
    }
    // The id sits in slot 1, which moves amount and count one place later than in the gem event.
    int data[4] = {gained ? 1 : 0, tatterId, amount, count};
    gEventDispatcher.dispatchEvent(kEventUpdateTatter, data);
    if (sound) playEffectIfAudible(kTatterSound);
    return DataManager::kDone;
}

} // namespace

int DataManager::spendGem(int amount, bool sound) {
    return changeCounted(kGems, kEventUpdateGem, kGemSound, false, amount, sound);
}

int DataManager::gainGem(int amount, bool sound) {
    return changeCounted(kGems, kEventUpdateGem, kGemSound, true, amount, sound);
}

int DataManager::spendEnergy(int amount, bool /*sound*/) { return changeEnergy(false, amount); }

int DataManager::gainEnergy(int amount, bool /*sound*/) { return changeEnergy(true, amount); }

int DataManager::spendDiamon(int amount, bool sound) {
    return changeCounted(kDiamonds, kEventUpdateDiamon, kDiamondSound, false, amount, sound);
}

int DataManager::gainDiamon(int amount, bool sound) {
    return changeCounted(kDiamonds, kEventUpdateDiamon, kDiamondSound, true, amount, sound);
}

int DataManager::spendTatter(int tatterId, int amount, bool sound) {
    return changeTatter(tatterId, false, amount, sound);
}

int DataManager::gainTatter(int tatterId, int amount, bool sound) {
    return changeTatter(tatterId, true, amount, sound);
}
