/*
 * These tests check the currency operations of gDataManager: spending and gaining gems, energy,
 * diamonds and tatters. An operation reads the balance from gData, refuses if it is too small,
 * writes the new one, and then sends an event and, for some currencies, plays a sound. The tests
 * compare the return value, the saved balance, the recorded events and the recorded sounds. A
 * refused or failed operation must leave the last three untouched. The save, the audio engine and
 * the audio manager are globals, so set-up and tear-down put them into a known state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "EventRecorder.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "SaveTestFixture.h"
#include "Utils/AudioManager.h"
#include "engine/audio/AudioEngine.h"

namespace {

constexpr const char* kGemSound = "Sounds/sound_get_gem.mp3";
constexpr const char* kDiamondSound = "Sounds/sound_get_diamon.mp3";
constexpr const char* kTatterSound = "Sounds/sound_get_fragment.mp3";

// The global save started fresh (gems 200, diamonds 30, energy 10), the three sound
// files in the package, the silent audio backend at full effects volume, and a recorder
// of the four currency events.
class DataManagerTest : public savetest::SaveDatabaseTest {
protected:
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    EventRecorder events;

    void SetUp() override {
        // The base set-up comes first because start() and the sound paths below depend on it.
        SaveDatabaseTest::SetUp();
        start(gData);
        for (const char* sound : {kGemSound, kDiamondSound, kTatterSound}) {
            std::filesystem::path path = std::filesystem::path(dir) / "package" / sound;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "x";
        }
        audio.useSilentBackend();
        gAudioManager.setEffectsVolume(1.0f);
        // The record is cleared and the listening begun last, so nothing done during set-up counts
        // as a result of the test.
        audio.clearRecord();
        events.listen({kEventUpdateEnergy, kEventUpdateGem, kEventUpdateDiamon, kEventUpdateTatter});
    }
    void TearDown() override {
        // A test that ended early could leave commits failing, and gData is shared with the tests
        // that follow.
        gData.failCommitsForTest(false);
        gData.close();
        audio.stopAllEffects();
        audio.clearRecord();
        gAudioManager.setEffectsVolume(1.0f);
        SaveDatabaseTest::TearDown();
    }

    // The record can hold other kinds of entry as well, so just the starts of effects are picked
    // out, in order.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> paths;
        for (const auto& e : audio.record())
            if (e.kind == eng::AudioKind::Effect && e.action == eng::AudioAction::Play) paths.push_back(e.path);
        return paths;
    }
};

int savedGems() {
    // The -1 stays when the read fails, which keeps a missing balance apart from a real 0.
    int n = -1;
    gData.getGem(n);
    return n;
}
int savedEnergy() {
    int n = -1;
    gData.getEnergy(n);
    return n;
}
int savedDiamonds() {
    int n = -1;
    gData.getDiamon(n);
    return n;
}
// -1 when the tatter was never saved.
int savedTatter(int id) {
    int n = -1;
    gData.getTatterNumber(id, n);
    return n;
}

// One row of the table test below. prepare sets the balance directly in gData, run performs the
// operation, and the remaining fields say what must be seen afterwards.
struct CurrencyCase {
    const char* name;
    std::function<void()> prepare;
    std::function<int()> run;
    // 0 means done and 1 means too little to spend.
    int result;
    std::function<int()> saved;
    int savedAfter;
    int eventId;                 // 0: no event
    // Gems and diamonds send {1 for a gain or 0 for a spend, amount, new balance}: gaining 50 on
    // 200 gives {1, 50, 250}. Tatters put their id after the first number, as in {0, 100, 2, 3}
    // for spending 2 of 5. Energy sends the new balance alone.
    std::vector<int> payload;
    std::vector<std::string> sounds;
};

TEST_F(DataManagerTest, SpendAndGainWriteAnnounceAndSound) {
    // The pairs sit on the limit: 200 gems pay for 200, while 199 do not. Energy stays silent even
    // when sound is asked for, spending 0 of it still sends an event, and a gain may take it above
    // the starting 10, as 9 + 5 = 14 shows. The refused spend of tatter 301 has to come before the
    // gain, since it expects that tatter to be unsaved.
    const std::vector<CurrencyCase> cases = {
        {"spend all gems", [] { gData.updateGem(200); }, [] { return gDataManager.spendGem(200, true); }, 0,
         savedGems, 0, kEventUpdateGem, {0, 200, 0}, {kGemSound}},
        {"gems one short", [] { gData.updateGem(199); }, [] { return gDataManager.spendGem(200, true); }, 1,
         savedGems, 199, 0, {}, {}},
        {"gain gems", [] {}, [] { return gDataManager.gainGem(50, true); }, 0, savedGems, 250, kEventUpdateGem,
         {1, 50, 250}, {kGemSound}},
        {"gain gems quietly", [] {}, [] { return gDataManager.gainGem(5, false); }, 0, savedGems, 205,
         kEventUpdateGem, {1, 5, 205}, {}},
        {"spend no energy", [] { gData.updateEnergy(7); }, [] { return gDataManager.spendEnergy(0, true); }, 0,
         savedEnergy, 7, kEventUpdateEnergy, {7}, {}},
        {"spend energy", [] {}, [] { return gDataManager.spendEnergy(4, true); }, 0, savedEnergy, 6,
         kEventUpdateEnergy, {6}, {}},
        {"energy short", [] {}, [] { return gDataManager.spendEnergy(11, true); }, 1, savedEnergy, 10, 0, {}, {}},
        {"energy above the refill", [] { gData.updateEnergy(9); }, [] { return gDataManager.gainEnergy(5, true); },
         0, savedEnergy, 14, kEventUpdateEnergy, {14}, {}},
        {"spend all diamonds", [] {}, [] { return gDataManager.spendDiamon(30, true); }, 0, savedDiamonds, 0,
         kEventUpdateDiamon, {0, 30, 0}, {kDiamondSound}},
        {"diamonds short", [] {}, [] { return gDataManager.spendDiamon(31, true); }, 1, savedDiamonds, 30, 0, {},
         {}},
        {"gain diamonds", [] {}, [] { return gDataManager.gainDiamon(5, true); }, 0, savedDiamonds, 35,
         kEventUpdateDiamon, {1, 5, 35}, {kDiamondSound}},
        {"unseen tatter spent", [] {}, [] { return gDataManager.spendTatter(301, 1, true); }, 1,
         [] { return savedTatter(301); }, -1, 0, {}, {}},
        {"unseen tatter gained", [] {}, [] { return gDataManager.gainTatter(301, 2, true); }, 0,
         [] { return savedTatter(301); }, 2, kEventUpdateTatter, {1, 301, 2, 2}, {kTatterSound}},
        {"tatter spent", [] { gData.setTatterNumber(100, 5); }, [] { return gDataManager.spendTatter(100, 2, false); },
         0, [] { return savedTatter(100); }, 3, kEventUpdateTatter, {0, 100, 2, 3}, {}},
    };
    for (const CurrencyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one save, so the three balances are reset for each of them. Tatters are
        // not reset.
        ASSERT_TRUE(gData.updateGem(200) && gData.updateEnergy(10) && gData.updateDiamon(30));
        c.prepare();
        // Cleared after prepare, so that what follows belongs to run alone.
        events.entries.clear();
        audio.clearRecord();

        EXPECT_EQ(c.result, c.run());
        EXPECT_EQ(c.savedAfter, c.saved());
        if (c.eventId == 0) {
            EXPECT_TRUE(events.entries.empty());
        } else {
            // This has to be an ASSERT: with no event recorded, entries[0] below would be out of
            // range.
            ASSERT_EQ(1u, events.entries.size());
            EXPECT_EQ(c.eventId, events.entries[0].id);
            EXPECT_EQ(c.payload, events.entries[0].data);
        }
        // Comparing the whole list also catches a sound played twice.
        EXPECT_EQ(c.sounds, effectsPlayed());
    }
}

TEST_F(DataManagerTest, NoSoundWhileEffectsAreMuted) {
    gAudioManager.setEffectsVolume(0.0f);
    audio.clearRecord();
    EXPECT_EQ(0, gDataManager.gainGem(1, true));
    EXPECT_EQ(0, gDataManager.spendDiamon(1, true));
    EXPECT_EQ(0, gDataManager.gainTatter(200, 1, true));
    // One event for each of the three operations: muting affects the sound and not the change.
    EXPECT_EQ(3u, events.entries.size());   // the changes themselves still happen
    EXPECT_TRUE(effectsPlayed().empty());
}

TEST_F(DataManagerTest, FailedWriteChangesNothingAndIsNotASuccess) {
    const std::vector<std::pair<const char*, std::function<int()>>> operations = {
        {"spendGem", [] { return gDataManager.spendGem(10, true); }},
        {"gainGem", [] { return gDataManager.gainGem(10, true); }},
        {"spendEnergy", [] { return gDataManager.spendEnergy(1, true); }},
        {"gainEnergy", [] { return gDataManager.gainEnergy(1, true); }},
        {"spendDiamon", [] { return gDataManager.spendDiamon(1, true); }},
        {"gainDiamon", [] { return gDataManager.gainDiamon(1, true); }},
        {"spendTatter", [] { return gDataManager.spendTatter(100, 1, true); }},
        {"gainTatter", [] { return gDataManager.gainTatter(100, 1, true); }},
    };
    // Without a stock of tatters, spendTatter would be refused as too few and never reach the
    // failing write.
    ASSERT_TRUE(gData.setTatterNumber(100, 4));
    for (const auto& op : operations) {
        SCOPED_TRACE(op.first);
        events.entries.clear();
        audio.clearRecord();
        // Commits fail just for the one operation and work again before the balances are read
        // back.
        gData.failCommitsForTest(true);
        int result = op.second();
        gData.failCommitsForTest(false);

        EXPECT_EQ(DataManager::kWriteFailed, result);
        EXPECT_TRUE(events.entries.empty());
        EXPECT_TRUE(effectsPlayed().empty());
        // No write survives in any round, so the same four balances hold after every operation and
        // need no reset.
        EXPECT_EQ(200, savedGems());
        EXPECT_EQ(10, savedEnergy());
        EXPECT_EQ(30, savedDiamonds());
        EXPECT_EQ(4, savedTatter(100));
    }
}

TEST_F(DataManagerTest, AbsentBalanceCountsAsZero) {
    savetest::Raw db = raw();
    // Row 5 of vd_table1 holds the gems. Deleting it makes the balance absent rather than 0.
    ASSERT_TRUE(db.exec("DELETE FROM vd_table1 WHERE vd_id=5;"));
    EXPECT_EQ(DataManager::kTooFew, gDataManager.spendGem(1, false));
    // Spending 0 from nothing is allowed, since the refusal is for a balance smaller than the
    // amount, and 0 is not smaller than 0.
    EXPECT_EQ(0, gDataManager.spendGem(0, false));
    EXPECT_EQ(0, gDataManager.gainGem(7, false));
    // 0 + 7 = 7: the gain starts from zero, not from the 200 of a fresh save, and creates the row
    // again.
    EXPECT_EQ(7, savedGems());
}

} // namespace
